#include "app/Display.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "app/AdOverlay.h"
#include "app/ConsoleWindow.h"
#include "app/Replay.h"
#include "app/Session.h"
#include "app/WindowState.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/FrameBudget.h"
#include "engine/sdk/Haptics.h"
#include "engine/storage/KeyValueStore.h"

#ifdef TT_HAS_WINDOW
#include "content/Sounds.h"
#include "engine/app/OffscreenRenderer.h"
#include "engine/app/SdlAudio.h"
#include "engine/app/WindowedApp.h"
#include "engine/sdk/Sound.h"
#endif

namespace app {

// Prints the reason itself, so callers only have to return their failure code.
bool SetUpSession(Session& session) {
  std::string error;
  if (session.Setup(error)) return true;
  std::cerr << "tidytides: " << error << "\n";
  return false;
}

#ifdef TT_HAS_WINDOW

// Tells whether the build has window code, not whether a display is attached; opening the window
// can still fail in RunWindowed.
bool HasDisplay() {
  return true;
}

namespace {
// What to run instead when there is no display. Each example plays in a folder of its
// own, so trying one never touches the player's save.
const char* NoDisplayHint() {
  return "  Without a display:\n"
         "    play it headless (no window, a fixed time step):\n"
         "      tidytides --headless --seconds 10 --data-dir \"$(mktemp -d)\" --trace /dev/stdout\n"
         "    take a picture of it:\n"
         "      SDL_VIDEODRIVER=offscreen tidytides --headless --seconds 3 --data-dir "
         "\"$(mktemp -d)\" --screenshot shot.png --screenshot-at 2\n"
         "    or run the window game on SDL's offscreen driver; nobody can close that window,\n"
         "    so give it an end with --seconds:\n"
         "      SDL_VIDEODRIVER=offscreen tidytides --seconds 10 --data-dir \"$(mktemp -d)\"\n";
}

// A haptic pulse as a controller rumble: strength and length by feedback type.
void Rumble(const engine::WindowedApp::HapticsBackend& rumble, engine::HapticType type) {
  // Types not named in the switch keep these middle values.
  float strength = 0.4f, seconds = 0.06f;
  switch (type) {
    case engine::HapticType::SelectionChange:
    case engine::HapticType::ImpactLight:
      strength = 0.25f;
      seconds = 0.04f;
      break;
    case engine::HapticType::ImpactHeavy:
    case engine::HapticType::Failure:
      strength = 0.9f;
      seconds = 0.12f;
      break;
    default:
      break;
  }
  rumble(strength, seconds);
}
}  // namespace

int RunWindowed(Session& session) {
  engine::WindowedApp window;
  engine::WindowSettings settings;
  // Unseen until it stands where the player left it.
  settings.hidden = true;
  std::string error;
  if (!window.Open(settings, error)) {
    std::cerr << "tidytides: cannot open the game window: " << error << "\n" << NoDisplayHint();
    return 2;
  }
  // Comes after the window has opened, so a machine without a display fails before the session is
  // set up.
  if (!SetUpSession(session)) return 2;
  const bool replay = session.replaying();
  std::vector<DisplayArea> displays;
  for (const engine::ScreenRect& d : window.displays())
    displays.push_back({d.x, d.y, d.width, d.height});
  if (replay) {
    // The replay's picture at the size it was recorded at.
    const engine::ScreenRect now = window.placement();
    WindowPlacement p{now.x, now.y, engine::Screen::width(), engine::Screen::height(), false};
    p = ClampToDisplays(p, displays);
    window.Place({p.x, p.y, p.width, p.height});
    // Live input and the real window size must not mix with the recorded ones, so both are cut off
    // before the recorded screen is applied.
    window.set_feedInput(false);
    window.set_drivesScreen(false);
    session.ApplyReplayScreen();
  } else if (std::optional<WindowPlacement> kept = LoadPlacement(engine::Prefs())) {
    const WindowPlacement p = ClampToDisplays(*kept, displays);
    window.Place({p.x, p.y, p.width, p.height});
    window.SetFullscreen(p.fullscreen);
  }
  window.Show();
  AddAdOverlay();
  AddConsoleWindow();
  auto rumble = window.hapticsBackend();
  engine::Haptics::SetBackend([rumble](engine::HapticType t) { Rumble(rumble, t); });
  // Sound is a bonus: without an audio device the game plays on, silent.
  engine::SdlAudio audio;
  if (std::string audioError; audio.Open(audioError)) {
    for (const auto& [name, recipe] : content::SoundEffectRecipes()) audio.Add(name, recipe);
    engine::Sound::SetBackend(audio.backend());
  } else {
    std::cerr << "tidytides: no sound: " << audioError << "\n";
  }
  // The callback refers to audio, which is declared earlier and so outlives it.
  FocusPause pause([&audio](bool paused) { audio.SetPaused(paused); });
  const auto& o = session.options();
  // Starts true when no picture was asked for, which keeps the screenshot step from running.
  bool shot = o.screenshot.empty();
  int replayCode = 0;
  // Turns the effects down when frames stay over the budget on this machine.
  engine::FrameBudget budget;
  while (!window.quitRequested()) {
    float dt = window.BeginFrame();
    if (replay) {
      // The recorded frame times and input; the window only shows them.
      if (!session.NextReplayFrame(dt)) {
        // Reached only when the recording runs out; closing the window earlier leaves replayCode
        // at 0.
        replayCode = session.FinishReplay();
        break;
      }
    } else {
      pause.SetFocused(window.focused());
      pause.SetMinimised(window.minimised());
      if (!pause.drawFrames()) {
        // Minimised: no frame runs or is drawn until the window comes back.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Skips the frame but still returns to the loop's head, so a quit request is noticed about
        // 20 times a second.
        continue;
      }
    }
    // Timed from after BeginFrame to before Present, so a wait for the display's refresh in
    // Present isn't mistaken for slow work.
    const auto workStart = std::chrono::steady_clock::now();
    session.Frame(dt);
    // Off during a replay, so a key press can't start a recording of it.
    if (!replay && engine::Input::GetKeyDown(engine::KeyCode::F10))
      engine::Debug::Log(session.ToggleRecordingFile());
    window.Render();
    // Taken between Render and Present, from the frame just drawn. A failed save isn't tried
    // again.
    if (!shot && engine::Time::unscaledTimeAsDouble() >= o.screenshotAt) {
      if (!window.SaveScreenshot(o.screenshot, error)) std::cerr << "tidytides: " << error << "\n";
      shot = true;
    }
    budget.AddFrame(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - workStart).count());
    window.Present();
    if (session.quitRequested()) break;
    if (o.seconds && engine::Time::unscaledTimeAsDouble() >= *o.seconds) break;
  }
  // A replay's window has the recording's size, which must not replace the player's own placement.
  // It is read before Close, while the window still exists.
  if (!replay) {
    const engine::ScreenRect r = window.placement();
    SavePlacement(engine::Prefs(), {r.x, r.y, r.width, r.height, window.fullscreen()});
  }
  // The backends use the window's rumble and the local audio device, so they are detached before
  // either goes away.
  engine::Haptics::SetBackend(nullptr);
  engine::Sound::SetBackend(nullptr);
  session.Shutdown();
  window.Close();
  // A non-zero replay result takes precedence over the application's own exit code.
  return replayCode ? replayCode : engine::Application::exitCode();
}

