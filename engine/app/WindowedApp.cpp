/*
 * Runs the game in a visible SDL window: it opens the window, renderer, ImGui backend and
 * controllers, then serves a frame loop. Each frame calls BeginFrame, which polls events, feeds
 * input and returns the time step, then Render, then Present, which takes a pending screenshot,
 * swaps and waits for the frame rate. The drawable size kept in Impl links these steps, as drawing
 * and screenshots both use it. Key presses and window events only set flags or state that later
 * calls act on, apart from fullscreen, which switches at once.
 */
#include "engine/app/WindowedApp.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "engine/app/GlWindow.h"
#include "engine/app/SdlInput.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Screen.h"

namespace engine {

namespace {
// Longest step BeginFrame reports: after a 3 second stall the world advances by 0.25 seconds
// instead of jumping.
constexpr float kMaxFrameSeconds = 0.25f;
// Used by Present when Application's target is zero or negative.
constexpr int kDefaultFrameRate = 60;
}  // namespace

struct WindowedApp::Impl {
  WindowSettings settings;
  GlWindow window;
  GlRenderer renderer;
  SdlInput input;
  bool imguiPlatform = false;
  bool controllers = false;
  std::vector<SDL_GameController*> pads;
  bool quit = false;
  bool focused = true;
  bool minimised = false;
  bool feedInput = true;
  bool drivesScreen = true;
  ScreenRect windowed;  // the last place and size outside fullscreen
  // Performance counter at the last BeginFrame; 0 means there was none since Open.
  Uint64 lastFrame = 0;
  // Start of the current pacing interval in Present, which isn't always the moment of the last
  // swap.
  Uint64 lastPresent = 0;
  bool screenshotPending = false;
  std::string screenshotPath;
  std::string lastScreenshot;
  int screenshotCount = 0;
  int drawableWidth = 0, drawableHeight = 0;

  // A drawable size of 0 is recorded but not passed on, so Screen keeps its last usable size. With
  // drivesScreen off, Screen belongs to someone else and is left alone.
  void UpdateScreen() {
    window.DrawableSize(drawableWidth, drawableHeight);
    if (drivesScreen && drawableWidth > 0 && drawableHeight > 0 &&
        (Screen::width() != drawableWidth || Screen::height() != drawableHeight))
      Screen::SetResolution(drawableWidth, drawableHeight);
  }

  // index is SDL's device index, as the added event carries it. Joysticks without a controller
  // mapping are skipped.
  void OpenPad(int index) {
    if (!SDL_IsGameController(index)) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(index)) pads.push_back(pad);
  }

  // id is the joystick's instance id, which is what the removed event carries; it differs from the
  // index OpenPad takes. An id that was never opened is ignored.
  void ClosePad(SDL_JoystickID id) {
    for (auto it = pads.begin(); it != pads.end(); ++it)
      if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == id) {
        SDL_GameControllerClose(*it);
        pads.erase(it);
        return;
      }
  }

  // The counter keeps names apart when several screenshots fall within the same second. An empty
  // folder setting means the working directory.
  std::string NextScreenshotName() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
    const std::filesystem::path folder(
        settings.screenshotFolder.empty() ? "." : settings.screenshotFolder);
    return (folder / Format("screenshot-{0}-{1}.png", stamp, ++screenshotCount)).string();
  }
};

WindowedApp::WindowedApp() : impl_(std::make_unique<Impl>()) {}

WindowedApp::~WindowedApp() {
  Close();
}

