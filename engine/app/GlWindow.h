#pragma once

#include <string>

struct SDL_Window;

namespace engine {

struct GlWindowSettings {
  std::string title = "Tidy Tides";
  int width = 540;   // = 540 // window size in screen points
  int height = 960;  // = 960
  bool hidden = false;
  bool resizable = true;
  bool fullscreen = false;  // desktop fullscreen
  int msaaSamples = 4;      // = 4 // 0 turns multisampling off; dropped if unsupported
  bool vsync = true;
  // SDL's video driver to use ("offscreen", "x11"...); empty: SDL_VIDEODRIVER or SDL's
  // own choice.
  std::string videoDriver;
};

// An SDL window with a current OpenGL 3.3 core context (through libepoxy). Opening
// never aborts: without a display, a GL driver or a 3.3 context it returns false
// with the reason.
class GlWindow {
 public:
  GlWindow() = default;
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  bool Open(const GlWindowSettings& settings, std::string& error);
  void Close();
  bool isOpen() const { return window_ != nullptr; }

  SDL_Window* window() const { return window_; }
  void* context() const { return context_; }
  void MakeCurrent() const;
  // Pixels of the default framebuffer (differs from the window size on high-DPI).
  void DrawableSize(int& width, int& height) const;
  void WindowSize(int& width, int& height) const;
  void Swap() const;
  void SetFullscreen(bool on);
  bool fullscreen() const;
  // The SDL video driver in use, e.g. "x11" or "offscreen".
  std::string videoDriver() const;

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool videoStarted_ = false;
};

}  // namespace engine