// Takes one picture at the first callback at or after the requested time while the headless run
// goes on to its end. A picture that fails or is never reached returns 2, whatever code the run
// itself gave.
int RunHeadlessWithScreenshot(Session& session) {
  const auto& o = session.options();
  engine::OffscreenRenderer shot;
  std::string error;
  engine::OffscreenSettings size;
  size.width = o.screenshotWidth;
  size.height = o.screenshotHeight;
  if (!shot.Open(size, error)) {
    std::cerr << "tidytides: --screenshot needs OpenGL: " << error << "\n";
    return 2;
  }
  if (!SetUpSession(session)) return 2;
  AddConsoleWindow();
  bool done = false;
  int status = 0;
  int code = session.RunHeadless([&] {
    // The small margin covers rounding in summed time steps: a clock at 1.9999999999 counts as 2.
    if (done || engine::Time::timeAsDouble() + 1e-9 < o.screenshotAt) return;
    done = true;
    if (!shot.RenderToPng(o.screenshot, error)) {
      std::cerr << "tidytides: --screenshot: " << error << "\n";
      status = 2;
    }
  });
  // The run ended before the requested time, so the callback never tried to draw.
  if (!done) {
    std::cerr << "tidytides: --screenshot-at " << o.screenshotAt
              << " is after the end of the run; nothing was written\n";
    status = 2;
  }
  shot.Close();
  return status ? status : code;
}

#else

bool HasDisplay() {
  return false;
}

// The session is left untouched; it isn't even set up.
int RunWindowed(Session&) {
  std::cerr
      << "tidytides: this build has no game window; play it headless:\n"
      << "  tidytides --headless --seconds 10 --data-dir \"$(mktemp -d)\" --trace /dev/stdout\n";
  return 2;
}

int RunHeadlessWithScreenshot(Session&) {
  std::cerr << "tidytides: --screenshot: this build has no renderer\n";
  return 2;
}

#endif

}  // namespace app
