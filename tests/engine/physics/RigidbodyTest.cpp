/*
 * Checks how a Rigidbody moves: gravity, drag, force modes, frozen axes, kinematic driving,
 * teleports, sleep and refused settings. A test usually makes a box with a body, sets it in
 * motion, steps the world, and compares velocity and position with values worked out by hand. A
 * fixed step is 0.02 s, so 50 steps make one second. Many tests turn gravity off so that the
 * effect under test stands alone, and the fixture puts it back afterwards.
 */
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using RigidbodyMotion = PhysicsTest;

// The body has no constraints and feels gravity; tests that do not want that must say so.
Rigidbody* FreeBox(const std::string& name, const Vector3& at) {
  GameObject* go = GameObject::Create(name);
  go->transform()->set_position(at);
  go->AddComponent<BoxCollider>();
  return go->AddComponent<Rigidbody>();
}

TEST_F(RigidbodyMotion, FallsUnderDefaultGravityAndWritesBackToItsTransform) {
  EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
  Rigidbody* rb = FreeBox("Box", {0, 10, 0});
  Step(50);
  EXPECT_NEAR(rb->velocity().y, -9.81f, 0.01f);
  // The tolerance leaves room for stepping. If speed is updated before position, 50 steps fall
  // about 5.00 units where the exact formula gives 4.905.
  EXPECT_NEAR(rb->position().y, 10.0f - 0.5f * 9.81f, 0.15f);
  EXPECT_EQ(rb->transform()->position(), rb->position());
}

TEST_F(RigidbodyMotion, DragBringsABodyToRestAndItFallsAsleep) {
  Physics::set_gravity(Vector3::zero);
  Rigidbody* rb = FreeBox("Box", {0, 0, 0});
  rb->set_drag(1.0f);
  rb->set_velocity({3, 0, 0});
  Step();
  // v /= 1 + drag * dt each step.
  EXPECT_NEAR(rb->velocity().x, 3.0f / 1.02f, 1e-4f);
  // Starts at 1 to count the step already taken above.
  int steps = 1;
  for (; steps < 1000 && !rb->IsSleeping(); ++steps) Step();
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_LT(steps, 400);  // slows below ~0.1 units/s in about 3.5 s, then 2 s at rest
  // Exactly zero and not merely small: falling asleep clears what is left of the velocity.
  EXPECT_EQ(rb->velocity(), Vector3::zero);
  // The distance covered sums to v0 / drag, less the crawl cut short by sleep.
  EXPECT_NEAR(rb->transform()->position().x, 2.95f, 0.06f);
  Step(10);
  EXPECT_TRUE(rb->IsSleeping());
}

struct ForceCase {
  ForceMode mode;
  float expectedChange;  // of velocity.x for a push of 10 on mass 2, over one step
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

// The body already moves at 1 along x, so the test also shows that a push adds to the velocity and
// does not replace it.
TEST_P(ForceModes, ChangeTheVelocityOfAMassOfTwo) {
  Physics::set_gravity(Vector3::zero);
  Rigidbody* rb = FreeBox("Box", {0, 0, 0});
  rb->set_mass(2.0f);
  rb->set_angularDrag(0.0f);
  rb->set_velocity({1, 0, 0});
  rb->AddForce({10, 0, 0}, GetParam().mode);
  Step();
  EXPECT_NEAR(rb->velocity().x, 1.0f + GetParam().expectedChange, 1e-4f);
  EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
  // Forces do not carry over into the next step.
  Step();
  // Same value as before: a force that was still stored would add its change a second time.
  EXPECT_NEAR(rb->velocity().x, 1.0f + GetParam().expectedChange, 1e-4f);
}

// Force and Impulse are divided by the mass of 2, while Force and Acceleration are multiplied by
// the step of 0.02 s. The changes are therefore 0.1, 0.2, 5 and 10.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, 10.0f / 2.0f * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 10.0f * 0.02f},
                                           ForceCase{ForceMode::Impulse, 10.0f / 2.0f},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}));

struct ConstraintCase {
  RigidbodyConstraints constraints;
  // Indexed x, y, z, to match the vector components compared in the test.
  bool frozenPosition[3];
  bool frozenRotation[3];
};

class Constraints : public PhysicsTest, public ::testing::WithParamInterface<ConstraintCase> {};