// Each failure closes the window again, so a false return leaves nothing open. The ImGui backend
// and the controllers are set up last and may fail without failing Open.
bool WindowedApp::Open(const WindowSettings& settings, std::string& error) {
  Close();
  Impl& m = *impl_;
  m.settings = settings;
  GlWindowSettings ws;
  ws.title = settings.title;
  ws.width = settings.width;
  ws.height = settings.height;
  ws.resizable = settings.resizable;
  ws.fullscreen = settings.fullscreen;
  ws.hidden = settings.hidden;
  ws.vsync = settings.vsync;
  ws.msaaSamples = settings.msaaSamples;
  if (!m.window.Open(ws, error)) return false;
  // Without a display SDL falls back to drivers that show nothing; a game window nobody
  // can see is an error unless SDL_VIDEODRIVER asked for exactly that.
  const std::string driver = m.window.videoDriver();
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  // A silent fallback is rejected, but SDL_VIDEODRIVER=dummy with the dummy driver running passes,
  // since the names match.
  if ((driver == "offscreen" || driver == "dummy") && !(wanted && driver == wanted)) {
    error = Format(
        "no display to open a window on (SDL fell back to its '{0}' video driver); "
        "set SDL_VIDEODRIVER={0} to run without one",
        driver);
    m.window.Close();
    return false;
  }
  if (!m.renderer.Init(settings.renderer, error)) {
    m.window.Close();
    return false;
  }
  // Comes after the renderer's Init because the backend needs an existing ImGui context, and
  // nothing in this class creates one itself.
  m.imguiPlatform = ImGui_ImplSDL2_InitForOpenGL(m.window.window(), m.window.context());
  if (m.imguiPlatform) m.renderer.imgui().platformNewFrame = [] { ImGui_ImplSDL2_NewFrame(); };

  // Controllers are optional: without them input and rumble just have none.
  m.controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!m.controllers)
    Debug::LogWarning(Format("Window: no game controller support: {0}", SDL_GetError()));
  m.quit = false;
  m.focused = true;
  m.minimised = settings.hidden;
  m.feedInput = true;
  SDL_GetWindowPosition(m.window.window(), &m.windowed.x, &m.windowed.y);
  SDL_GetWindowSize(m.window.window(), &m.windowed.width, &m.windowed.height);
  // Makes the first BeginFrame return 1/60 second instead of counting the loading time before it.
  m.lastFrame = 0;
  m.lastPresent = SDL_GetPerformanceCounter();
  m.UpdateScreen();
  Debug::Log(Format("Window: {0} x {1} pixels, {2} ({3} driver)", m.drawableWidth, m.drawableHeight,
                    m.renderer.description(), m.window.videoDriver()));
  return true;
}

void WindowedApp::Close() {
  Impl& m = *impl_;
  if (!m.window.isOpen()) return;
  // Controllers must be closed before their subsystem quits.
  for (SDL_GameController* pad : m.pads) SDL_GameControllerClose(pad);
  m.pads.clear();
  if (m.controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  m.controllers = false;
  m.window.MakeCurrent();
  // Cleared before the backend shuts down, so the renderer holds no hook into a backend that is
  // gone. The renderer and the window follow in the reverse order of Open.
  m.renderer.imgui().platformNewFrame = nullptr;
  if (m.imguiPlatform) ImGui_ImplSDL2_Shutdown();
  m.imguiPlatform = false;
  m.renderer.Shutdown();
  m.window.Close();
}

bool WindowedApp::isOpen() const {
  return impl_->window.isOpen();
}

// The step is measured even with the window closed, so a caller's loop keeps its timing. With a
// window, the whole event queue is emptied before Screen is updated, so several resizes in one
// frame cause at most one change.
float WindowedApp::BeginFrame() {
  Impl& m = *impl_;
  const Uint64 now = SDL_GetPerformanceCounter();
  float dt = 1.0f / 60.0f;
  if (m.lastFrame != 0)
    dt = static_cast<float>(static_cast<double>(now - m.lastFrame) /
                            static_cast<double>(SDL_GetPerformanceFrequency()));
  m.lastFrame = now;
  if (dt > kMaxFrameSeconds) dt = kMaxFrameSeconds;
  if (!m.window.isOpen()) return dt;

  m.renderer.InstallHooks();
  SdlInput::Surface surface;
  m.window.DrawableSize(surface.drawableWidth, surface.drawableHeight);
  m.window.WindowSize(surface.windowWidth, surface.windowHeight);
  // A reference, so the capture flags are read afresh for each event; ImGui sets them in its
  // NewFrame, so they reflect the previous frame.
  const ImGuiIO& io = ImGui::GetIO();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (m.imguiPlatform) ImGui_ImplSDL2_ProcessEvent(&e);
    switch (e.type) {
      case SDL_QUIT:
        m.quit = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) m.quit = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // Once focus is gone, key releases go to another window, and held keys would otherwise
          // stay down.
          m.input.ReleaseAll();
          m.focused = false;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) m.focused = true;
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
          m.minimised = true;
        if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
          m.minimised = false;
        // Fullscreen and minimised geometry is kept out of windowed, so placement() still gives a
        // place worth restoring.
        if ((e.window.event == SDL_WINDOWEVENT_MOVED ||
             e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) &&
            !m.window.fullscreen() && !m.minimised) {
          SDL_GetWindowPosition(m.window.window(), &m.windowed.x, &m.windowed.y);
          SDL_GetWindowSize(m.window.window(), &m.windowed.width, &m.windowed.height);
        }
        // Refreshed in the middle of the loop so that mouse events later in the queue are scaled
        // with the new size.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          m.window.DrawableSize(surface.drawableWidth, surface.drawableHeight);
          m.window.WindowSize(surface.windowWidth, surface.windowHeight);
        }
        break;
      case SDL_KEYDOWN:
        // Without this, holding F11 would flip fullscreen back and forth. These shortcuts work
        // whatever feedInput or ImGui's capture says, and the keys still go on to the input below.
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
        if (e.key.keysym.sym == SDLK_F12) RequestScreenshot();
        if (e.key.keysym.sym == SDLK_F4 && (e.key.keysym.mod & KMOD_ALT)) m.quit = true;
        break;
      case SDL_CONTROLLERDEVICEADDED:
        m.OpenPad(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        m.ClosePad(e.cdevice.which);
        break;
      default:
        break;
    }
    if (m.feedInput) m.input.Handle(e, surface, io.WantCaptureMouse, io.WantCaptureKeyboard);
  }
  m.UpdateScreen();
  return dt;
}

