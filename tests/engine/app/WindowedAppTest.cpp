// The window's frame loop with SDL's offscreen driver: events pushed into SDL's queue
// come out as input, screenshots, fullscreen and quit requests.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app/WindowedApp.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/PngFile.h"

// Mesa's software driver loses the back buffers of a pbuffer surface that was swapped
// (what SDL's offscreen driver gives a window), about 1 MB per window. A real window
// on X11 or Wayland does not swap a pbuffer; the driver stays loaded (see GlWindow), so
// LeakSanitizer can name it.
extern "C" const char* __lsan_default_suppressions() {
  // LeakSanitizer looks for this function by its exact C name, so neither the name nor the linkage
  // may change.
  return "leak:swrast_dri.so\n";
}

namespace engine::test {
namespace {

// Opens a real 270 x 480 window for each test and clears the world, screen and quit request around
// it, since these are shared by the whole process.
class WindowedAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads this variable when its video part starts, so it must be set before Open.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Debug::SetEcho(false);
    World::Get().Reset(true);
    Screen::Reset();
    Input::Install();
    Application::ClearQuitRequest();
    // The process id keeps test programs that run at the same time out of each other's folder.
    folder =
        std::filesystem::temp_directory_path() / ("tt-window-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    WindowSettings s;
    s.width = 270;
    s.height = 480;
    s.vsync = false;
    s.screenshotFolder = folder.string();
    std::string error;
    // A machine without OpenGL skips the test instead of failing it. TearDown still runs, so Close
    // is also called after a failed Open.
    if (!app.Open(s, error)) GTEST_SKIP() << "no window with OpenGL: " << error;
  }
  void TearDown() override {
    app.Close();
    Application::ClearQuitRequest();
    World::Get().Reset(true);
    Screen::Reset();
    std::filesystem::remove_all(folder);
  }
  // BeginFrame comes first because it takes in SDL's events and returns the time step. The tick
  // then makes the input visible to the checks, and drawing follows the updated world.
  void Frame() {
    World::Get().Tick(app.BeginFrame());
    app.Render();
    app.Present();
  }
  // Press and release land in the same frame. SDL copies the event into its queue, so the same
  // struct can be changed and pushed again.
  static void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
  }

  WindowedApp app;
  std::filesystem::path folder;
};

TEST_F(WindowedAppTest, ScreenFollowsTheDrawableAndClicksArriveInPixels) {
  EXPECT_EQ(Screen::width(), app.drawableWidth());
  EXPECT_EQ(Screen::height(), app.drawableHeight());
  EXPECT_GT(app.drawableWidth(), 0);
  // The first frame has no earlier one to measure from and reports exactly 1/60 second. Later
  // steps must lie between 0 and 0.25.
  const float first = app.BeginFrame();
  EXPECT_FLOAT_EQ(first, 1.0f / 60.0f);
  EXPECT_GE(app.BeginFrame(), 0.0f);
  EXPECT_LE(app.BeginFrame(), 0.25f);

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 30;
  SDL_PushEvent(&e);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // Mouse positions are in window points, so they are scaled by drawable width over window width.
  // At a scale of 1 the click at y = 30 becomes 480 - 30 = 450.
  const float scale = static_cast<float>(app.drawableWidth()) / 270.0f;
  EXPECT_EQ(Input::mousePosition(),
            Vector3(100.0f * scale, app.drawableHeight() - 30.0f * scale, 0.0f));
  EXPECT_FALSE(app.quitRequested());
}

TEST_F(WindowedAppTest, F12WritesAScreenshotOfTheWindow) {
  Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
  // A plain green background gives the middle pixel of the picture a known colour.
  camera->backgroundColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
  PushKey(SDLK_F12);
  Frame();
  ASSERT_FALSE(app.lastScreenshot().empty());
  EXPECT_EQ(std::filesystem::path(app.lastScreenshot()).parent_path(), folder);
  PixelImage png;
  std::string error;
  ASSERT_TRUE(ReadPng(app.lastScreenshot(), png, error)) << error;
  EXPECT_EQ(png.width, app.drawableWidth());
  EXPECT_EQ(png.height, app.drawableHeight());
  EXPECT_EQ(png.At(png.width / 2, png.height / 2), Color32(0, 255, 0, 255));

  // The request is carried out by the next frame, while SaveScreenshot below answers at once with
  // a result and an error text.
  app.RequestScreenshot((folder / "named.png").string());
  Frame();
  EXPECT_TRUE(std::filesystem::exists(folder / "named.png"));
  EXPECT_FALSE(app.SaveScreenshot((folder / "no-such-dir" / "x.png").string(), error));
  EXPECT_NE(error.find("no-such-dir"), std::string::npos) << error;
}

TEST_F(WindowedAppTest, CloseAltF4AndApplicationQuitAllEndTheLoop) {
  PushKey(SDLK_F4);  // without Alt: just a key
  Frame();
  EXPECT_FALSE(app.quitRequested());
  PushKey(SDLK_F4, KMOD_LALT);
  Frame();
  EXPECT_TRUE(app.quitRequested());

  // Closing and opening again drops the quit state, so each of the three ways to quit is tested
  // from a clean start.
  app.Close();
  std::string error;
  ASSERT_TRUE(app.Open(WindowSettings{}, error)) << error;
  EXPECT_FALSE(app.quitRequested()) << "a new window starts fresh";
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  Frame();
  EXPECT_TRUE(app.quitRequested());

  app.Close();
  ASSERT_TRUE(app.Open(WindowSettings{}, error)) << error;
  // This request needs no frame to be seen. TearDown clears it, or it would reach the next test.
  Application::Quit(3);
  EXPECT_TRUE(app.quitRequested());
}

TEST(WindowedAppNoDisplayTest, AnInvisibleFallbackDriverIsRefused) {
  Debug::SetEcho(false);
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // The values are copied because the pointers from getenv may not survive the changes to the
  // environment.
  const std::string savedDisplay = display ? display : "", savedWayland = wayland ? wayland : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  WindowedApp app;
  std::string error;
  const bool opened = app.Open(WindowSettings{}, error);
  // The variables go back right after Open, before any check. One that was unset or empty stays
  // unset.
  if (!savedDisplay.empty()) setenv("DISPLAY", savedDisplay.c_str(), 1);
  if (!savedWayland.empty()) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
  EXPECT_FALSE(opened);
  EXPECT_FALSE(app.isOpen());
  EXPECT_FALSE(error.empty());
}

TEST_F(WindowedAppTest, RumbleWithoutAControllerSaysSo) {
  EXPECT_FALSE(app.Rumble(0.5f, 0.2f));
  // Zero strength also reports false when there is no controller.
  EXPECT_FALSE(app.Rumble(0.0f, 0.2f));
  WindowedApp::HapticsBackend haptics = app.hapticsBackend();
  haptics(1.0f, 0.1f);  // nothing to rumble: must simply do nothing
}

}  // namespace
}  // namespace engine::test