// Each axis gets both a starting velocity and a push, so a free axis clearly moves and a frozen
// one has something to resist. With the default mass of 1 the impulse raises the speed to 6
// units/s. Gravity slows y over the ten steps but leaves it far above the 0.1 limit.
TEST_P(Constraints, HoldTheFrozenAxesAgainstVelocityAndForces) {
  const ConstraintCase& c = GetParam();
  Rigidbody* rb = FreeBox("Box", {1, 2, 3});
  rb->set_constraints(c.constraints);
  EXPECT_EQ(rb->constraints(), c.constraints);
  rb->set_velocity({1, 1, 1});
  rb->set_angularVelocity({1, 1, 1});
  rb->AddForce({5, 5, 5}, ForceMode::Impulse);
  rb->AddTorque({1, 1, 1}, ForceMode::VelocityChange);
  const Vector3 start = rb->position();
  Step(10);
  const Vector3 moved = rb->position() - start;
  const Vector3 w = rb->angularVelocity();
  for (int i = 0; i < 3; ++i) {
    // Frozen axes are compared exactly, so even a tiny drift fails.
    if (c.frozenPosition[i])
      EXPECT_EQ(moved[i], 0.0f) << "axis " << i;
    else
      EXPECT_GT(std::fabs(moved[i]), 0.1f) << "axis " << i;
    if (c.frozenRotation[i])
      EXPECT_EQ(w[i], 0.0f) << "axis " << i;
    else
      EXPECT_GT(std::fabs(w[i]), 0.5f) << "axis " << i;
  }
}

using RC = RigidbodyConstraints;
INSTANTIATE_TEST_SUITE_P(
    Axes, Constraints,
    ::testing::Values(
        ConstraintCase{RC::None, {false, false, false}, {false, false, false}},
        ConstraintCase{RC::FreezePositionX, {true, false, false}, {false, false, false}},
        ConstraintCase{RC::FreezePositionY | RC::FreezeRotationX | RC::FreezeRotationZ,
                       {false, true, false},
                       {true, false, true}},
        ConstraintCase{RC::FreezePosition, {true, true, true}, {false, false, false}},
        ConstraintCase{RC::FreezeRotation, {false, false, false}, {true, true, true}},
        ConstraintCase{RC::FreezeAll, {true, true, true}, {true, true, true}}));

// The torque acts about all three axes, but only the turn about y may come through, and that one
// leaves the up vector as it was.
TEST_F(RigidbodyMotion, FrozenRotationKeepsTheBodyUpright) {
  Physics::set_gravity(Vector3::zero);
  Rigidbody* rb = FreeBox("Box", {0, 0, 0});
  rb->set_constraints(RC::FreezePositionY | RC::FreezeRotationX | RC::FreezeRotationZ);
  rb->AddTorque({3, 3, 3}, ForceMode::Impulse);
  Step(20);
  const Vector3 up = rb->transform()->up();
  EXPECT_NEAR(up.y, 1.0f, 1e-4f);
  EXPECT_GT(Quaternion::Angle(rb->rotation(), Quaternion::identity), 5.0f);  // it turned about y
}

// A kinematic hull driven by MovePosition each fixed step.
struct Driver : Behaviour {
  // Must be set before the first step, since FixedUpdate uses it without a check.
  Rigidbody* body = nullptr;
  Vector3 velocity;
  // Lets the test work out the hull's travel from the moves really made.
  int moves = 0;
  void FixedUpdate() override {
    body->MovePosition(body->position() + velocity * Time::fixedDeltaTime());
    ++moves;
  }
};

TEST_F(RigidbodyMotion, AKinematicHullPushesADynamicBoxOutOfItsWay) {
  Physics::set_gravity(Vector3::zero);
  GameObject* hull = MakeBox("Hull", {0, 0, 0}, {2, 1, 4});
  // The hull now spans -2 to 2 along x. The box starts with its near side at 3.7, so at 0.16 per
  // move the bow meets it on about the eleventh.
  hull->transform()->set_rotation(Quaternion::Euler(0, 90, 0));  // 4 long along x
  auto* hullBody = hull->AddComponent<Rigidbody>();
  hullBody->set_isKinematic(true);
  auto* driver = hull->AddComponent<Driver>();
  driver->body = hullBody;
  driver->velocity = {8, 0, 0};

  // Set 0.3 off the hull's centre line, so the push is not straight through the middle and the box
  // may turn or slide aside.
  GameObject* box = MakeBox("Box", {4, 0, 0.3f}, {0.6f, 0.4f, 0.6f});
  auto* boxBody = box->AddComponent<Rigidbody>();
  boxBody->set_constraints(RC::FreezePositionY | RC::FreezeRotationX | RC::FreezeRotationZ);
  auto* log = box->AddComponent<ContactLog>();

  Step(50);
  // Written back after each move.
  EXPECT_NEAR(hull->transform()->position().x, 0.16f * static_cast<float>(driver->moves), 1e-3f);
  EXPECT_FALSE(log->Take().empty());
  // The box is off the hull's bow or side, never inside it.
  const Bounds hullBounds = hull->GetComponent<BoxCollider>()->bounds();
  const Bounds boxBounds = box->GetComponent<BoxCollider>()->bounds();
  // Made slightly smaller so that touching, or the small overlap of a contact, does not count as
  // being inside.
  Bounds shrunk = boxBounds;
  shrunk.Expand(-0.1f);
  EXPECT_FALSE(hullBounds.Intersects(shrunk));
  EXPECT_GT(box->transform()->position().x, 4.5f);
  EXPECT_NEAR(box->transform()->position().y, 0.0f, 1e-5f);
}

