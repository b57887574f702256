/*
 * Checks the pointer that leads the player to a newly unlocked map, and a small component that
 * adds up travelled distance. Each test starts in play on map 0, places the boat at a chosen
 * distance from a map point, unlocks a map and watches the compass on the HUD. The pointer's state
 * is read both right after a call and some frames later, since it may change in either place.
 */
#include <string>

#include "../ui/UiFixture.h"
#include "engine/physics/Rigidbody.h"
#include "game/boat/PlayerMovement.h"
#include "game/boat/TestTravel.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/ui/PlayerSupportSystem.h"

namespace game::test {
namespace {

// The new-map pointer on the boat of the current map.
struct SupportTest : UiTest {
  void SetUp() override {
    UiTest::SetUp();
    Load(0);
  }
  // The map id is set before Play is pressed, and the frames after each step let the scene and the
  // level start. Tests may call it again for another map.
  void Load(int map) {
    MapData::mapId = map;
    Menu()->PlayButton->onClick.Invoke();
    RunFrames(2);
    LevelManager::Instance()->SetCurrentLevel(map, true);
    RunFrames(3);
  }
  PlayerSupportSystem* S() const { return engine::FindObjectOfType<PlayerSupportSystem>(); }
  bool Ping() const { return Hud()->compass->activeSelf(); }
  // Puts the boat `distance` units from the level's first map point.
  void BoatAt(float distance) {
    // The offset lies along x alone, so `distance` is the exact gap to the point.
    engine::Transform* point = S()->_mapPoints.at(0).get();
    engine::Transform* boat = S()->transform();
    const Vector3 at = point->position() + Vector3(distance, 0, 0);
    // Body and transform are moved together, so physics can't pull the boat back to its old place.
    if (auto* rb = boat->gameObject()->GetComponent<engine::Rigidbody>()) rb->set_position(at);
    boat->set_position(at);
  }
};

TEST_F(SupportTest, TheSignedAngleRunsFromTheWayToThePointToTheCameraOnTheWater) {
  struct Case {
    Vector2 a, b;
    float angle;
  };
  // Counter-clockwise is positive, and opposite vectors give +180, not -180. Length doesn't
  // matter, as (1,1) to (0,2) is 45, and a zero vector gives 0 instead of NaN.
  const Case cases[] = {
      {{0, 1}, {0, 1}, 0.0f},    {{1, 0}, {0, 1}, 90.0f}, {{-1, 0}, {0, 1}, -90.0f},
      {{0, -1}, {0, 1}, 180.0f}, {{1, 1}, {0, 2}, 45.0f}, {{0, 0}, {0, 1}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y);
    EXPECT_NEAR(PlayerSupportSystem::SignedAngle(c.a, c.b), c.angle, 1e-3f);
  }
}

TEST_F(SupportTest, AnUnlockedMapPingsUntilTheBoatIsWithinFifteenUnitsOfAMapPoint) {
  ASSERT_NE(S(), nullptr);
  ASSERT_FALSE(S()->_mapPoints.empty());
  EXPECT_FALSE(Ping());
  // Well outside the 15 units, or the ping would end at once.
  BoatAt(40.0f);
  MapData::UnlockMap();
  EXPECT_TRUE(Ping());
  RunFrames(2);
  EXPECT_TRUE(Ping());
  EXPECT_TRUE(S()->_isNewMapUnlocked);
  // The needle turns with the angle handed over.
  EXPECT_FLOAT_EQ(Hud()->_minute->localRotation().eulerAngles().z,
                  Quaternion::Euler(0, 0, -S()->lastAngle()).eulerAngles().z);
  // 15.5 and 14.5 lie on either side of the limit of 15.
  BoatAt(15.5f);
  RunFrames(2);
  EXPECT_TRUE(Ping());
  BoatAt(14.5f);
  RunFrames(2);
  EXPECT_FALSE(Ping());
  EXPECT_FALSE(S()->_isNewMapUnlocked);
}

TEST_F(SupportTest, AMapChangeEndsThePing) {
  BoatAt(40.0f);
  MapData::UnlockMap();
  ASSERT_TRUE(Ping());
  Hud()->mapManager->ChangeLevel(1);
  // No frame has run yet, so the change itself must end the ping; the later check shows that it
  // stays off.
  EXPECT_FALSE(Ping());
  RunFrames(3);
  EXPECT_FALSE(Ping());
}

TEST_F(SupportTest, UnlockingTheLastMapShowsNoPing) {
  MapData::unlockedMapId = 3;
  Load(3);
  ASSERT_NE(S(), nullptr);
  // Far from the point, so nearness can't be the reason for the missing ping.
  BoatAt(40.0f);
  MapData::UnlockMap();
  RunFrames(2);
  EXPECT_FALSE(Ping());
  EXPECT_FALSE(S()->_isNewMapUnlocked);
}

TEST_F(SupportTest, TheTravelDiagnosticSumsTheReportedDistances) {
  auto* probe = engine::GameObject::Create("Probe")->AddComponent<TestTravel>();
  // Gives the probe a frame to start before distances are reported.
  RunFrames(1);
  PlayerMovement::OnTravel.Invoke(0.5f);
  PlayerMovement::OnTravel.Invoke(1.25f);
  EXPECT_FLOAT_EQ(probe->total, 1.75f);
  EXPECT_TRUE(Logged("1.750000"));
}

}  // namespace
}  // namespace game::test
