/*
 * Checks who hears a contact message and what the message says. The tests build small scenes with
 * the fixture, step the world, then read what ContactLog or CollisionKeeper components gathered
 * during those steps. Logs are compared as whole lists, so a message that is missing, doubled or
 * out of order fails the test. Taking a log also empties it, which lets a test look at one phase
 * of a scene at a time.
 */
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using MessageRouting = PhysicsTest;

// Keeps a copy of every Collision it is handed.
struct CollisionKeeper : Behaviour {
  std::vector<Collision> enters;
  void OnCollisionEnter(const Collision& c) override { enters.push_back(c); }
};

// The box sits on Hull while the body sits on its parent Boat, so both objects hear about Zone.
// Zone hears the name Hull, because ContactLog prints the object of the collider and not that of
// the body.
TEST_F(MessageRouting, ChildColliderReachesItsObjectAndItsBodysObjectOnceEach) {
  GameObject* boat = GameObject::Create("Boat");
  auto* body = AddPinnedBody(boat, true);
  auto* boatLog = boat->AddComponent<ContactLog>();
  GameObject* hull = MakeBox("Hull", {0, 0, 0}, {1, 1, 1}, false, boat->transform());
  auto* hullLog = hull->AddComponent<ContactLog>();
  auto* zoneLog = MakeBox("Zone", {0, 0, 0}, {3, 3, 3}, true)->AddComponent<ContactLog>();

  // Checked before the first step: a child collider is already tied to its parent's body by then.
  EXPECT_EQ(hull->GetComponent<BoxCollider>()->attachedRigidbody(), body);
  Step();
  EXPECT_EQ(boatLog->Take(), Log{"TriggerEnter(Zone)"});
  EXPECT_EQ(hullLog->Take(), Log{"TriggerEnter(Zone)"});
  EXPECT_EQ(zoneLog->Take(), Log{"TriggerEnter(Hull)"});
}

// Here the collider's object and the body's object are the same one, so the two routes of the test
// above meet. Each of the two logs must still get a message once, not twice.
TEST_F(MessageRouting, ColliderOnTheBodysOwnObjectHearsOncePerBehaviour) {
  GameObject* box = MakeBox("Box", {0, 0, 0});
  AddPinnedBody(box, true);
  auto* first = box->AddComponent<ContactLog>();
  auto* second = box->AddComponent<ContactLog>();
  MakeBox("Zone", {0, 0, 0}, {3, 3, 3}, true);
  Step(2);
  // The first step gives the Enter and the second the Stay. The parentheses around Log keep the
  // macro from splitting its argument at the comma inside the braces.
  EXPECT_EQ(first->Take(), (Log{"TriggerEnter(Zone)", "TriggerStay(Zone)"}));
  EXPECT_EQ(second->Take(), (Log{"TriggerEnter(Zone)", "TriggerStay(Zone)"}));
}

TEST_F(MessageRouting, DisabledBehavioursStillHear) {
  GameObject* box = MakeBox("Box", {0, 0, 0});
  AddPinnedBody(box, true);
  auto* log = box->AddComponent<ContactLog>();
  log->set_enabled(false);
  MakeBox("Zone", {0, 0, 0}, {3, 3, 3}, true);
  Step();
  EXPECT_EQ(log->Take(), Log{"TriggerEnter(Zone)"});
}

