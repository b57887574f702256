#pragma once

#include <memory>
#include <string>

#include "engine/render/gl/GlRenderer.h"

namespace engine {

struct OffscreenSettings {
  int width = 1080;     // = 1080 // pixels of the image
  int height = 1920;    // = 1920
  int msaaSamples = 4;  // = 4 // 0: off
  // Sets Screen to width x height at Open and before each Render, so cameras and
  // canvases lay out for the image. = true
  bool setScreenResolution = true;
  RendererSettings renderer;
};

// Renders the current world into an image without showing anything: a hidden SDL
// window only carries the GL context, the drawing goes to a framebuffer of its own.
// Works without a display: with SDL_VIDEODRIVER unset it tries SDL's usual driver,
// then the "offscreen" one (EGL, e.g. Mesa's software renderer); with SDL_VIDEODRIVER
// set it uses that alone. For `--headless --screenshot FILE --screenshot-at SECONDS`:
//
//   OffscreenRenderer shot;
//   if (!shot.Open({.width = 1080, .height = 1920}, error)) { print error; return 2; }
//   ... tick the world to SECONDS ...
//   if (!shot.RenderToPng(file, error)) { print error; return 2; }
//
// Open it before building the scene so layouts see the image's size from the start,
// and keep it open while ticking: it also runs the ImGui frame around OnGUI.
class OffscreenRenderer {
 public:
  OffscreenRenderer();
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  // False, with the reason ("no OpenGL 3.3 core context with SDL's 'dummy' video
  // driver: ..."), when no GL context can be had; never aborts.
  bool Open(const OffscreenSettings& settings, std::string& error);
  void Close();
  bool isOpen() const;

  // Draws the world as it is now (after World::Tick). The GL may still be drawing when
  // it returns; ReadPixels and Finish wait for it.
  void Render();
  // Waits until the GL has finished every command given so far (timing).
  void Finish() const;
  // The image of the last Render, bottom row first.
  PixelImage ReadPixels() const;
  // Render, then write a PNG.
  bool RenderToPng(const std::string& path, std::string& error);

  int width() const;
  int height() const;
  const RenderStats& stats() const;
  // The GL renderer and version, e.g. "llvmpipe (LLVM 15.0.6, 256 bits), OpenGL 4.5 ...".
  std::string rendererDescription() const;
  GlRenderer& renderer();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
