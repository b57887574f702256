/*
 * Checks what raycasts and sphere overlaps find, and when they notice a change to the scene. Most
 * tests place boxes and spheres so that the expected distance follows from simple arithmetic, then
 * query with no step in between. The parameterised suite runs one target through combinations of
 * layer mask and trigger setting. Later tests cover moved, disabled and re-enabled colliders,
 * world bounds, and the errors logged for bad arguments.
 */
#include <algorithm>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using Queries = PhysicsTest;

// Both boxes lie on the ray. The near one is 1 deep and centred at z = 5, so its front face is at
// 4.5 and faces back along the ray.
TEST_F(Queries, RaycastFindsTheNearestHitWithItsDistanceAndNormal) {
  GameObject* near = MakeBox("Near", {0, 0, 5});
  MakeBox("Far", {0, 0, 10});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
  EXPECT_EQ(hit.collider, near->GetComponent<BoxCollider>());
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-5f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
  EXPECT_EQ(hit.transform(), near->transform());
  EXPECT_EQ(hit.rigidbody(), nullptr);

  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 4.0f));  // too short
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, -1}), hit));       // behind
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 5}, {0, 1, 0}), hit));        // starts inside
}

TEST_F(Queries, RaycastMeetsRotatedBoxesSpheresAndChildrenOfBodies) {
  GameObject* diamond = MakeBox("Diamond", {0, 0, 5});
  diamond->transform()->set_rotation(Quaternion::Euler(0, 45, 0));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
  // Turned 45 degrees, the box points a vertical edge at the ray. That edge is half a diagonal,
  // about 0.707, in front of the centre, so the hit comes at about 4.293.
  EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(0.5f), 1e-4f);

  GameObject* ball = GameObject::Create("Ball");
  ball->transform()->set_position({10, 0, 5});
  ball->transform()->set_localScale({2, 2, 2});
  ball->AddComponent<SphereCollider>();  // radius 0.5, scaled to 1
  ASSERT_TRUE(Physics::Raycast(Ray({10, 0, 0}, {0, 0, 1}), hit));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);

  GameObject* cart = GameObject::Create("Cart");
  cart->transform()->set_position({20, 0, 0});
  auto* rb = cart->AddComponent<Rigidbody>();
  rb->set_isKinematic(true);
  GameObject* nose = MakeBox("Nose", {20, 0, 5}, {1, 1, 1}, false, cart->transform());
  Step();
  ASSERT_TRUE(Physics::Raycast({20, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, nose->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody(), rb);
  // The hit's transform is that of the body's object, Cart, though the collider is on Nose. With
  // no body, as in the test above, it is the collider's own.
  EXPECT_EQ(hit.transform(), cart->transform());
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
}

// One row of the table below: how the target is set up, how it is queried, and whether it should
// be found.
struct FilterCase {
  const char* name;
  bool trigger;
  int layer;
  // Bit n stands for layer n, so 1 << 5 sees layer 5 alone and ~(1 << 5) sees the others.
  int mask;
  QueryTriggerInteraction triggers;
  // Goes into the global setting before the query. It decides the result only for a trigger
  // queried with UseGlobal.
  bool hitsTriggersByDefault;
  bool expectHit;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FilterCase. Failures then show the row's name instead of raw bytes.
void PrintTo(const FilterCase& c, std::ostream* os) {
  *os << c.name;
}

class QueryFilters : public PhysicsTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(QueryFilters, DecideWhatRaysAndOverlapsSee) {
  const FilterCase& c = GetParam();
  Physics::set_queriesHitTriggers(c.hitsTriggersByDefault);
  MakeBox("Target", {0, 0, 5}, {1, 1, 1}, c.trigger)->set_layer(c.layer);
  RaycastHit hit;
  EXPECT_EQ(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100.0f, c.mask, c.triggers),
            c.expectHit);
  // The sphere reaches z = 4.6, just past the target's front face at 4.5, so the filters alone
  // decide whether it is found.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 4}, 0.6f, c.mask, c.triggers).size(),
            c.expectHit ? 1u : 0u);
}

using Q = QueryTriggerInteraction;
// The last two rows set the argument against the global setting, and the argument wins both times.
// Row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryFilters,
    ::testing::Values(
        FilterCase{"Solid", false, 0, Physics::kAllLayers, Q::UseGlobal, true, true},
        FilterCase{"MaskedOut", false, 5, ~(1 << 5), Q::UseGlobal, true, false},
        FilterCase{"MaskedIn", false, 5, 1 << 5, Q::UseGlobal, true, true},
        FilterCase{"IgnoreRaycastLayerNotInDefault", false, Physics::kIgnoreRaycastLayer,
                   Physics::kDefaultRaycastLayers, Q::UseGlobal, true, false},
        FilterCase{"TriggerByDefault", true, 0, Physics::kAllLayers, Q::UseGlobal, true, true},
        FilterCase{"TriggerOffGlobally", true, 0, Physics::kAllLayers, Q::UseGlobal, false, false},
        FilterCase{"TriggerIgnored", true, 0, Physics::kAllLayers, Q::Ignore, true, false},
        FilterCase{"TriggerCollide", true, 0, Physics::kAllLayers, Q::Collide, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Queries, OverlapSphereFindsWhatTouchesTheSphere) {
  GameObject* a = MakeBox("A", {0, 0, 0});
  GameObject* turned = MakeBox("Turned", {1.9f, 0, 0});
  turned->transform()->set_rotation(Quaternion::Euler(0, 45, 0));  // corner at x = 1.19
  MakeBox("Far", {3, 0, 0});
  auto* ball = GameObject::Create("Ball")->AddComponent<SphereCollider>();
  ball->transform()->set_position({0, 1.4f, 0});

  // The sphere spans x from -0.05 to 1.25. It reaches the corner of Turned at 1.19, but would miss
  // its face at 1.4 if the box were not rotated, so a test against the unrotated shape fails here.
  std::vector<Collider*> found = Physics::OverlapSphere({0.6f, 0, 0}, 0.65f);
  // Sorted by name so that the checks do not depend on the order in which the query returns its
  // finds.
  std::sort(found.begin(), found.end(), [](Collider* x, Collider* y) {
    return x->gameObject()->name() < y->gameObject()->name();
  });
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], a->GetComponent<BoxCollider>());
  EXPECT_EQ(found[1], turned->GetComponent<BoxCollider>());
  // The top of A is 0.1 below the sphere's centre and the bottom of the ball 0.3 above it, both
  // within 0.31.
  EXPECT_EQ(Physics::OverlapSphere({0, 0.6f, 0}, 0.31f).size(), 2u);  // A and the ball
}

