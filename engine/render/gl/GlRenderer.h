#pragma once

#include <memory>
#include <string>

#include "engine/render/gl/ImGuiLayer.h"
#include "engine/render/gl/PngFile.h"
#include "engine/render/gl/RenderStats.h"

namespace engine {

struct RendererSettings {
  std::string fontPath;  // empty: the bundled assets/fonts/DejaVuSans-Bold.ttf
};

// Draws the current world into a framebuffer of the current GL context (3.3 core or
// later). A frame, back to front:
//   for each camera in RenderWorld::CamerasInDrawOrder: its clear, its meshes, water
//     and particles (SceneRenderer), then the world-space canvases and WorldLabels it
//     sees;
//   the screen-space canvases (camera canvases, then overlay canvases);
//   the game's ImGui windows from the last OnGUI frame.
// Cameras take their aspect from Screen: keep Screen's size equal to the framebuffer's
// (the window and the offscreen renderer do).
class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Needs a current context. Also creates the ImGui context (see ImGuiLayer). False,
  // with the reason in `error`, when GL is older than 3.3 or a shader fails.
  bool Init(const RendererSettings& settings, std::string& error);
  // Frees every GL object; the context must still be current.
  void Shutdown();
  bool initialized() const;

  // Puts the ImGui frame hooks back (after a World::Reset(true)); cheap, call it every
  // frame before World::Tick.
  void InstallHooks();

  // framebuffer: a GL framebuffer name; 0 is the window's.
  void RenderFrame(int width, int height, unsigned framebuffer = 0);
  // What the framebuffer holds now.
  PixelImage ReadPixels(int width, int height, unsigned framebuffer = 0) const;

  const RenderStats& stats() const;
  // GL_RENDERER and GL_VERSION of the context, e.g. "llvmpipe (LLVM 15.0.6, 256 bits),
  // OpenGL 4.5 (Core Profile) Mesa 22.3.6".
  std::string description() const;
  ImGuiLayer& imgui();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