bool WindowedApp::quitRequested() const {
  return impl_->quit || Application::quitRequested();
}

void WindowedApp::Render() {
  Impl& m = *impl_;
  if (!m.window.isOpen()) return;
  m.window.MakeCurrent();
  // Asked again because the size can change after BeginFrame; SaveScreenshot reads with the same
  // numbers.
  m.window.DrawableSize(m.drawableWidth, m.drawableHeight);
  m.renderer.RenderFrame(m.drawableWidth, m.drawableHeight, 0);
}

void WindowedApp::Present() {
  Impl& m = *impl_;
  if (!m.window.isOpen()) return;
  // Must happen before Swap, after which the back buffer's content is undefined. The flag is
  // cleared first, so a failed write is logged once and not retried every frame.
  if (m.screenshotPending) {
    m.screenshotPending = false;
    std::string path = m.screenshotPath.empty() ? m.NextScreenshotName() : m.screenshotPath;
    std::string error;
    if (SaveScreenshot(path, error))
      Debug::Log(Format("Window: screenshot written to {0}", path));
    else
      Debug::LogError(Format("Window: {0}", error));
  }
  m.window.Swap();

  const int fps =
      Application::targetFrameRate() > 0 ? Application::targetFrameRate() : kDefaultFrameRate;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  // Counted from the last interval's start, not from now, so small delays don't add up. At 60 fps
  // an interval is about 16.7 ms: a frame finishing at 20 ms still moves lastPresent to due, which
  // shortens the next wait, while one at 40 ms is over two intervals and restarts from now.
  const Uint64 due = m.lastPresent + static_cast<Uint64>(freq / fps);
  Uint64 now = SDL_GetPerformanceCounter();
  // Sleep for most of the wait, then spin the last millisecond or two for precision.
  while (now < due) {
    const double left = static_cast<double>(due - now) / freq;
    // With 10 ms left this sleeps 8 ms, as 8.5 is cut to whole milliseconds, and the loop covers
    // the rest. SDL_Delay may oversleep, hence the 1.5 ms margin.
    if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.0015) * 1000.0));
    now = SDL_GetPerformanceCounter();
  }
  // A late frame starts the next interval now rather than trying to catch up.
  m.lastPresent = now - m.lastPresent > 2 * static_cast<Uint64>(freq / fps) ? now : due;
}