TEST_F(Queries, SeeNewCollidersAtOnceAndMovedOnesAfterASync) {
  GameObject* box = MakeBox("Box", {0, 0, 5});
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
  box->transform()->set_position({0, 10, 5});
  EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));  // not synced yet
  Physics::SyncTransforms();
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
  box->GetComponent<BoxCollider>()->set_enabled(false);
  // This ray goes through the box's synced place, so it misses only because the collider is off.
  // Disabling needs no sync.
  EXPECT_FALSE(Physics::Raycast(Ray({0, 10, 0}, {0, 0, 1}), hit));
}

// Read without a step or sync. The centre offset of 1 is doubled by the scale, giving y = 2 + 2 =
// 4. The scaled size is 2 x 2 x 1, and the quarter turn about y swaps x and z, which leaves half
// sizes of 0.5, 1 and 1.
TEST_F(Queries, BoundsFollowTheTransform) {
  GameObject* go = MakeBox("Box", {1, 2, 3}, {2, 1, 1});
  auto* box = go->GetComponent<BoxCollider>();
  box->set_center({0, 1, 0});
  go->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
  go->transform()->set_localScale({1, 2, 1});
  const Bounds b = box->bounds();
  EXPECT_NEAR(b.center.y, 4.0f, 1e-5f);
  EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f);
  EXPECT_NEAR(b.extents.y, 1.0f, 1e-5f);
  EXPECT_NEAR(b.extents.z, 1.0f, 1e-5f);
}

// A body that cannot be found or paired while it rides along (detection off, or its
// colliders off) is found where it is, not where it was, once it can be again.
TEST_F(Queries, ABodyMovedWhileItCouldNotBeFoundIsFoundWhereItIsAfterwards) {
  for (const bool viaDetect : {true, false}) {
    SCOPED_TRACE(viaDetect ? "detectCollisions" : "collider enabled");
    GameObject* go = MakeBox("Piece", {0, 0, 5});
    Rigidbody* rb = AddPinnedBody(go, true);
    auto* box = go->GetComponent<BoxCollider>();
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    if (viaDetect)
      rb->set_detectCollisions(false);
    else
      box->set_enabled(false);
    // Carries the piece from x = 0 to x = 30, with a step after each move, while it cannot be
    // found.
    for (int i = 1; i <= 10; ++i) {
      go->transform()->set_position({3.0f * static_cast<float>(i), 0, 5});
      Step();
    }
    EXPECT_FALSE(Physics::Raycast(Ray({30, 0, 0}, {0, 0, 1}), hit));
    if (viaDetect)
      rb->set_detectCollisions(true);
    else
      box->set_enabled(true);
    Step();
    // The old place must be empty as well: an entry left behind from before the ride would be hit
    // here.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    ASSERT_TRUE(Physics::Raycast(Ray({30, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_EQ(Physics::OverlapSphere({30, 0, 5}, 0.1f), std::vector<Collider*>{box});
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, 0.1f).empty());
    // A trigger where it is now sees it come in.
    GameObject* gate = MakeBox("Gate", {30, 0, 5}, {2, 2, 2}, true);
    auto* log = gate->AddComponent<ContactLog>();
    Step();
    ASSERT_FALSE(log->entries.empty());
    EXPECT_EQ(log->entries.front(), "TriggerEnter(Piece)");
    // Both objects go before the second pass, which puts its own piece at the same starting place.
    Object::DestroyImmediate(gate);
    Object::DestroyImmediate(go);
    Step();
  }
}

// Four bad calls, one error each: a zero direction, a negative radius, layer 32 and layer -1,
// where layers run from 0 to 31. The queries answer with false or an empty list.
TEST_F(Queries, BadInputIsReported) {
  int errors = 0;
  Connection c = Debug::OnMessage().Connect([&](const LogEntry& e) {
    if (e.type == LogType::Error) ++errors;
  });
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 0}), hit));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1.0f).empty());
  Physics::IgnoreLayerCollision(3, 32);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(-1, 0));
  EXPECT_EQ(errors, 4);
}

}  // namespace
}  // namespace engine::test
