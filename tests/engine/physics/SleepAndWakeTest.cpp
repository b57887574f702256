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

// Bodies asked to join late wait out of the simulation, a step's worth joining at each
// step in the order they came, each where its transform is by then. A query takes them
// all in first, so it never misses one; a wake takes one in at once; one destroyed
// while it waits is simply gone.
TEST_F(Flat, BodiesJoiningLateComeInAStepsWorthAtATimeAndAQueryTakesThemAllIn) {
  constexpr int kCount = 300;  // more than one step takes in
  std::vector<Rigidbody*> late;
  for (int i = 0; i < kCount; ++i) {
    Rigidbody* rb = Piece("L" + std::to_string(i), {i * 2.0f, 0, 0});
    rb->Sleep();
    rb->JoinLate();
    late.push_back(rb);
  }
  Physics::SyncTransforms();
  EXPECT_EQ(Physics::bodiesWaitingToJoin(), static_cast<std::size_t>(kCount));

  // Woken or gone while waiting: out of the queue at once.
  late[290]->WakeUp();
  Object::DestroyImmediate(late[292]->gameObject());
  EXPECT_EQ(Physics::bodiesWaitingToJoin(), static_cast<std::size_t>(kCount - 2));
  late[299]->transform()->set_position({0, 0, 40});  // moved while it waits

  Step();
  const std::size_t left = Physics::bodiesWaitingToJoin();
  EXPECT_EQ(left, static_cast<std::size_t>(kCount - 2 - 256));
  EXPECT_FALSE(late[290]->IsSleeping());  // woken: in with the step, awake
  RaycastHit hit;
  // The first ones came in asleep, where they were put.
  EXPECT_TRUE(late[0]->IsSleeping());
  EXPECT_EQ(late[0]->position(), Vector3(0, 0, 0));
  // A query sees the moved one where its transform is now, and takes in the rest.
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 40), Vector3::down, hit, 10));
  EXPECT_EQ(hit.collider->gameObject(), late[299]->gameObject());
  EXPECT_EQ(Physics::bodiesWaitingToJoin(), 0u);
  EXPECT_TRUE(late[298]->IsSleeping());

  // In the simulation now: a thrown body meets the last one in and wakes it.
  Rigidbody* thrown = Piece("Thrown", {298 * 2.0f, 0, -3});
  thrown->set_velocity({0, 0, 6});
  Step(40);
  EXPECT_FALSE(late[298]->IsSleeping());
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
