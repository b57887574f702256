/*
 * Drives the input system frame by frame: events are queued through InputFeed, a world tick
 * applies them, and Input is then asked what a game would see. A press and its release take two
 * frames even when fed together, so that neither is lost, and successive moves collapse into one.
 * The hook that applies the queue is dropped by a world reset while the queue itself is not, so
 * the two have to be renewed together between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"

namespace engine::test {
namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEcho(false);
    World::Get().Reset(true);
    // Comes after Reset, which drops the hook this puts in. It also empties the queue, so events
    // left by one test do not reach the next.
    Input::Install();
  }
  void TearDown() override {
    World::Get().Reset(true);
    Input::Install();
  }
  void Frame() { World::Get().Tick(1.0f / 60.0f); }
  static Vector2 Mouse() { return Vector2(Input::mousePosition()); }
};

TEST_F(InputTest, QuickTapFedBeforeOneFrameGivesADownFrameThenAnUpFrame) {
  InputFeed::PointerDown({100, 200});
  InputFeed::PointerUp({100, 200});
  EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "nothing is visible before the next frame";

  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Mouse(), Vector2(100, 200));

  // The release was held back from the first frame, since down and up applied together would hide
  // the tap from code that polls GetMouseButton.
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  Frame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(InputFeed::pendingCount(), 0u);
}

TEST_F(InputTest, DownLastsOneFrameWhileTheButtonStaysHeld) {
  InputFeed::PointerDown({5, 5}, 1);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  for (int i = 0; i < 3; ++i) {
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
  }
}

TEST_F(InputTest, MovesBeforeAPressMergeAndMovesAfterItWaitAFrame) {
  // The move to (1, 1) gives way to the press at (10, 10) in frame 1. The two later moves are
  // merged into frame 2, which shows the last of them, (50, 10).
  InputFeed::PointerMove({1, 1});
  InputFeed::PointerDown({10, 10});
  InputFeed::PointerMove({30, 10});
  InputFeed::PointerMove({50, 10});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Mouse(), Vector2(10, 10)) << "the press is seen where it happened";
  Frame();
  EXPECT_EQ(Mouse(), Vector2(50, 10));
  EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputTest, EachDeviceWaitsOnlyForItself) {
  InputFeed::KeyDown(KeyCode::A);
  InputFeed::KeyUp(KeyCode::A);
  // Queued behind A's release, which has to wait, yet B and the pointer still go through in the
  // first frame: the wait holds up A alone.
  InputFeed::KeyDown(KeyCode::B);
  InputFeed::PointerDown({0, 0});
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::B));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::anyKeyDown());
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  EXPECT_TRUE(Input::GetKey(KeyCode::B));
  // B is still held, but its press belongs to the previous frame.
  EXPECT_FALSE(Input::anyKeyDown());
  EXPECT_TRUE(Input::anyKey());
}

TEST_F(InputTest, RepeatedKeyDownWhileHeldIsNotANewPress) {
  InputFeed::KeyDown(KeyCode::Space);
  Frame();
  // A second down with no up between, as keyboard auto-repeat sends it, must not make GetKeyDown
  // true again.
  InputFeed::KeyDown(KeyCode::Space);
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputTest, KeysByName) {
  const struct {
    const char* name;
    KeyCode key;
  } cases[] = {{"space", KeyCode::Space},
               {"Space", KeyCode::Space},
               {"enter", KeyCode::Return},
               {"return", KeyCode::Return},
               {"a", KeyCode::A},
               {"7", KeyCode::Alpha7},
               {"Alpha7", KeyCode::Alpha7},
               {"up", KeyCode::UpArrow},
               {"left shift", KeyCode::LeftShift},
               {"F12", KeyCode::F12},
               {"escape", KeyCode::Escape},
               {"backspace", KeyCode::Backspace},
               {"`", KeyCode::BackQuote},
               {"BackQuote", KeyCode::BackQuote}};
  for (const auto& c : cases) {
    InputFeed::KeyDown(c.key);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(c.name)) << c.name;
    EXPECT_TRUE(Input::GetKey(c.name)) << c.name;
    // The release is needed before the next case: "space" and "Space" share a key, and a down for
    // a key still held would not count as a press.
    InputFeed::KeyUp(c.key);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(c.name)) << c.name;
  }
  EXPECT_THROW(Input::GetKeyDown("hyperspace"), std::invalid_argument);
  EXPECT_THROW(Input::GetKey(""), std::invalid_argument);
  // KeyCode::None exists, yet "none" is refused just like an unknown name.
  EXPECT_THROW(Input::GetKey("none"), std::invalid_argument);
}

TEST_F(InputTest, TouchPhasesAndDeltas) {
  InputFeed::TouchBegin(3, {100, 100});
  InputFeed::TouchBegin(8, {500, 500});
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  // The index is a position in the list of current touches, not the finger id: finger 3 sits at 0
  // and finger 8 at 1.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 8);

  InputFeed::TouchMove(3, {110, 100});
  InputFeed::TouchMove(3, {130, 95});
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // Both moves fall in one frame and the delta spans them: (130 - 100, 95 - 100) = (30, -5).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -5));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2::zero);

  InputFeed::TouchEnd(3, {130, 95});
  InputFeed::TouchCancel(8, {500, 500});
  Frame();
  // Ended and cancelled touches stay listed for one frame so that their last phase can be read;
  // the frame after drops them.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, QuickTouchTapAndTheMouseItDrives) {
  InputFeed::TouchBegin(1, {40, 60});
  InputFeed::TouchEnd(1, {40, 60});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // The touch also acts as mouse button 0, at the touch's position, and the button's release
  // follows one frame later too.
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Mouse(), Vector2(40, 60));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);

  Input::simulateMouseWithTouches = false;
  InputFeed::TouchBegin(2, {1, 1});
  Frame();
  // The flag is static and could outlast this test, so it goes back to true, which the first half
  // relied on.
  Input::simulateMouseWithTouches = true;
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, InconsistentTouchesAreLoggedAndIgnored) {
  int errors = 0;
  auto c =
      Debug::OnMessage().Connect([&](const LogEntry& e) { errors += e.type == LogType::Error; });
  // Finger 9 never began, so its move is one error. The second begin for finger 4 is the other,
  // and that touch keeps its first position (1, 1).
  InputFeed::TouchMove(9, {1, 1});
  InputFeed::TouchBegin(4, {1, 1});
  Frame();
  InputFeed::TouchBegin(4, {2, 2});
  Frame();
  EXPECT_EQ(errors, 2);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(1, 1));
}

TEST_F(InputTest, BadArgumentsThrow) {
  // Arguments are checked when fed, not when a frame applies them: buttons out of range,
  // coordinates that are not finite and values that stand for no key throw at the call.
  EXPECT_THROW(InputFeed::PointerDown({0, 0}, 3), std::invalid_argument);
  EXPECT_THROW(InputFeed::PointerUp({0, 0}, -1), std::invalid_argument);
  EXPECT_THROW(InputFeed::PointerMove({NAN, 0}), std::invalid_argument);
  EXPECT_THROW(InputFeed::TouchBegin(0, {0, INFINITY}), std::invalid_argument);
  EXPECT_THROW(InputFeed::KeyDown(KeyCode::None), std::invalid_argument);
  EXPECT_THROW(InputFeed::KeyUp(KeyCode::Count), std::invalid_argument);
  EXPECT_THROW(Input::GetMouseButton(5), std::invalid_argument);
  EXPECT_THROW(Input::GetKey(KeyCode::None), std::invalid_argument);
  // The calls that threw have queued nothing.
  EXPECT_EQ(InputFeed::pendingCount(), 0u);
}

TEST_F(InputTest, FeedingAfterAResetPutsTheHookBack) {
  InputFeed::KeyDown(KeyCode::Q);
  World::Get().Reset(true);  // drops the hook but not the queue
  // With the hook gone this tick leaves the queue alone, so Q's press is still waiting.
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Q));
  // Feeding puts the hook back; the next frame then shows the old press, and the release fed here
  // comes a frame later.
  InputFeed::KeyUp(KeyCode::Q);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q));
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Q));

  InputFeed::KeyDown(KeyCode::W);
  Input::Install();  // a fresh start forgets what was queued
  Frame();
  EXPECT_FALSE(Input::anyKey());
}

}  // namespace
}  // namespace engine::test
