/*
 * Runs every pairing of trigger or solid colliders with no body, a dynamic body or a kinematic
 * body, and checks which messages both sides get. Each table row becomes a test that places two
 * boxes apart, moves the second into the first for three steps and takes it out again. The
 * messages are collected step by step, so one that comes early, late or twice fails as surely as a
 * missing one. Some rows repeat a pairing with the layers set to ignore each other.
 */
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

// None means that no Rigidbody is added at all, which is what makes a side static.
enum class Owner { None, Dynamic, Kinematic };
struct Side {
  bool trigger;
  Owner owner;
};
enum class Expect { Nothing, Trigger, Collision };

// Side a stays at the origin and side b is the one that moves. The name becomes part of the test's
// name, so it must be unique and limited to letters, digits and underscores.
struct PairCase {
  const char* name;
  Side a, b;
  bool layersIgnored;
  Expect expect;
};

void PrintTo(const PairCase& c, std::ostream* os) {
  *os << c.name;
}

// The table below follows a few rules. Two sides without a body report nothing. Otherwise one
// trigger is enough for trigger messages, and two solids collide only if at least one body is
// dynamic, so kinematic against static or kinematic stays silent. Ignored layers silence a pair
// whatever its kinds. Six kinds give 21 unordered pairs, counting each kind with itself.
constexpr Side kStaticTrigger{true, Owner::None};
constexpr Side kStaticSolid{false, Owner::None};
constexpr Side kDynamicTrigger{true, Owner::Dynamic};
constexpr Side kDynamicSolid{false, Owner::Dynamic};
constexpr Side kKinematicTrigger{true, Owner::Kinematic};
constexpr Side kKinematicSolid{false, Owner::Kinematic};

// Every unordered pair of collider kinds, then a few with their layers kept apart.
const PairCase kCases[] = {
    {"StaticTrigger_StaticTrigger", kStaticTrigger, kStaticTrigger, false, Expect::Nothing},
    {"StaticTrigger_StaticSolid", kStaticTrigger, kStaticSolid, false, Expect::Nothing},
    {"StaticSolid_StaticSolid", kStaticSolid, kStaticSolid, false, Expect::Nothing},
    {"StaticTrigger_DynamicTrigger", kStaticTrigger, kDynamicTrigger, false, Expect::Trigger},
    {"StaticTrigger_DynamicSolid", kStaticTrigger, kDynamicSolid, false, Expect::Trigger},
    {"StaticTrigger_KinematicTrigger", kStaticTrigger, kKinematicTrigger, false, Expect::Trigger},
    {"StaticTrigger_KinematicSolid", kStaticTrigger, kKinematicSolid, false, Expect::Trigger},
    {"StaticSolid_DynamicTrigger", kStaticSolid, kDynamicTrigger, false, Expect::Trigger},
    {"StaticSolid_DynamicSolid", kStaticSolid, kDynamicSolid, false, Expect::Collision},
    {"StaticSolid_KinematicTrigger", kStaticSolid, kKinematicTrigger, false, Expect::Trigger},
    {"StaticSolid_KinematicSolid", kStaticSolid, kKinematicSolid, false, Expect::Nothing},
    {"DynamicTrigger_DynamicTrigger", kDynamicTrigger, kDynamicTrigger, false, Expect::Trigger},
    {"DynamicTrigger_DynamicSolid", kDynamicTrigger, kDynamicSolid, false, Expect::Trigger},
    {"DynamicTrigger_KinematicTrigger", kDynamicTrigger, kKinematicTrigger, false, Expect::Trigger},
    {"DynamicTrigger_KinematicSolid", kDynamicTrigger, kKinematicSolid, false, Expect::Trigger},
    {"DynamicSolid_DynamicSolid", kDynamicSolid, kDynamicSolid, false, Expect::Collision},
    {"DynamicSolid_KinematicTrigger", kDynamicSolid, kKinematicTrigger, false, Expect::Trigger},
    {"DynamicSolid_KinematicSolid", kDynamicSolid, kKinematicSolid, false, Expect::Collision},
    {"KinematicTrigger_KinematicTrigger", kKinematicTrigger, kKinematicTrigger, false,
     Expect::Trigger},
    {"KinematicTrigger_KinematicSolid", kKinematicTrigger, kKinematicSolid, false, Expect::Trigger},
    {"KinematicSolid_KinematicSolid", kKinematicSolid, kKinematicSolid, false, Expect::Nothing},
    {"Ignored_StaticTrigger_DynamicSolid", kStaticTrigger, kDynamicSolid, true, Expect::Nothing},
    {"Ignored_DynamicSolid_DynamicSolid", kDynamicSolid, kDynamicSolid, true, Expect::Nothing},
    {"Ignored_DynamicTrigger_KinematicSolid", kDynamicTrigger, kKinematicSolid, true,
     Expect::Nothing},
    {"Ignored_KinematicTrigger_KinematicTrigger", kKinematicTrigger, kKinematicTrigger, true,
     Expect::Nothing},
};

// PhysicsTest is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ContactTable : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {
 protected:
  // Builds a unit cube on the given layer and returns its log, through which the test also reaches
  // the transform. A static side skips the body.
  static ContactLog* Make(const char* name, const Side& side, const Vector3& at, int layer) {
    GameObject* go = MakeBox(name, at, {1, 1, 1}, side.trigger);
    go->set_layer(layer);
    if (side.owner != Owner::None) AddPinnedBody(go, side.owner == Owner::Kinematic);
    return go->AddComponent<ContactLog>();
  }
};

TEST_P(ContactTable, EachSideSeesEnterStayExit) {
  const PairCase& c = GetParam();
  Physics::set_gravity(Vector3::zero);
  // Both boxes use layers 8 and 9 in all rows, so rows with and without the ignore rule differ in
  // nothing else.
  if (c.layersIgnored) Physics::IgnoreLayerCollision(8, 9);
  ContactLog* a = Make("A", c.a, {0, 0, 0}, 8);
  // With unit cubes, centres 5 apart leave a gap of 4, so the first step must be silent.
  ContactLog* b = Make("B", c.b, {5, 0, 0}, 9);

  // Apart, overlapping for three steps, apart again: one log line per step.
  std::vector<Log> seenA, seenB;
  // Taking the logs after each step empties them, so every entry holds the messages of that step
  // alone.
  auto record = [&] {
    Step();
    seenA.push_back(a->Take());
    seenB.push_back(b->Take());
  };
  record();
  // Centres half a unit apart make the cubes overlap by half their width.
  b->transform()->set_position({0.5f, 0, 0});
  record();
  record();
  record();
  b->transform()->set_position({5, 0, 0});
  record();
  record();

  auto expected = [&](const char* other) {
    // One entry for each call of record above. The first and last stay empty because the boxes are
    // apart: the Enter belongs to the first overlapping step and the Exit to the first step after
    // the separation.
    std::vector<Log> e(6);
    if (c.expect == Expect::Nothing) return e;
    const std::string kind = c.expect == Expect::Trigger ? "Trigger" : "Collision";
    const std::string who = std::string("(") + other + ")";
    e[1] = {kind + "Enter" + who};
    e[2] = {kind + "Stay" + who};
    e[3] = {kind + "Stay" + who};
    e[4] = {kind + "Exit" + who};
    return e;
  };
  // Each side names the other in its messages, hence the crossed letters.
  EXPECT_EQ(seenA, expected("B"));
  EXPECT_EQ(seenB, expected("A"));
}

INSTANTIATE_TEST_SUITE_P(Pairs, ContactTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
