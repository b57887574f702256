/*
 * Checks the transform shortcuts: moves, scales, jumps, rotations, punches, shakes and paths,
 * along with the BezierPath class. The fixture gives each test a fresh object "mover" with its
 * transform in t. Tests start a tween, advance part of the way, compare the pose with a worked
 * value, and then run to the end. Midway poses are compared with a tolerance because rounding adds
 * up, while many end poses are compared exactly, since a finished tween must land on its target or
 * return to its start without drift.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/BezierPath.h"
#include "engine/tween/TransformTweens.h"

namespace engine::test {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class TransformTweenTest : public TweenTest {
 protected:
  void SetUp() override {
    // The base resets the world, so it has to run before the object is made.
    TweenTest::SetUp();
    t = GameObject::Create("mover")->transform();
  }
  Transform* t = nullptr;
};

TEST_F(TransformTweenTest, MovesInWorldAndLocalSpaceAndPerAxis) {
  Transform* parent = GameObject::Create("parent")->transform();
  parent->set_position({10, 0, 0});
  // With false the child keeps its local pose, so t now stands at x = 10 in the world. That is why
  // the world move is at 5 halfway and ends at local x = -10.
  t->SetParent(parent, false);
  Transform* other = GameObject::Create("other")->transform();
  other->set_position({0, 0, 7});

  DOMove(t, {0, 0, 0}, 1.0f).SetEase(Ease::Linear);
  Transform* local = GameObject::Create("local", parent)->transform();
  DOLocalMove(local, {0, 2, 0}, 1.0f);
  DOMoveX(other, 2.0f, 1.0f);  // two tweens on different axes of one transform
  DOMoveY(other, 3.0f, 0.5f);
  Advance(0.5f);
  ExpectNear(t->position(), {5, 0, 0});
  ExpectNear(local->position(), {10, 1.5f, 0});  // OutQuad
  Advance(0.5f);
  ExpectNear(t->position(), {0, 0, 0});
  ExpectNear(t->localPosition(), {-10, 0, 0});
  EXPECT_EQ(local->localPosition(), Vector3(0, 2, 0));
  // Each axis tween writes its own component only, so x and y do not overwrite each other and z
  // keeps its 7.
  EXPECT_EQ(other->position(), Vector3(2, 3, 7));
}

TEST_F(TransformTweenTest, ScaleUniformAndPerAxis) {
  DOScale(t, 3.0f, 1.0f).SetEase(Ease::Linear);
  DOScaleZ(GameObject::Create("b")->transform(), 5.0f, 1.0f);
  Advance(0.5f);
  EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
  Advance(0.5f);
  EXPECT_EQ(t->localScale(), Vector3(3, 3, 3));
}

TEST_F(TransformTweenTest, FromJumpsThereAndComesBack) {
  t->set_position({1, 2, 3});
  DOMove(t, {0, 5, 0}, 1.0f).From();
  // From takes effect at the call, before a frame has run; the old position becomes the end.
  EXPECT_EQ(t->position(), Vector3(0, 5, 0));
  Advance(1.0f);
  EXPECT_EQ(t->position(), Vector3(1, 2, 3));
}

TEST_F(TransformTweenTest, JumpIsAParabolaAboveTheEasedLine) {
  struct Case {
    int jumps;
    Ease ease;
    Vector3 end;
    float at;
    Vector3 expected;
  };
  // Each hop adds 4 * power * u * (1 - u) to the eased line, where u is the fraction of that hop
  // and the power is 2 here. In the sloping row the line is at y = 1 halfway and the hop adds 2,
  // which gives 3. With two jumps, time 0.25 is u = 0.5 of the first hop.
  const Case cases[] = {
      {1, Ease::Linear, {4, 0, 0}, 0.5f, {2, 2, 0}},      // the top of the only jump
      {1, Ease::Linear, {4, 0, 0}, 0.25f, {1, 1.5f, 0}},  // 2 * 4 * 0.25 * 0.75
      {1, Ease::OutQuad, {4, 0, 0}, 0.5f, {3, 2, 0}},     // the line eases, the hop does not
      {1, Ease::Linear, {4, 2, 0}, 0.5f, {2, 3, 0}},      // above a sloping line
      {2, Ease::Linear, {4, 0, 0}, 0.25f, {1, 2, 0}},     // top of the first of two
      {2, Ease::Linear, {4, 0, 0}, 0.5f, {2, 0, 0}},      // landing between them
  };
  for (const Case& c : cases) {
    // Clears the tweens and objects of the previous case, so each case makes its own transform.
    World::Get().Reset(true);
    Transform* tr = GameObject::Create("j")->transform();
    Tween jump = DOJump(tr, c.end, 2.0f, c.jumps, 1.0f).SetEase(c.ease);
    Advance(c.at);
    ExpectNear(tr->position(), c.expected);
    Advance(1.0f - c.at);
    EXPECT_EQ(tr->position(), c.end);
    EXPECT_FALSE(jump.IsActive());
  }
}

TEST_F(TransformTweenTest, RotateModes) {
  // Fast takes the short way: 270 on y is -90.
  DORotate(t, {0, 270, 0}, 1.0f).SetEase(Ease::Linear);
  // Halfway along the short way is -45; the long way would be at 135.
  Advance(0.5f);
  EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::Euler(0, -45, 0)), 0.01f);
  Advance(0.5f);
  EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::Euler(0, 270, 0)), 0.01f);

  // LocalAxisAdd turns about the object's own (pitched) up axis.
  Transform* pitched = GameObject::Create("pitched")->transform();
  Quaternion start = Quaternion::Euler(90, 0, 0);
  pitched->set_rotation(start);
  DORotate(pitched, {0, 90, 0}, 0.5f, RotateMode::LocalAxisAdd);
  Advance(0.5f);
  // Multiplying on the right turns about the object's own axes; on the left it would turn about
  // the world's.
  EXPECT_LT(Quaternion::Angle(pitched->rotation(), start * Quaternion::AngleAxis(90, Vector3::up)),
            0.01f);
}

TEST_F(TransformTweenTest, FastBeyond360SpinsTheWholeWay) {
  DOLocalRotate(t, {0, 720, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  float turned = 0.0f;
  Vector3 previous = t->forward();
  for (int frame = 1; frame <= 8; ++frame) {
    RunFrames(1);
    // SignedAngle cannot tell turns of more than 180 degrees apart, so the spin is summed frame by
    // frame. 720 degrees over 8 frames is 90 each, well inside that range. Comparing only the
    // first and last rotation would show no turn at all.
    turned += Vector3::SignedAngle(previous, t->forward(), Vector3::up);
    previous = t->forward();
    if (frame == 1) {
      EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
    }
  }
  EXPECT_NEAR(turned, 720.0f, 0.05f);
}

TEST_F(TransformTweenTest, LookAtEndsFacingThePoint) {
  t->set_position({1, 0, 0});
  DOLookAt(t, {1, 0, -5}, 0.5f);
  Advance(0.5f);
  // The point has the same x and y as the object and a smaller z, so facing it means looking
  // straight back.
  ExpectNear(t->forward(), Vector3::back);
}

TEST_F(TransformTweenTest, PunchSwingsAndReturnsExactly) {
  t->set_localPosition({1, 1, 1});
  // Four half-swings of a quarter second: out, back (half as far: elasticity), ...
  DOPunchPosition(t, {0, 2, 0}, 1.0f, 4, 0.5f).SetEase(Ease::Linear);
  // The middle of the first half-swing, where the full punch of 2 is added to the start: y = 3.
  Advance(0.125f);
  ExpectNear(t->localPosition(), {1, 3, 1});
  Advance(0.25f);
  // At 0.375 s the second half-swing is at its middle. It goes the other way with three quarters
  // of the strength, halved by the elasticity: 1 - 0.75 = 0.25.
  ExpectNear(t->localPosition(), {1, 1 - 2 * 0.75f * 0.5f, 1});
  Advance(0.625f);
  EXPECT_EQ(t->localPosition(), Vector3(1, 1, 1));

  Transform* r = GameObject::Create("r")->transform();
  Quaternion start = Quaternion::Euler(10, 20, 30);
  r->set_localRotation(start);
  r->set_localScale({2, 2, 2});
  DOPunchRotation(r, {0, 0, 45}, 0.5f);
  DOPunchScale(r, {1, 1, 1}, 0.5f);
  Advance(0.25f);
  // Without this check, a punch that did nothing would pass the exact comparisons with the start
  // below.
  EXPECT_GT(Quaternion::Angle(r->localRotation(), start), 1.0f);
  Advance(0.25f);
  EXPECT_EQ(r->localRotation(), start);
  EXPECT_EQ(r->localScale(), Vector3(2, 2, 2));
}

// Offsets from the start seen at every frame of a shake.
std::vector<Vector3> ShakeSamples(Transform* tr, uint32_t seed) {
  // Seeding comes before the tween is made, so whatever it draws from Random repeats for the same
  // seed.
  Random::InitState(seed);
  const Vector3 start = tr->localPosition();
  DOShakePosition(tr, 1.0f, Vector3(1.0f, 0.5f, 0.0f));
  std::vector<Vector3> out;
  // 64 frames of 1/64 s make up exactly the one second of the shake, so the last sample is taken
  // when it has ended.
  for (int i = 0; i < 64; ++i) {
    World::Get().Tick(1.0f / 64.0f);
    out.push_back(tr->localPosition() - start);
  }
  return out;
}

TEST_F(TransformTweenTest, ShakeStaysWithinStrengthAndEndsAtTheStart) {
  t->set_localPosition({5, 0, 0});
  std::vector<Vector3> a = ShakeSamples(t, 7);
  float biggest = 0.0f;
  for (const Vector3& o : a) {
    EXPECT_LE(std::abs(o.x), 1.0f + 1e-5f);
    EXPECT_LE(std::abs(o.y), 0.5f + 1e-5f);
    // The strength on z is 0, so that axis must not move at all, not even by rounding.
    EXPECT_EQ(o.z, 0.0f);
    biggest = std::max(biggest, o.magnitude());
  }
  // Guards against a shake that hardly moves, which would satisfy all the upper limits.
  EXPECT_GT(biggest, 0.3f);
  EXPECT_EQ(t->localPosition(), Vector3(5, 0, 0));
  // The offsets match exactly because the first shake put t back on its precise start, so the same
  // sums are rounded the same way.
  EXPECT_EQ(ShakeSamples(t, 7), a);  // the engine's seeded Random drives it

  Transform* r = GameObject::Create("r")->transform();
  Quaternion start = Quaternion::Euler(0, 30, 0);
  r->set_localRotation(start);
  DOShakeRotation(r, 0.5f, 20.0f);
  Advance(0.5f);
  EXPECT_EQ(r->localRotation(), start);
}

// Points come in threes: the waypoint first, then the control point for leaving the previous
// waypoint, then the one for arriving. The first three therefore run from the start to (3, 0, 0)
// by way of x = 1 and x = 2.
const std::vector<Vector3> kPath = {
    {3, 0, 0}, {1, 0, 0}, {2, 0, 0},  // a straight first segment
    {3, 3, 0}, {5, 0, 0}, {5, 3, 0},  // then a curve up
};

TEST(BezierPathTest, PassesThroughItsWaypointsAtEvenSpeed) {
  BezierPath path;
  ASSERT_TRUE(path.Build({0, 0, 0}, kPath, 20));
  ASSERT_EQ(path.segmentCount(), 2);
  for (int i = 0; i <= path.segmentCount(); ++i)
    ExpectNear(path.PointAtDistance(path.DistanceAtWaypoint(i)), path.waypoint(i));
  EXPECT_EQ(path.waypoint(2), Vector3(3, 3, 0));
  EXPECT_NEAR(path.DistanceAtWaypoint(1), 3.0f, 1e-4f);
  // Equal distances along the path are (nearly) equal chords, on the curve as well.
  const int steps = 50;
  // Equal steps in distance, not in curve parameter, are what give a tween even speed. A chord may
  // differ from its step by 3 %, as it cuts the corner on the bend.
  const float step = path.length() / steps;
  for (int i = 0; i < steps; ++i) {
    float chord =
        Vector3::Distance(path.PointAtDistance(i * step), path.PointAtDistance((i + 1) * step));
    EXPECT_NEAR(chord, step, step * 0.03f) << i;
  }
  // Four points are not a whole number of threes, so the build fails.
  EXPECT_FALSE(path.Build({0, 0, 0}, std::vector<Vector3>(4), 10));
  EXPECT_FALSE(path.Build({0, 0, 0}, kPath, 0));
}

TEST_F(TransformTweenTest, PathTweenGoesThroughWaypointsAndFacesAhead) {
  DOPath(t, kPath, 2.0f, {.orientToPath = true}).SetEase(Ease::Linear);
  BezierPath reference;
  reference.Build({0, 0, 0}, kPath, 10);
  const float dt = 1.0f / 64.0f;
  // How far the object travels in one frame at even speed. A frame seldom lands right on a
  // waypoint, so passing within one step counts as going through it.
  const float stepLength = reference.length() / 2.0f * dt;
  float nearest = 1e9f;
  for (int i = 0; i < 64; ++i) {
    World::Get().Tick(dt);
    nearest = std::min(nearest, Vector3::Distance(t->position(), reference.waypoint(1)));
    // After 21 of 128 frames the object is still on the first segment. The curve cannot be longer
    // than its control lines, 2 + 3 + 2 = 7, so the path is at most 10 long and 21/128 of that is
    // about 1.6, short of the 3 units of straight.
    if (i == 20) ExpectNear(t->forward(), Vector3::right, 1e-3f);  // on the straight part
  }
  EXPECT_LE(nearest, stepLength);
  Advance(1.0f);
  EXPECT_EQ(t->position(), Vector3(3, 3, 0));
  ExpectNear(t->forward(), Vector3::left, 0.05f);  // arriving from its last control point

  // A single point is refused: the handle is dead from the start and one problem is logged.
  EXPECT_FALSE(DOPath(t, {{1, 1, 1}}, 1.0f).IsActive());
  EXPECT_EQ(problems.size(), 1u);
}

TEST_F(TransformTweenTest, NullTransformIsAnError) {
  EXPECT_FALSE(DOMove(nullptr, {1, 1, 1}, 1.0f).IsActive());
  EXPECT_EQ(problems.size(), 1u);
}

TEST_F(TransformTweenTest, DOKillStopsTheTransformsTweens) {
  DOMove(t, {1, 0, 0}, 1.0f);
  DOScale(t, 2.0f, 1.0f);
  EXPECT_EQ(DOKill(t), 2);
  Advance(1.0f);
  // t had made no step before the kill, so it must still be at the origin a second later.
  EXPECT_EQ(t->position(), Vector3(0, 0, 0));

  // Bound to another object, it still drives the transform but is killed through it.
  GameObject* owner = GameObject::Create("owner");
  Tween moved = DOMove(t, {1, 0, 0}, 1.0f).SetTarget(owner);
  EXPECT_EQ(DOKill(t), 0);
  Advance(0.5f);
  // Shows that the failed DOKill(t) left the tween running, and that changing the target did not
  // change what it moves.
  EXPECT_GT(t->position().x, 0.0f);
  EXPECT_EQ(DOKill(owner), 1);
  EXPECT_FALSE(moved.IsActive());
}

}  // namespace
}  // namespace engine::test
