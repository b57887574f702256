#include "GameFixture.h"
#include "content/UiBuild.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/boat/Joystick.h"

namespace game::test {
namespace {

// A main camera, an event system and a full-screen stick, as the game scene has them.
struct JoystickTest : GameTest {
  Joystick* stick = nullptr;
  engine::Camera* cam = nullptr;
  void Build(float yaw) {
    engine::Input::Install();  // no pointer left held by an earlier test
    auto* camGo = GameObject::Create("Main Camera");
    camGo->set_tag("MainCamera");
    cam = camGo->AddComponent<engine::Camera>();
    camGo->transform()->set_rotation(Quaternion::Euler(0, yaw, 0));
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    GameObject* canvas = content::MakeCanvas("GameCanvas");
    engine::Image* area = content::MakeImage("Joystick", canvas->transform(),
                                             content::Rect::Stretch(), Color(0, 0, 0, 0));
    stick = area->gameObject()->AddComponent<Joystick>();
    content::MakeWidget("FirstTouch", area->transform(), content::Rect{});
    content::MakeWidget("Drag", area->transform(), content::Rect{});
    RunFrames(2);
  }
  // A thumb: down, a slide that starts the drag, then `by` pixels further.
  void Drag(Vector2 from, Vector2 by) {
    engine::InputFeed::PointerDown(from);
    RunFrames(1);
    engine::InputFeed::PointerMove(from + by.normalized() * 20.0f);
    RunFrames(1);
    engine::InputFeed::PointerMove(from + by.normalized() * 20.0f + by);
    RunFrames(1);
  }
};

TEST_F(JoystickTest, UpOnScreenSailsAwayFromTheCameraWhateverItsHeading) {
  Build(90.0f);
  Drag({540, 400}, {0, 150});
  Vector2 d = stick->Direction();
  EXPECT_NEAR(d.x, 1.0f, 1e-3f);  // the camera looks along +x
  EXPECT_NEAR(d.y, 0.0f, 1e-3f);
  // Moving the camera (it follows the boat) does not change the stick's reading.
  cam->transform()->set_position({30, 5, -7});
  d = stick->Direction();
  EXPECT_NEAR(d.x, 1.0f, 1e-3f);
}

TEST_F(JoystickTest, RightOnScreenWithAHeadingOfZeroSailsAlongPlusX) {
  Build(0.0f);
  Drag({540, 400}, {150, 0});
  Vector2 d = stick->Direction();
  EXPECT_NEAR(d.x, 1.0f, 1e-3f);
  EXPECT_NEAR(d.y, 0.0f, 1e-3f);
}

TEST_F(JoystickTest, ASmallDragStaysInTheDeadZoneAndReleasingSnapsBack) {
  Build(0.0f);
  // At the canvas plane 100 units away a pixel is about 0.06 units: 3 px is well
  // inside the dead zone of 0.1 squared units.
  Drag({540, 400}, {0, 3});
  EXPECT_LT(stick->sqrMagnitude(), 0.1f);
  engine::InputFeed::PointerMove({540, 700});
  RunFrames(1);
  EXPECT_GT(stick->sqrMagnitude(), 0.1f);
  stick->OnShownAd();  // an ad during the drag: the handle snaps back
  EXPECT_FLOAT_EQ(stick->sqrMagnitude(), 0.0f);
  engine::InputFeed::PointerUp({540, 700});
  RunFrames(2);
  EXPECT_FLOAT_EQ(stick->sqrMagnitude(), 0.0f);
}

}  // namespace
}  // namespace game::test
