#include "engine/app/GlWindow.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <cstring>

#include "engine/core/Format.h"

namespace engine {

namespace {
std::string SdlError() {
  const char* e = SDL_GetError();
  return e && *e ? e : "no reason given";
}

// SDL unloads the GL driver when video shuts down, while the driver still holds memory
// from its own globals: unmapped, those blocks read as leaks to LeakSanitizer (and a
// sanitized build fails at exit). The driver's libraries stay loaded instead, which
// also makes opening the next window cheaper. RTLD_NOLOAD: nothing new is loaded.
void KeepGlDriverLoaded() {
  static bool done = false;
  if (done) return;
  done = true;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (!name || !*name) return 0;
        static const char* kParts[] = {"libGL",   "libEGL",  "libGLX", "glapi",
                                       "_dri.so", "gallium", "libLLVM"};
        for (const char* part : kParts)
          if (std::strstr(name, part)) {
            dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            break;
          }
        return 0;
      },
      nullptr);
}

void RequestContext(int samples) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}
}  // namespace

GlWindow::~GlWindow() {
  Close();
}

bool GlWindow::Open(const GlWindowSettings& s, std::string& error) {
  Close();
  // An override beats the SDL_VIDEODRIVER variable; without a driver of ours, SDL's own
  // choice (which reads the variable) applies again.
  if (!s.videoDriver.empty())
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, s.videoDriver.c_str(), SDL_HINT_OVERRIDE);
  else
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = Format("SDL cannot start its video subsystem: {0}", SdlError());
    return false;
  }
  videoStarted_ = true;
  const std::string driver = videoDriver();

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int w = s.width > 0 ? s.width : 540, h = s.height > 0 ? s.height : 960;

  // Multisampling is a nicety: without it, try again plain.
  for (int samples : {s.msaaSamples, 0}) {
    RequestContext(samples);
    window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                               h, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (context_) break;
    error =
        Format("no OpenGL 3.3 core context with SDL's '{0}' video driver: {1}", driver, SdlError());
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (samples == 0) break;
  }
  if (!context_) {
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  KeepGlDriverLoaded();
  if (epoxy_gl_version() < 33) {
    error = Format("the '{0}' video driver gave OpenGL {1}.{2}; 3.3 is needed", driver,
                   epoxy_gl_version() / 10, epoxy_gl_version() % 10);
    Close();
    return false;
  }
  // Adaptive vsync first (late frames tear rather than wait), then plain vsync.
  if (s.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!s.vsync) SDL_GL_SetSwapInterval(0);
  error.clear();
  return true;
}

void GlWindow::Close() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  videoStarted_ = false;
}

void GlWindow::MakeCurrent() const {
  if (window_) SDL_GL_MakeCurrent(window_, context_);
}

void GlWindow::DrawableSize(int& width, int& height) const {
  width = height = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GlWindow::WindowSize(int& width, int& height) const {
  width = height = 0;
  if (window_) SDL_GetWindowSize(window_, &width, &height);
}

void GlWindow::Swap() const {
  if (window_) SDL_GL_SwapWindow(window_);
}

void GlWindow::SetFullscreen(bool on) {
  if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool GlWindow::fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

std::string GlWindow::videoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "none";
}

}  // namespace engine