TEST_F(RigidbodyMotion, MovingTheTransformTeleportsADynamicBody) {
  Physics::set_gravity(Vector3::zero);
  Rigidbody* rb = FreeBox("Box", {0, 0, 0});
  rb->set_velocity({1, 0, 0});
  Step();
  rb->transform()->set_position({10, 0, 0});
  Step();
  // One step of 0.02 s at 1 unit/s beyond the new place. The step must start from the moved
  // transform, not write the old position over it.
  EXPECT_NEAR(rb->position().x, 10.02f, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);  // a teleport keeps the velocity
  // Unlike a move of the transform, this shows on both the body and its transform without a step.
  rb->set_position({-5, 0, 0});
  EXPECT_EQ(rb->transform()->position(), Vector3(-5, 0, 0));
  EXPECT_EQ(rb->position(), Vector3(-5, 0, 0));
}

TEST_F(RigidbodyMotion, KinematicBodiesIgnoreForcesAndGravity) {
  Rigidbody* rb = FreeBox("Box", {0, 0, 0});
  rb->set_isKinematic(true);
  // Must be dropped, not saved up. If it came through once the body turns dynamic, the box would
  // end near y = 20 and not at 0.2.
  rb->AddForce({0, 100, 0}, ForceMode::VelocityChange);
  Step(10);
  EXPECT_EQ(rb->position(), Vector3::zero);
  rb->set_isKinematic(false);
  rb->set_useGravity(false);
  rb->AddForce({0, 1, 0}, ForceMode::VelocityChange);
  Step(10);
  EXPECT_NEAR(rb->position().y, 0.2f, 1e-4f);
}

TEST_F(RigidbodyMotion, SleepAndWakeUp) {
  Rigidbody* rb = FreeBox("Box", {0, 10, 0});
  Step();
  rb->Sleep();
  const Vector3 at = rb->position();
  // Gravity is on and the box hangs in mid-air, so it holds its place only because it sleeps.
  Step(10);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_EQ(rb->position(), at);
  rb->WakeUp();
  Step(10);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_LT(rb->position().y, at.y);
  rb->Sleep();
  rb->set_velocity({1, 0, 0});  // setting a velocity wakes it
  EXPECT_FALSE(rb->IsSleeping());
}

// The cart has no collider of its own, so both its fall and its rest depend on the boxes of its
// children. The wheels' positions are world positions: 2.5 less half a height of 0.5 puts their
// bottoms at 2, and the cart has 2 units to fall.
TEST_F(RigidbodyMotion, ChildCollidersMakeOneBody) {
  MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* cart = GameObject::Create("Cart");
  cart->transform()->set_position({0, 3, 0});
  auto* rb = cart->AddComponent<Rigidbody>();
  MakeBox("WheelL", {-1, 2.5f, 0}, {0.5f, 1, 0.5f}, false, cart->transform());
  MakeBox("WheelR", {1, 2.5f, 0}, {0.5f, 1, 0.5f}, false, cart->transform());
  for (int i = 0; i < 400 && !rb->IsSleeping(); ++i) Step();
  EXPECT_TRUE(rb->IsSleeping());
  // It rests on its wheels: their bottoms, 1 below the origin, on the ground.
  EXPECT_NEAR(cart->transform()->position().y, 1.0f, 0.03f);
  // The child follows the body: its centre ends half its height above the ground.
  EXPECT_NEAR(cart->transform()->Find("WheelL")->position().y, 0.5f, 0.03f);
}

// Each bad value logs one error and leaves the old setting in place, here the defaults of 1 for
// mass and 0 for drag. For the depenetration velocity, zero is already refused.
TEST_F(RigidbodyMotion, BadSettingsAreRefused) {
  Rigidbody* rb = FreeBox("Box", {0, 0, 0});
  std::vector<std::string> errors;
  Connection c = Debug::OnMessage().Connect([&](const LogEntry& e) {
    if (e.type == LogType::Error) errors.push_back(e.message);
  });
  rb->set_mass(-1.0f);
  rb->set_drag(-0.5f);
  rb->set_maxDepenetrationVelocity(0.0f);
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_EQ(rb->mass(), 1.0f);
  EXPECT_EQ(rb->drag(), 0.0f);
}

}  // namespace
}  // namespace engine::test
