/*
 * Checks which pairs of box and sphere colliders raise a trigger-enter event, and which collider
 * that event names. The parameterised test builds a trigger and a dynamic body from a row of
 * kCases, steps physics once and compares the recorded events. The other test moves a body with
 * two child boxes past a trigger. The colliders, the trigger flag and the ContactLog are set up
 * before the step, because the step produces the events that Take returns.
 */
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

enum class Shape { Box, Sphere };

struct OverlapCase {
  const char* name;
  Shape trigger;  // at the origin: a unit box, or a sphere of radius 0.5
  Shape other;    // a unit box or a sphere of radius 0.5 on a pinned dynamic body
  Vector3 at;
  Vector3 euler;  // both shapes turned by this
  // Follows from the geometry: a sphere at (0.9, 0.9) is 0.4 * 1.414 = 0.57 from the box corner at
  // (0.5, 0.5), beyond its radius of 0.5. At (0.72, 0.72) the distance is 0.31, so it overlaps.
  bool overlaps;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const OverlapCase& c, std::ostream* os) {
  *os << c.name;
}

// Near misses are placed where the bounding boxes overlap but the shapes do not.
const OverlapCase kCases[] = {
    {"BoxBoxFaces", Shape::Box, Shape::Box, {0.95f, 0, 0}, {0, 0, 0}, true},
    {"BoxBoxApart", Shape::Box, Shape::Box, {1.05f, 0, 0}, {0, 0, 0}, false},
    {"TurnedBoxesTouchCorners", Shape::Box, Shape::Box, {1.3f, 0, 0}, {0, 45, 0}, true},
    {"TurnedBoxesFaceGap", Shape::Box, Shape::Box, {1.2f, 0, 1.2f}, {0, 45, 0}, false},
    {"BoxSphereFace", Shape::Box, Shape::Sphere, {0.9f, 0, 0}, {0, 0, 0}, true},
    {"BoxSphereNearCorner", Shape::Box, Shape::Sphere, {0.72f, 0.72f, 0}, {0, 0, 0}, true},
    {"BoxSpherePastCorner", Shape::Box, Shape::Sphere, {0.9f, 0.9f, 0}, {0, 0, 0}, false},
    {"SphereBoxPastCorner", Shape::Sphere, Shape::Box, {0.9f, 0.9f, 0}, {0, 0, 0}, false},
    {"SphereBoxTurnedCorner", Shape::Sphere, Shape::Box, {1.1f, 0, 0}, {0, 45, 0}, true},
    {"SphereSphere", Shape::Sphere, Shape::Sphere, {0.6f, 0.6f, 0}, {0, 0, 0}, true},
    {"SphereSphereApart", Shape::Sphere, Shape::Sphere, {0.75f, 0.75f, 0}, {0, 0, 0}, false},
};

class TriggerShapes : public PhysicsTest, public ::testing::WithParamInterface<OverlapCase> {
 protected:
  static GameObject* Make(const char* name, Shape shape, const Vector3& at, const Vector3& euler) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPositionAndRotation(at, Quaternion::Euler(euler));
    if (shape == Shape::Box)
      go->AddComponent<BoxCollider>();
    else
      go->AddComponent<SphereCollider>();
    return go;
  }
};

TEST_P(TriggerShapes, EnterExactlyWhenTheShapesOverlap) {
  const OverlapCase& c = GetParam();
  Physics::set_gravity(Vector3::zero);
  GameObject* zone = Make("Zone", c.trigger, Vector3::zero, c.euler);
  zone->GetComponent<Collider>()->set_isTrigger(true);
  auto* log = zone->AddComponent<ContactLog>();
  AddPinnedBody(Make("Thing", c.other, c.at, c.euler), false);
  Step();
  // The whole log is compared, so an extra event fails the test just as a missing one does.
  EXPECT_EQ(log->Take(), c.overlaps ? Log{"TriggerEnter(Thing)"} : Log{});
}

INSTANTIATE_TEST_SUITE_P(Shapes, TriggerShapes, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ATriggerTellsWhichChildOfACompoundBodyItMeets) {
  Physics::set_gravity(Vector3::zero);
  GameObject* cart = GameObject::Create("Cart");
  AddPinnedBody(cart, false);
  MakeBox("Front", {0, 0, 3}, {1, 1, 1}, false, cart->transform());
  MakeBox("Back", {0, 0, -3}, {1, 1, 1}, false, cart->transform());
  auto* log = MakeBox("Zone", {0, 0, 3}, {2, 2, 2}, true)->AddComponent<ContactLog>();
  Step();
  EXPECT_EQ(log->Take(), Log{"TriggerEnter(Front)"});
  // Front goes to z = 9 and Back to z = 3, the zone's centre, so one step has to report both an
  // enter and an exit.
  cart->transform()->set_position({0, 0, 6});  // now the back child is in the zone
  Step();
  EXPECT_EQ(log->Take(), (Log{"TriggerEnter(Back)", "TriggerExit(Front)"}));
}

}  // namespace
}  // namespace engine::test
