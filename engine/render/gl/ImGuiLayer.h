#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

struct ImDrawData;
struct ImFont;
struct ImGuiContext;

namespace engine {

// The Dear ImGui context: the font atlas (the bundled DejaVu Sans Bold at a few pixel
// sizes, for widgets, labels and the game's ImGui windows) and the frame around the
// behaviours' OnGUI, so game code can call ImGui functions there:
//   Render phase, order kNewFrameOrder (after the engine's render hooks): NewFrame;
//   then every OnGUI;
//   PostRender phase, order kEndFrameOrder (first): ImGui::Render, whose draw data the
//   renderer draws over the frame.
// Needs no GL: a headless run can create it so OnGUI code still works. World::Reset(true)
// drops the hooks; Install() puts them back and may be called every frame (the app and
// the offscreen renderer do so before drawing).
class ImGuiLayer {
 public:
  static constexpr int kNewFrameOrder = 10000;
  static constexpr int kEndFrameOrder = -10000;

  struct Settings {
    std::string fontPath;  // empty: the bundled font; unreadable: ImGui's own, with a warning
    float windowFontSize = 18.0f;  // = 18 // pixels, ImGui windows
  };

  ImGuiLayer() = default;
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  // Creates the context and builds the font atlas. Fails (with the reason) when
  // another ImGuiLayer already owns the process's ImGui context.
  bool Create(const Settings& settings, std::string& error);
  void Destroy();
  bool created() const { return context_ != nullptr; }

  void Install();
  void Uninstall();

  // Run before NewFrame instead of the default (display size = Screen): the windowed
  // app sets the SDL backend's NewFrame here.
  std::function<void()> platformNewFrame;

  // The atlas font closest above `pixels` (the largest when none is).
  ImFont* FontForPixels(float pixels) const;
  ImFont* windowFont() const;
  bool bundledFont() const { return bundled_; }
  // The draw data of the last finished ImGui frame; null before the first one and
  // while a frame is open.
  ImDrawData* drawData() const;
  uint64_t framesFinished() const { return framesFinished_; }

  // The path of the font that ships in assets/fonts.
  static std::string DefaultFontPath();

 private:
  void NewFrame();
  void EndFrame();

  ImGuiContext* context_ = nullptr;
  std::vector<unsigned char> fontData_;  // the atlas reads the TTF from here
  std::vector<ImFont*> fonts_;           // ascending pixel size
  ImFont* windowFont_ = nullptr;
  bool bundled_ = false;
  bool inFrame_ = false;
  bool ready_ = false;
  uint64_t framesFinished_ = 0;
  std::vector<World::HookId> hooks_;
};

}  // namespace engine