// Reads the window's back buffer, so it needs a Render before it and no Swap in between.
// lastScreenshot changes only when the file was written.
bool WindowedApp::SaveScreenshot(const std::string& path, std::string& error) {
  Impl& m = *impl_;
  if (!m.window.isOpen()) {
    error = "no window to take a screenshot of";
    return false;
  }
  PixelImage image = m.renderer.ReadPixels(m.drawableWidth, m.drawableHeight, 0);
  for (Color32& p : image.pixels) p.a = 255;  // the window is opaque whatever alpha says
  if (!WritePng(path, image, error)) return false;
  m.lastScreenshot = path;
  return true;
}

// Only notes the wish; the next Present writes the file. An empty path gets a generated name, and
// of several requests before that Present the last path wins.
void WindowedApp::RequestScreenshot(std::string path) {
  impl_->screenshotPending = true;
  impl_->screenshotPath = std::move(path);
}

const std::string& WindowedApp::lastScreenshot() const {
  return impl_->lastScreenshot;
}

void WindowedApp::ToggleFullscreen() {
  impl_->window.SetFullscreen(!impl_->window.fullscreen());
}

bool WindowedApp::fullscreen() const {
  return impl_->window.fullscreen();
}

void WindowedApp::SetFullscreen(bool on) {
  if (on != impl_->window.fullscreen()) impl_->window.SetFullscreen(on);
}

ScreenRect WindowedApp::placement() const {
  return impl_->windowed;
}

// Stores r at once, so placement() returns it before the window's events arrive. Those may then
// replace it with what the desktop really granted.
void WindowedApp::Place(const ScreenRect& r) {
  Impl& m = *impl_;
  if (!m.window.isOpen() || r.width <= 0 || r.height <= 0) return;
  SDL_SetWindowSize(m.window.window(), r.width, r.height);
  SDL_SetWindowPosition(m.window.window(), r.x, r.y);
  m.windowed = r;
  m.UpdateScreen();
}

void WindowedApp::Show() {
  Impl& m = *impl_;
  if (!m.window.isOpen()) return;
  SDL_ShowWindow(m.window.window());
  m.minimised = false;
}

std::vector<ScreenRect> WindowedApp::displays() const {
  std::vector<ScreenRect> out;
  const int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect r{};
    // Prefers the area free of taskbars and docks and falls back to the full display; a display
    // that gives neither is left out. If SDL reports an error, n is negative and the list stays
    // empty.
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
      out.push_back({r.x, r.y, r.w, r.h});
  }
  return out;
}

bool WindowedApp::focused() const {
  return impl_->focused;
}
bool WindowedApp::minimised() const {
  return impl_->minimised;
}
void WindowedApp::set_drivesScreen(bool on) {
  impl_->drivesScreen = on;
}

void WindowedApp::set_feedInput(bool on) {
  Impl& m = *impl_;
  // Only the change from on to off releases held input, since no later release would be fed.
  if (m.feedInput && !on) m.input.ReleaseAll();
  m.feedInput = on;
}

bool WindowedApp::Rumble(float strength, float seconds) {
  Impl& m = *impl_;
  if (strength <= 0.0f || seconds <= 0.0f) return false;
  if (strength > 1.0f) strength = 1.0f;
  const auto intensity = static_cast<Uint16>(strength * 0xFFFF);
  const auto ms = static_cast<Uint32>(seconds * 1000.0f + 0.5f);
  bool any = false;
  // The call stands left of || so that it runs for each pad; the other way round, the first
  // success would skip the rest.
  for (SDL_GameController* pad : m.pads)
    any = SDL_GameControllerRumble(pad, intensity, intensity, ms) == 0 || any;
  return any;
}

// The function holds a plain pointer to this object, so it must not be called after the object is
// gone.
WindowedApp::HapticsBackend WindowedApp::hapticsBackend() {
  return [this](float strength, float seconds) { Rumble(strength, seconds); };
}

int WindowedApp::drawableWidth() const {
  return impl_->drawableWidth;
}
int WindowedApp::drawableHeight() const {
  return impl_->drawableHeight;
}
const RenderStats& WindowedApp::stats() const {
  return impl_->renderer.stats();
}
std::string WindowedApp::rendererDescription() const {
  return impl_->renderer.description();
}
GlRenderer& WindowedApp::renderer() {
  return impl_->renderer;
}

}  // namespace engine
