/*
 * Draws the world into framebuffers of its own on a hidden window's GL context and hands the
 * result back as pixels or a PNG. Open builds the window, the renderer and the targets in that
 * order, and Close takes them down with the context current. Render draws into one target and,
 * with multisampling on, blits it into a single-sampled copy, which ReadPixels then reads. Render,
 * Finish and ReadPixels check the open flag first and do nothing when closed.
 */
#include "engine/app/OffscreenRenderer.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <vector>

#include "engine/app/GlWindow.h"
#include "engine/core/Format.h"
#include "engine/core/Screen.h"

namespace engine {

namespace {
// Upper limit for either side of the image; Open turns larger sizes away before it creates a
// window or any GL object.
constexpr int kMaxSize = 16384;

// A framebuffer with colour and depth renderbuffers; multisampled when samples > 0.
struct Target {
  GLuint fbo = 0, color = 0, depth = 0;

  // Gives both renderbuffers the same size and sample count, since GL calls a framebuffer with
  // mixed sample counts incomplete. On failure the objects are released and the ids are 0 again,
  // so the caller has nothing to clean up for this target. Needs a current GL context and leaves
  // framebuffer 0 bound.
  bool Create(int w, int h, int samples, std::string& error) {
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &color);
    glGenRenderbuffers(1, &depth);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    if (samples > 0)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    if (samples > 0)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      error = Format("the offscreen framebuffer ({0} x {1}, {2} samples) is incomplete (0x{3})", w,
                     h, samples, static_cast<unsigned>(status));
      Release();
      return false;
    }
    return true;
  }
  // Zeroing the ids makes a second call harmless, which Open relies on when draw's own Create has
  // failed and released it already.
  void Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteRenderbuffers(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
  }
};
}  // namespace

struct OffscreenRenderer::Impl {
  OffscreenSettings settings;
  GlWindow window;
  GlRenderer renderer;
  Target draw;     // multisampled when asked
  Target resolve;  // single-sampled copy of draw, read back; unused without MSAA
  bool open = false;

  // Multisampled storage can't be read back directly, so the resolved copy wins when there is one.
  // A zero resolve.fbo means draw is single-sampled itself.
  GLuint readFbo() const { return resolve.fbo ? resolve.fbo : draw.fbo; }
  void SyncScreen() const {
    if (settings.setScreenResolution &&
        (Screen::width() != settings.width || Screen::height() != settings.height))
      Screen::SetResolution(settings.width, settings.height);
  }
};

OffscreenRenderer::OffscreenRenderer() : impl_(std::make_unique<Impl>()) {}

OffscreenRenderer::~OffscreenRenderer() {
  Close();
}

bool OffscreenRenderer::Open(const OffscreenSettings& settings, std::string& error) {
  Close();
  Impl& m = *impl_;
  if (settings.width < 1 || settings.height < 1 || settings.width > kMaxSize ||
      settings.height > kMaxSize) {
    error = Format("an offscreen image of {0} x {1} pixels is not possible (1..{2} each)",
                   settings.width, settings.height, kMaxSize);
    return false;
  }
  m.settings = settings;
  GlWindowSettings ws;
  ws.title = "offscreen";
  ws.width = 64;
  ws.height = 64;
  ws.hidden = true;
  ws.resizable = false;
  ws.msaaSamples = 0;
  ws.vsync = false;
  // An empty SDL_VIDEODRIVER counts as unset, so the second attempt below still happens.
  const char* env = std::getenv("SDL_VIDEODRIVER");
  if (!m.window.Open(ws, error)) {
    if (env && *env) return false;
    // No display (or no GL on it): the EGL-backed offscreen driver needs none.
    std::string first = error;
    ws.videoDriver = "offscreen";
    if (!m.window.Open(ws, error)) {
      // The first reason was copied because the second Open writes to the same string; the caller
      // gets to see both.
      error = first + "; then " + error;
      return false;
    }
  }
  if (!m.renderer.Init(settings.renderer, error)) {
    m.window.Close();
    return false;
  }
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // A request above the driver's limit is cut down, not refused: 16 asked with a limit of 8 gives
  // 8. Zero or a negative count passes through here and becomes 0 below, which means no
  // multisampling and no resolve target.
  const int samples = settings.msaaSamples > maxSamples ? maxSamples : settings.msaaSamples;
  if (!m.draw.Create(settings.width, settings.height, samples > 0 ? samples : 0, error) ||
      (samples > 0 && !m.resolve.Create(settings.width, settings.height, 0, error))) {
    // resolve needs no release here: if its Create ran and failed, it has released itself. The GL
    // objects go first, while the context still exists.
    m.draw.Release();
    m.renderer.Shutdown();
    m.window.Close();
    return false;
  }
  m.open = true;
  m.SyncScreen();
  return true;
}

void OffscreenRenderer::Close() {
  Impl& m = *impl_;
  // Lets Open and the destructor call this freely, also when nothing was opened.
  if (!m.window.isOpen()) return;
  // GL deletes act on the current context, and another window's may be current by now.
  m.window.MakeCurrent();
  m.draw.Release();
  m.resolve.Release();
  m.renderer.Shutdown();
  m.window.Close();
  m.open = false;
}

bool OffscreenRenderer::isOpen() const {
  return impl_->open;
}

void OffscreenRenderer::Render() {
  Impl& m = *impl_;
  if (!m.open) return;
  m.window.MakeCurrent();
  // Repeated for each frame because other code, such as a visible window being resized, may have
  // changed Screen since Open.
  m.SyncScreen();
  m.renderer.InstallHooks();
  m.renderer.RenderFrame(m.settings.width, m.settings.height, m.draw.fbo);
  if (m.resolve.fbo) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.draw.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.resolve.fbo);
    // Resolving multisampled storage requires source and destination rectangles of equal size.
    // Only colour is copied, so the depth in resolve means nothing.
    glBlitFramebuffer(0, 0, m.settings.width, m.settings.height, 0, 0, m.settings.width,
                      m.settings.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
}

void OffscreenRenderer::Finish() const {
  if (!impl_->open) return;
  impl_->window.MakeCurrent();
  glFinish();
}

PixelImage OffscreenRenderer::ReadPixels() const {
  const Impl& m = *impl_;
  if (!m.open) return {};
  m.window.MakeCurrent();
  return m.renderer.ReadPixels(m.settings.width, m.settings.height, m.readFbo());
}

bool OffscreenRenderer::RenderToPng(const std::string& path, std::string& error) {
  if (!isOpen()) {
    error = "the offscreen renderer is not open";
    return false;
  }
  Render();
  PixelImage image = ReadPixels();
  for (Color32& p : image.pixels) p.a = 255;  // a screenshot is opaque, as on screen
  return WritePng(path, image, error);
}

// The size Open last accepted; it stays after Close.
int OffscreenRenderer::width() const {
  return impl_->settings.width;
}
int OffscreenRenderer::height() const {
  return impl_->settings.height;
}
const RenderStats& OffscreenRenderer::stats() const {
  return impl_->renderer.stats();
}
std::string OffscreenRenderer::rendererDescription() const {
  return impl_->renderer.description();
}
GlRenderer& OffscreenRenderer::renderer() {
  return impl_->renderer;
}

}  // namespace engine
