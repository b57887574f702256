#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

class SleepAndWake : public PhysicsTest {
 protected:
  // Steps until the body sleeps; false if it is still awake after `limit` steps.
  static bool StepUntilAsleep(Rigidbody* rb, int limit = 600) {
    for (int i = 0; i < limit && !rb->IsSleeping(); ++i) Step();
    return rb->IsSleeping();
  }
};

struct Mover : Behaviour {
  Rigidbody* body = nullptr;
  Vector3 velocity;
  void FixedUpdate() override {
    body->MovePosition(body->position() + velocity * Time::fixedDeltaTime());
  }
};

class Flat : public SleepAndWake {
 protected:
  void SetUp() override {
    SleepAndWake::SetUp();
    Physics::set_gravity(Vector3::zero);
  }
  static Rigidbody* Piece(const std::string& name, const Vector3& at) {
    auto* rb = MakeBox(name, at, {0.6f, 0.4f, 0.6f})->AddComponent<Rigidbody>();
    rb->set_drag(0.5f);
    rb->set_angularDrag(0.5f);
    rb->set_constraints(RigidbodyConstraints::FreezePositionY |
                        RigidbodyConstraints::FreezeRotationX |
                        RigidbodyConstraints::FreezeRotationZ);
    return rb;
  }
};

TEST_F(Flat, AMovingBodyWakesTheSleepingBodyItHits) {
  Rigidbody* resting = Piece("Resting", {0, 0, 0});
  ASSERT_TRUE(StepUntilAsleep(resting));
  Rigidbody* thrown = Piece("Thrown", {-3, 0, 0});
  thrown->set_velocity({6, 0, 0});
  Step(40);
  EXPECT_FALSE(resting->IsSleeping());
  EXPECT_GT(resting->position().x, 0.2f);
  EXPECT_GT(resting->velocity().x, 0.0f);
}

TEST_F(Flat, AMovingKinematicWakesWhatItTouchesAndAParkedOneDoesNot) {
  Rigidbody* piece = Piece("Piece", {2, 0, 0});
  ASSERT_TRUE(StepUntilAsleep(piece));
  GameObject* hull = MakeBox("Hull", {0, 0, 0}, {2, 1, 2});
  auto* hullBody = hull->AddComponent<Rigidbody>();
  hullBody->set_isKinematic(true);
  auto* mover = hull->AddComponent<Mover>();
  mover->body = hullBody;
  mover->velocity = {4, 0, 0};
  Step(25);
  EXPECT_FALSE(piece->IsSleeping());
  EXPECT_GT(piece->position().x, 2.5f);

  // Parked against the piece, the hull no longer keeps it awake.
  mover->velocity = Vector3::zero;
  EXPECT_TRUE(StepUntilAsleep(piece, 800));
}

TEST_F(Flat, RestingBodiesSleepAndStayWhereTheyAre) {
  std::vector<Rigidbody*> pieces;
  for (int i = 0; i < 20; ++i) pieces.push_back(Piece("P" + std::to_string(i), {i * 2.0f, 0, 0}));
  Step(130);  // 2 s at rest, and a little
  for (Rigidbody* rb : pieces) {
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(rb->velocity(), Vector3::zero);
  }
  EXPECT_EQ(pieces[7]->transform()->position(), Vector3(14, 0, 0));
}

TEST_F(Flat, MaxDepenetrationVelocityCapsThePushOutOfAnOverlap) {
  auto separationAfterOneStep = [](float cap) {
    World::Get().Reset(true);
    Rigidbody* a = Piece("A", {0, 0, 0});
    Rigidbody* b = Piece("B", {0.35f, 0, 0});  // 0.25 deep along x, less than in y
    if (cap > 0) {
      a->set_maxDepenetrationVelocity(cap);
      b->set_maxDepenetrationVelocity(cap);
    }
    Step();
    return b->position().x - a->position().x - 0.35f;
  };
  const float free = separationAfterOneStep(0);
  const float capped = separationAfterOneStep(0.25f);
  EXPECT_GT(free, 0.03f);
  EXPECT_GT(capped, 0.0f);
  EXPECT_LE(capped, 2 * 0.25f * 0.02f + 1e-4f);  // each body at most 0.25 units/s
}

}  // namespace
}  // namespace engine::test
