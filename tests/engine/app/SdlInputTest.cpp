// SDL events to InputFeed: coordinates, buttons, fingers, keys. No SDL_Init needed: the
// translator only reads the event structs.
#include <gtest/gtest.h>

#include "engine/app/SdlInput.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine::test {
namespace {

// Each test builds zeroed SDL events by hand and passes them to input.Handle, which queues them
// for the engine. Input answers change only once Frame ticks the world, so a check placed before
// the tick sees the old state.
class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEcho(false);
    World::Get().Reset(true);
    Input::Install();
    // A high-DPI window: 100 x 200 points over 200 x 400 pixels.
    surface.windowWidth = 100;
    surface.windowHeight = 200;
    surface.drawableWidth = 200;
    surface.drawableHeight = 400;
  }
  void TearDown() override { World::Get().Reset(true); }
  void Frame() { World::Get().Tick(1.0f / 60.0f); }

  // The capture flag stands for ImGui wanting the mouse; Key passes its own flag in the next
  // argument, so mouse and keyboard are captured separately.
  void Mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0, bool capture = false) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    input.Handle(e, surface, capture, false);
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, measured from the top left,
  // while mouse positions are in window points.
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    input.Handle(e, surface, false, false);
  }
  void Key(Uint32 type, SDL_Keycode key, bool repeat = false, bool capture = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    input.Handle(e, surface, false, capture);
  }

  SdlInput input;
  SdlInput::Surface surface;
};

TEST_F(SdlInputTest, MouseBecomesThePointerInPixelsFromTheBottomLeft) {
  // Two pixels per point turn (10, 20) into (20, 40) from the top. Flipping y in the 400 pixel
  // high surface gives 400 - 40 = 360.
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(20.0f, 360.0f, 0.0f));

  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 50, 100);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 50, 100);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(2));
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 50, 100);  // no such pointer button
  // No frame runs before this check, so it reads the queue itself: the extra button must not have
  // queued anything.
  EXPECT_EQ(InputFeed::pendingCount(), 0u);
}

TEST_F(SdlInputTest, MouseEventsMadeUpFromTouchesAreDropped) {
  // SDL also sends a touch as a mouse event marked with this id. Taking both would make one finger
  // act as a touch and a mouse button.
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20, SDL_TOUCH_MOUSEID);
  Frame();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, AnImGuiWindowTakesPressesButReleasesStillArrive) {
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20, 0, /*capture=*/true);
  Frame();
  EXPECT_FALSE(Input::GetMouseButton(0));

  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
  Frame();
  ASSERT_TRUE(Input::GetMouseButton(0));
  // The release has to pass although ImGui captures the mouse, or a button pressed in the game
  // would stay held.
  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20, 0, /*capture=*/true);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  Key(SDL_KEYDOWN, SDLK_a, false, /*capture=*/true);
  Frame();
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
}

TEST_F(SdlInputTest, FingersGetSmallIdsAndPixelPositions) {
  // SDL's ids can be large numbers, so each finger takes the lowest free small id in order of
  // arrival. Here x is 0.25 * 200 = 50 and y is 400 - 0.25 * 400 = 300.
  Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f);
  Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(50.0f, 300.0f));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

  Finger(SDL_FINGERUP, 9001, 0.25f, 0.25f);
  Finger(SDL_FINGERMOTION, 12345, 0.1f, 0.1f);  // never went down: ignored
  Frame();
  // One frame reports the lifted finger's end and the next drops it, so the count of 2 below means
  // fingers 77 and 555.
  Frame();
  Finger(SDL_FINGERDOWN, 555, 0.9f, 0.9f);  // takes the free id 0 again
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  bool sawZero = false;
  // The search goes by id, so the test does not depend on the order of the list. Finger 555 lands
  // at 0.9 * 200 = 180 and 400 - 360 = 40.
  for (const Touch& t : Input::touches())
    if (t.fingerId == 0) {
      sawZero = true;
      EXPECT_EQ(t.position, Vector2(180.0f, 40.0f));
    }
  EXPECT_TRUE(sawZero);
}

TEST_F(SdlInputTest, KeysMapByKeyCodeAndRepeatsAreIgnored) {
  struct Case {
    SDL_Keycode sdl;
    KeyCode key;
  };
  // Several SDL keys may share one KeyCode: the keypad's Enter counts as Return, and the back key
  // as Escape.
  const Case cases[] = {{SDLK_a, KeyCode::A},
                        {SDLK_z, KeyCode::Z},
                        {SDLK_0, KeyCode::Alpha0},
                        {SDLK_9, KeyCode::Alpha9},
                        {SDLK_F1, KeyCode::F1},
                        {SDLK_F12, KeyCode::F12},
                        {SDLK_UP, KeyCode::UpArrow},
                        {SDLK_KP_ENTER, KeyCode::Return},
                        {SDLK_ESCAPE, KeyCode::Escape},
                        {SDLK_AC_BACK, KeyCode::Escape},
                        {SDLK_RGUI, KeyCode::RightCommand},
                        {SDLK_BACKQUOTE, KeyCode::BackQuote}};
  for (const Case& c : cases) EXPECT_EQ(SdlInput::KeyFromSdl(c.sdl), c.key) << c.sdl;
  EXPECT_FALSE(SdlInput::KeyFromSdl(SDLK_CAPSLOCK).has_value());
  EXPECT_EQ(SdlInput::KeyFromController(SDL_CONTROLLER_BUTTON_A), KeyCode::Space);
  EXPECT_FALSE(SdlInput::KeyFromController(SDL_CONTROLLER_BUTTON_LEFTSTICK).has_value());

  Key(SDL_KEYDOWN, SDLK_SPACE);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  Key(SDL_KEYUP, SDLK_SPACE);
  // The repeat comes after the release in the same frame. If it counted as a press, Space would
  // still be held two frames later.
  Key(SDL_KEYDOWN, SDLK_SPACE, /*repeat=*/true);  // auto-repeat of a key no longer held
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  Frame();
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(SdlInputTest, LosingFocusReleasesEverythingHeld) {
  Key(SDL_KEYDOWN, SDLK_LEFT);
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
  Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
  Frame();
  ASSERT_TRUE(Input::GetKey(KeyCode::LeftArrow));
  // The releases show up in the next frame like ordinary input. The finger ends as Canceled, not
  // as a normal lift, and leaves the list one frame later.
  input.ReleaseAll();
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::anyKey());
}

}  // namespace
}  // namespace engine::test