TEST_F(MessageRouting, CollisionDescribesTheOtherSideFromEachSide) {
  // Centred at -0.5 and 1 high, so its top face lies at y = 0, where the contact point is expected
  // below.
  GameObject* ground = MakeBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
  auto* groundSeen = ground->AddComponent<CollisionKeeper>();
  // A ball on a child object: the body's object is what a hit reports.
  GameObject* ball = GameObject::Create("Ball");
  ball->transform()->set_position({0, 2, 0});
  auto* ballBody = ball->AddComponent<Rigidbody>();
  GameObject* shell = GameObject::Create("Shell", ball->transform());
  auto* sphere = shell->AddComponent<SphereCollider>();
  auto* ballSeen = shell->AddComponent<CollisionKeeper>();

  // Stops at the first hit, so the size checks below also show that one impact gives one Enter.
  // The ball falls about 1.5 units, which takes some 28 steps of 0.02 s and ends near 5.4 units/s,
  // above the 4 asked for below.
  for (int i = 0; i < 100 && ballSeen->enters.empty(); ++i) Step();
  ASSERT_EQ(ballSeen->enters.size(), 1u);
  ASSERT_EQ(groundSeen->enters.size(), 1u);

  const Collision& fromBall = ballSeen->enters[0];
  EXPECT_EQ(fromBall.collider, ground->GetComponent<BoxCollider>());
  // The ground has no body, so the hit reports the collider's own object and transform instead.
  EXPECT_EQ(fromBall.rigidbody, nullptr);
  EXPECT_EQ(fromBall.gameObject, ground);
  EXPECT_EQ(fromBall.transform, ground->transform());
  EXPECT_GT(fromBall.relativeVelocity.y, 4.0f);  // the ground comes up at the falling ball
  ASSERT_GE(fromBall.contactCount(), 1);
  EXPECT_NEAR(fromBall.GetContact(0).normal.y, 1.0f, 1e-3f);  // towards the ball
  EXPECT_NEAR(fromBall.GetContact(0).point.y, 0.0f, 0.05f);
  EXPECT_EQ(fromBall.GetContact(0).thisCollider, sphere);
  EXPECT_EQ(fromBall.GetContact(0).otherCollider, ground->GetComponent<BoxCollider>());

  const Collision& fromGround = groundSeen->enters[0];
  // The collider is the sphere on Shell, but the object and transform are those of Ball, which
  // carries the body.
  EXPECT_EQ(fromGround.collider, sphere);
  EXPECT_EQ(fromGround.rigidbody, ballBody);
  EXPECT_EQ(fromGround.gameObject, ball);
  EXPECT_EQ(fromGround.transform, ball->transform());
  EXPECT_NEAR(fromGround.relativeVelocity.y, -fromBall.relativeVelocity.y, 1e-5f);
  ASSERT_GE(fromGround.contactCount(), 1);
  EXPECT_NEAR(fromGround.GetContact(0).normal.y, -1.0f, 1e-3f);
}

TEST_F(MessageRouting, ChildrenOfOneBodyKeepTheirOwnLayers) {
  Physics::set_gravity(Vector3::zero);
  Physics::IgnoreLayerCollision(9, 10);
  GameObject* boat = GameObject::Create("Boat");
  // Dynamic with its axes frozen, so the overlaps set up below cannot push the boat away.
  AddPinnedBody(boat, false);
  MakeBox("Hull", {0, 0, 0}, {1, 1, 1}, false, boat->transform())->set_layer(8);
  MakeBox("Push", {0, 0, 3}, {1, 1, 1}, false, boat->transform())->set_layer(9);
  GameObject* wall = MakeBox("Wall", {0, 0, 3}, {2, 2, 2});
  wall->set_layer(10);
  auto* log = wall->AddComponent<ContactLog>();
  Step(2);
  EXPECT_EQ(log->Take(), Log{});  // it overlaps only the child on the ignored layer
  // The wall now spans -1 to 1 along z. That covers Hull (-0.5 to 0.5) and leaves out Push, which
  // starts at 2.5.
  wall->transform()->set_position({0, 0, 0});
  Step();
  EXPECT_EQ(log->Take(), Log{"CollisionEnter(Hull)"});
}

TEST_F(MessageRouting, RestingContactKeepsStayingWhileTheBodySleeps) {
  MakeBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* box = MakeBox("Box", {0, 0.5f, 0});
  auto* body = box->AddComponent<Rigidbody>();
  auto* log = box->AddComponent<ContactLog>();
  for (int i = 0; i < 400 && !body->IsSleeping(); ++i) Step();
  ASSERT_TRUE(body->IsSleeping());
  // Drops the Enter and the Stays gathered while the box settled, so that the three steps below
  // account for the whole log.
  log->Take();
  Step(3);
  EXPECT_EQ(log->Take(),
            (Log{"CollisionStay(Ground)", "CollisionStay(Ground)", "CollisionStay(Ground)"}));
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace engine::test
