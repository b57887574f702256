#include <map>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

constexpr int kTrash = 8;

// Counts what enters the scoop ahead of the hull.
struct Scoop : Behaviour {
  std::map<std::string, int> enters;
  int trashTouches = 0;
  void OnTriggerEnter(Collider* other) override { ++enters[other->gameObject()->name()]; }
};

struct Piece : Behaviour {
  int trashContacts = 0;
  void OnCollisionEnter(const Collision& c) override {
    if (c.gameObject->layer() == kTrash) ++trashContacts;
  }
  void OnTriggerEnter(Collider* other) override {
    if (other->gameObject()->layer() == kTrash) ++trashContacts;
  }
};

struct Sail : Behaviour {
  Rigidbody* body = nullptr;
  float speed = 8.0f;
  void FixedUpdate() override {
    body->MovePosition(body->position() + Vector3(speed * Time::fixedDeltaTime(), 0, 0));
  }
};

// A hull with a trigger ahead of its bow sweeps a lane of pieces that ignore each
// other: each piece enters the scoop once, pieces never report each other, and all
// of them rest and sleep once the hull stops.
TEST_F(PhysicsTest, AHullSweepsALaneOfSelfIgnoringPieces) {
  Physics::set_gravity(Vector3::zero);
  Physics::IgnoreLayerCollision(kTrash, kTrash);
  std::vector<Rigidbody*> pieces;
  std::vector<Piece*> logs;
  for (int i = 0; i < 24; ++i) {
    GameObject* go = MakeBox("Piece" + std::to_string(i),
                             {4.0f + i * 0.5f, 0, (i % 3) * 0.3f - 0.3f}, {0.6f, 0.4f, 0.6f});
    go->set_layer(kTrash);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->set_drag(0.5f);
    rb->set_angularDrag(0.5f);
    rb->set_constraints(RigidbodyConstraints::FreezePositionY |
                        RigidbodyConstraints::FreezeRotationX |
                        RigidbodyConstraints::FreezeRotationZ);
    pieces.push_back(rb);
    logs.push_back(go->AddComponent<Piece>());
  }
  GameObject* boat = MakeBox("Hull", {0, 0, 0}, {2, 1, 4});
  boat->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
  auto* hull = boat->AddComponent<Rigidbody>();
  hull->set_isKinematic(true);
  GameObject* scoopObject = MakeBox("Scoop", {4, 0, 0}, {2.4f, 1, 4}, true, boat->transform());
  auto* scoop = scoopObject->AddComponent<Scoop>();
  auto* sail = boat->AddComponent<Sail>();
  sail->body = hull;

  Step(150);  // 3 s: 24 units
  ASSERT_EQ(scoop->enters.size(), pieces.size());
  for (const auto& [name, count] : scoop->enters) EXPECT_EQ(count, 1) << name;
  for (Piece* p : logs) EXPECT_EQ(p->trashContacts, 0);
  const Bounds hullBounds = boat->GetComponent<BoxCollider>()->bounds();
  for (Rigidbody* rb : pieces) {
    Bounds b = rb->GetComponent<BoxCollider>()->bounds();
    b.Expand(-0.1f);
    EXPECT_FALSE(hullBounds.Intersects(b)) << rb->name();
  }

  sail->speed = 0;
  Step(600);
  for (Rigidbody* rb : pieces) EXPECT_TRUE(rb->IsSleeping()) << rb->name();
}

}  // namespace
}  // namespace engine::test
