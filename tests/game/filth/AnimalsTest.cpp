/*
 * Plays groups of animals at 60 frames a second and checks from outside how they move: position,
 * animator state, and the counters and events they expose. Show seeds the random generator, builds
 * an area's group and activates it. A test then finds its animal, steps the frames, compares each
 * with the one before, and turns frame counts into seconds through kDt. Most timing tolerances are
 * therefore a few frames wide.
 */
#include <cmath>

#include "../GameFixture.h"
#include "content/Animals.h"
#include "engine/core/Random.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "game/map/Animals.h"

namespace game::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// One area's animal group, shown at once, as the clearing shows it.
struct AnimalsTest : GameTest {
  GameObject* group = nullptr;
  void Show(int areaIndex, Vector3 centre = {}) {
    // Seeding comes before the build, so each run draws the same random numbers and the tests that
    // count random outcomes are repeatable.
    engine::Random::InitState(7);
    group = content::BuildCritters(areaIndex, nullptr, centre);
    group->SetActive(true);
  }
  template <typename T>
  T* Find() const {
    return group->GetComponentInChildren<T>();
  }
  // Height is ignored, so bobbing up and down does not count as travel.
  static float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

TEST_F(AnimalsTest, ADolphinCrossesInFiveSecondsFromARandomSideToTheOther) {
  Show(1);  // a dolphin and a turtle
  auto* dolphin = Find<Dolphin>();
  ASSERT_NE(dolphin, nullptr);
  const Vector3 right = dolphin->transform()->right();
  int fromRight = 0, fromLeft = 0, last = dolphin->crossings();
  int framesSince = 0;
  // Sixteen crossings of 300 frames make 4800; the 5 spare frames absorb rounding, and a
  // seventeenth crossing would need about 300 more.
  for (int frame = 0; frame < 60 * 5 * 16 + 5; ++frame) {
    RunFrames(1);
    ++framesSince;
    if (dolphin->crossings() == last) continue;
    // A new crossing: the last one took five seconds and ended at the far side.
    EXPECT_NEAR(static_cast<float>(framesSince) * kDt, 5.0f, 1.5f * kDt);
    framesSince = 0;
    last = dolphin->crossings();
    const Vector3 p = dolphin->transform()->localPosition();
    const float ex = dolphin->fromRight() ? 25.8f : -25.23f;
    const float ez = dolphin->fromRight() ? -0.9f : -0.8f;
    // Its start lies along its own right from the side's fixed end, up to 5 m.
    const float s = (p.x - ex) * right.x + (p.z - ez) * right.z;
    EXPECT_LE(std::fabs(s), 5.0f + 1e-3f);
    // Since s is derived from the position itself, these three checks are what prove the start
    // lies on the line. With right at (1, 0, 0) and p.x at ex + 3, s is 3 and p.z must equal ez.
    EXPECT_NEAR(p.x, ex + s * right.x, 1e-3f);
    EXPECT_NEAR(p.z, ez + s * right.z, 1e-3f);
    EXPECT_NEAR(p.y, -2.85f + s * right.y, 1e-3f);
    const float yaw = dolphin->transform()->GetChild(0)->localRotation().eulerAngles().y;
    // Adding 360 before the remainder brings a yaw of -180 to 180, so either form of the same
    // heading passes.
    EXPECT_NEAR(std::fmod(yaw + 360.0f, 360.0f), dolphin->fromRight() ? 180.0f : 0.0f, 0.5f)
        << "faces the way it swims";
    (dolphin->fromRight() ? fromRight : fromLeft)++;
  }
  EXPECT_EQ(fromRight + fromLeft, 16);
  EXPECT_GT(fromRight, 2);
  EXPECT_GT(fromLeft, 2);
}

TEST_F(AnimalsTest, APenguinGetsStopAndStartAtEveryArrivalAndNeverRests) {
  Show(2);  // a penguin and two crabs
  auto* penguin = Find<Penguin>();
  ASSERT_NE(penguin, nullptr);
  auto* animator = penguin->GetComponentInChildren<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  const float walk = penguin->moveTimer;
  std::vector<float> arrivals;
  int stops = 0, starts = 0, still = 0;
  // Read before the first frame runs, so the first change out of this state is counted as a start.
  std::string state = animator->currentState();
  Vector3 was = penguin->transform()->position();
  int waypoint = penguin->waypoint();
  // Four full walks and half a second more: the fourth arrival is certain to fall inside, and the
  // fifth walk has begun, which is why five starts go with four stops.
  for (int frame = 1; frame <= static_cast<int>((walk * 4 + 0.5f) / kDt); ++frame) {
    RunFrames(1);
    const std::string now = animator->currentState();
    if (now != state) (now == "Idle" ? stops : starts)++;
    state = now;
    if (penguin->waypoint() != waypoint) {
      arrivals.push_back(static_cast<float>(frame) * kDt);
      waypoint = penguin->waypoint();
    }
    if (Flat(penguin->transform()->position(), was) < 1e-5f) ++still;
    was = penguin->transform()->position();
  }
  ASSERT_EQ(arrivals.size(), 4u);
  EXPECT_NEAR(arrivals[0], walk, 2 * kDt);
  for (std::size_t k = 1; k < arrivals.size(); ++k)
    EXPECT_NEAR(arrivals[k] - arrivals[k - 1], walk, 2 * kDt) << "no rest between walks";
  EXPECT_EQ(stops, 4) << "\"Stop\" at each arrival";
  EXPECT_EQ(starts, 5) << "\"Start\" as it sets off, the first time too";
  EXPECT_LE(still, 4) << "at most a frame's pause per arrival";
}

TEST_F(AnimalsTest, ASealRestsAtEachWaypointAndClapsAsItArrives) {
  Show(0);  // two crabs and a seal
  auto* seal = Find<Seal>();
  ASSERT_NE(seal, nullptr);
  auto* animator = seal->GetComponentInChildren<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  std::vector<std::pair<float, float>> rests;  // start and end of each stay
  int claps = 0;
  bool resting = false, clapping = false;
  float since = 0;
  Vector3 was = seal->transform()->position();
  const float cycle = seal->moveTimer + seal->waitTimerOnSpot;
  // Three full cycles, a fourth walk and half a second. With a 2 s walk and a 3 s rest that is
  // 17.5 s, ending just inside the fourth rest.
  const int frames = static_cast<int>((cycle * 3 + seal->moveTimer + 0.5f) / kDt);
  for (int frame = 1; frame <= frames; ++frame) {
    RunFrames(1);
    const float t = static_cast<float>(frame) * kDt;
    const bool still = Flat(seal->transform()->position(), was) < 1e-5f;
    was = seal->transform()->position();
    if (still && !resting) since = t;
    // A rest is stored only when the seal moves again, so one still running at the end is missing
    // from the list.
    if (!still && resting) rests.push_back({since, t});
    resting = still;
    const bool clap = animator->currentState() == "Clap";
    if (clap && !clapping) ++claps;
    clapping = clap;
  }
  ASSERT_GE(rests.size(), 3u);
  EXPECT_NEAR(rests[0].first, seal->moveTimer, 2 * kDt) << "it sets off at once";
  for (const auto& [from, to] : rests)
    EXPECT_NEAR(to - from, seal->waitTimerOnSpot, 3 * kDt) << "a rest from " << from;
  // The unfinished rest has had its clap already, so it is added to the stored ones.
  EXPECT_EQ(claps, static_cast<int>(rests.size()) + (resting ? 1 : 0));
}

TEST_F(AnimalsTest, AnAnimalCountsAsSpottedOnceAndOnlyWhenInView) {
  int spotted = 0;
  Connection c = Critter::OnSeenAnimal.Connect([&] { ++spotted; });
  GameObject* cam = GameObject::Create("Main Camera");
  cam->set_tag("MainCamera");
  // From 30 up and tilted 50 degrees down, the middle of the view meets the ground about 25.2
  // ahead, close to the origin where the near group stands.
  cam->transform()->SetPositionAndRotation({0, 30, -25}, Quaternion::Euler(50, 0, 0));
  cam->AddComponent<engine::Camera>();
  Show(1, {400, 0, 0});  // the dolphin and the turtle, out of sight
  // The next Show overwrites group, so the far one needs its own pointer.
  GameObject* far = group;
  Show(0);  // two crabs and a seal, under the camera
  RunFrames(10);
  EXPECT_EQ(spotted, 3);
  for (Animal* a : far->GetComponentsInChildren<Animal>()) {
    ASSERT_NE(a->critter(), nullptr);
    EXPECT_FALSE(a->critter()->isSeen());
  }

  // Looking away and back again spots nothing new.
  cam->transform()->set_position({0, 30, 1000});
  RunFrames(5);
  cam->transform()->set_position({0, 30, -25});
  RunFrames(5);
  EXPECT_EQ(spotted, 3);

  // Over the far group, its two come into view, once each.
  cam->transform()->set_position({400, 30, -25});
  RunFrames(30);
  EXPECT_EQ(spotted, 5);
  // Ten seconds is about two dolphin crossings, so animals that keep moving before the camera must
  // not be counted again.
  RunFrames(600);
  EXPECT_EQ(spotted, 5);
}

TEST_F(AnimalsTest, ACrabWalksSidewaysBackAndForthAndTheTurtleKeepsToItsLoop) {
  Show(0);
  auto* crab = Find<Crab>();
  ASSERT_NE(crab, nullptr);
  const Vector3 home = crab->transform()->position();
  const Vector3 left = home - crab->transform()->right() * 2.5f;
  // Three seconds takes the crab to the left end and three more bring it home, so both samples
  // fall where it turns.
  RunFrames(180);
  EXPECT_LT((crab->transform()->position() - left).magnitude(), 0.01f);
  RunFrames(180);
  EXPECT_LT((crab->transform()->position() - home).magnitude(), 0.01f);

  Show(1, {50, 0, 0});
  auto* turtle = Find<Turtle>();
  ASSERT_NE(turtle, nullptr);
  // The loop's middle lies 1 off the group's centre on both ground axes, here at (49, 0.03, -1).
  const Vector3 centre = Vector3(50, 0.03f, 0) - Vector3(1, 0, 1);
  float farthest = 0;
  Vector3 was = turtle->transform()->position();
  float travelled = 0;
  for (int f = 0; f < 600; ++f) {
    RunFrames(1);
    const Vector3 p = turtle->transform()->position();
    // Summed step by step, because on a closed loop the distance from start to end could be near
    // zero.
    travelled += (p - was).magnitude();
    was = p;
    farthest = std::max(farthest, Flat(p, centre));
    EXPECT_NEAR(p.y, centre.y, 1e-3f);
  }
  EXPECT_GT(travelled, 0.5f) << "it swims";
  EXPECT_LT(farthest, 5.0f * 1.5f) << "Bezier controls may bulge a little past the points";
}

}  // namespace
}  // namespace game::test
