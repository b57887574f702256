#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl/GlRenderer.h"

namespace engine {

struct WindowSettings {
  std::string title = "Tidy Tides";
  int width = 540;   // = 540 // window points (portrait)
  int height = 960;  // = 960
  bool resizable = true;
  bool fullscreen = false;
  bool hidden = false;  // opens unseen; Show() shows it (after Place, say)
  bool vsync = true;
  int msaaSamples = 4;  // = 4 // 0: off
  // Where F12 writes screenshot-<date>-<time>-<n>.png. = "." (the working directory)
  std::string screenshotFolder = ".";
  RendererSettings renderer;
};

// A rectangle of the desktop in screen points, top-left origin as window systems count.
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// The game's window: SDL2 with an OpenGL 3.3 core context, the GL renderer, and window
// events fed to InputFeed. The executable's loop:
//
//   WindowedApp app;
//   if (!app.Open(settings, error)) { print error; return 2; }
//   while (!app.quitRequested()) {
//     float dt = app.BeginFrame();   // events -> InputFeed, Screen, quit requests
//     World::Get().Tick(dt);
//     app.Render();                  // the world, widgets, labels, ImGui windows
//     app.Present();                 // F12 screenshot, swap, frame cap
//   }
//   World::Get().SendApplicationQuit(); Application::quitting().Invoke(); app.Close();
//
// Keys the window keeps for itself (they still reach Input too): F11 toggles
// fullscreen, F12 writes a screenshot, Alt+F4 quits. The frame cap is
// Application::targetFrameRate(), or 60 when that is -1 or 0, on top of vsync.
class WindowedApp {
 public:
  // strength 0..1 (clamped), seconds > 0: how hard and how long to rumble.
  using HapticsBackend = std::function<void(float strength, float seconds)>;

  WindowedApp();
  ~WindowedApp();
  WindowedApp(const WindowedApp&) = delete;
  WindowedApp& operator=(const WindowedApp&) = delete;

  // Opens the window and sets Screen to its drawable size. False, with the reason,
  // when there is no display or no OpenGL 3.3 (never aborts). SDL's invisible
  // "offscreen" driver is used only when SDL_VIDEODRIVER names it.
  bool Open(const WindowSettings& settings, std::string& error);
  void Close();
  bool isOpen() const;

  // Handles the window's events and returns the seconds since the previous call (1/60
  // the first time), at most 0.25 so a stall (a dragged window, a breakpoint) does not
  // fast-forward the game.
  float BeginFrame();
  // The window was closed, Alt+F4 pressed, or Application::Quit called.
  bool quitRequested() const;
  void Render();
  void Present();

  // Writes what the last Render drew (call between Render and Present).
  bool SaveScreenshot(const std::string& path, std::string& error);
  // Writes one at the next Present; an empty path picks a name in screenshotFolder
  // (what F12 does).
  void RequestScreenshot(std::string path = "");
  // The path of the last screenshot written; empty before the first.
  const std::string& lastScreenshot() const;

  void ToggleFullscreen();
  bool fullscreen() const;
  void SetFullscreen(bool on);

  // The window's place and size in screen points (while fullscreen: the size it had).
  ScreenRect placement() const;
  void Place(const ScreenRect& r);
  void Show();
  // The usable area of every display connected now.
  std::vector<ScreenRect> displays() const;
  // Has the keyboard focus / is minimised (or hidden), as the window's events last said.
  bool focused() const;
  bool minimised() const;
  // False: the window's input no longer reaches InputFeed (a replay feeds its own);
  // the window's own keys (F11, F12, Alt+F4) still work.
  void set_feedInput(bool on);
  // False: the window no longer sets Screen to its drawable size (a replay plays at the
  // size it was recorded at; the picture is scaled to the window).
  void set_drivesScreen(bool on);

  // Rumbles every connected game controller that can; false when none could.
  bool Rumble(float strength, float seconds);
  // Rumble as a plain function, to hand to the game's haptics service. Valid while
  // this app lives.
  HapticsBackend hapticsBackend();

  int drawableWidth() const;
  int drawableHeight() const;
  const RenderStats& stats() const;
  // The GL renderer and version, for logs.
  std::string rendererDescription() const;
  GlRenderer& renderer();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
