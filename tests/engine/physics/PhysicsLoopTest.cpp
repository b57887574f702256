/*
 * Checks when physics steps and who may step it. Installed, it runs with the world's ticks;
 * uninstalled, it moves only through Physics::Simulate.
 */
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using PhysicsLoop = PhysicsTest;

Rigidbody* Faller() {
  GameObject* go = GameObject::Create("Faller");
  go->transform()->set_position({0, 10, 0});
  go->AddComponent<SphereCollider>();
  return go->AddComponent<Rigidbody>();
}

// A reset takes the hook away, and making the ball's components brings it back without another
// Install.
TEST_F(PhysicsLoop, TheHookComesBackAfterAWorldResetWithTheFirstComponent) {
  Physics::Install();
  World::Get().Reset(true);
  EXPECT_FALSE(Physics::IsInstalled());
  Rigidbody* rb = Faller();
  EXPECT_TRUE(Physics::IsInstalled());
  Step(10);
  EXPECT_LT(rb->position().y, 10.0f);
}

TEST_F(PhysicsLoop, UninstalledItStepsOnlyWhenAsked) {
  Physics::Uninstall();
  Rigidbody* rb = Faller();
  EXPECT_FALSE(Physics::IsInstalled());
  Step(10);
  EXPECT_EQ(rb->position().y, 10.0f);
  Physics::Simulate(0.02f);
  // Only the Simulate call counts: the ten ticks before it added no speed. The tick after Install
  // brings the total to two steps, 0.04 s.
  EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-5f);
  Physics::Install();
  Step(1);
  EXPECT_NEAR(rb->velocity().y, -9.81f * 0.04f, 1e-5f);
}

TEST_F(PhysicsLoop, SimulateFromInsideAMessageIsRefused) {
  Physics::set_gravity(Vector3::zero);
  GameObject* box = MakeBox("Box", {0, 0, 0});
  AddPinnedBody(box, true);
  auto* log = box->AddComponent<ContactLog>();
  MakeBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
  // Runs while the step is still handing out messages. The nested call must log one error and
  // deliver nothing more.
  log->onMessage = [](const std::string&, Collider*) { Physics::Simulate(0.02f); };
  int errors = 0;
  Connection c = Debug::OnMessage().Connect([&](const LogEntry& e) {
    if (e.type == LogType::Error) ++errors;
  });
  Step();
  EXPECT_EQ(log->Take(), Log{"TriggerEnter(Zone)"});
  EXPECT_EQ(errors, 1);
}

TEST_F(PhysicsLoop, ChangingTheFixedStepKeepsDragPerStep) {
  Physics::set_gravity(Vector3::zero);
  Rigidbody* rb = Faller();
  rb->set_drag(2.0f);
  rb->set_velocity({1, 0, 0});
  Physics::Uninstall();
  Physics::Simulate(0.05f);
  // One step of 0.05 s divides by 1 + 2 * 0.05 = 1.1; a step of 0.02 s would divide by 1.04.
  EXPECT_NEAR(rb->velocity().x, 1.0f / 1.1f, 1e-4f);
}

}  // namespace
}  // namespace engine::test
