/*
 * Builds the animals of each area out of simple meshes, and later moves their islets out of the
 * player's way. BuildCritters makes one hidden group per area: two kinds of animal picked from the
 * area's index, and a "Land" node that carries the islet, the animals living on it and the heart.
 * PlaceIslets runs on finished groups, finds that node by name and moves it, so whatever hangs
 * under it follows. Game components sit on an outer object and animators on a node inside it, so
 * walking and the played clips add up. Paints and animator controllers are made once and shared by
 * all groups.
 */
#include "content/Animals.h"

#include <algorithm>
#include <array>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/map/Animals.h"

namespace content {

using namespace engine;

namespace {

enum class Kind { Crab, Dolphin, Penguin, Seal, Turtle };
// Must equal the number of values in Kind: area indices are reduced by it and cast straight to a
// Kind.
constexpr int kKinds = 5;
// Areas shown one after another should not look alike: each group has the kind of its
// area's place in this turn and the one three places on.
constexpr int kSecondKindStep = 3;
constexpr float kDolphinPodHeight = 2.85f;  // metres: lifts the crossing to the surface
constexpr float kIsletDistance = 8.0f;      // metres from the area's centre
constexpr float kIsletRadius = 4.0f;
// 16 directions are 22.5 degrees apart.
constexpr int kIsletDirections = 16;  // tried around the centre

std::shared_ptr<Material> Paint(Color c) {
  auto m = std::make_shared<Material>("Lit");
  m->set_color(c);
  return m;
}

// The paints are made on the first call and shared by every part that uses them, so changing one
// material recolours all of those parts. `which` is not checked: it must be 0 to 11, the numbers
// beside the entries.
const std::shared_ptr<Material>& Colour(int which) {
  static const std::array<std::shared_ptr<Material>, 12> kPaints = {
      Paint(Color(0.95f, 0.35f, 0.2f, 1)),   // 0 crab shell
      Paint(Color(0.98f, 0.98f, 0.98f, 1)),  // 1 white
      Paint(Color(0.08f, 0.08f, 0.1f, 1)),   // 2 black
      Paint(Color(0.45f, 0.55f, 0.68f, 1)),  // 3 dolphin grey-blue
      Paint(Color(0.85f, 0.9f, 0.95f, 1)),   // 4 belly
      Paint(Color(1.0f, 0.6f, 0.1f, 1)),     // 5 beak and feet
      Paint(Color(0.55f, 0.55f, 0.58f, 1)),  // 6 seal grey
      Paint(Color(0.25f, 0.6f, 0.3f, 1)),    // 7 turtle shell
      Paint(Color(0.55f, 0.8f, 0.45f, 1)),   // 8 turtle skin
      Paint(Color(0.93f, 0.82f, 0.55f, 1)),  // 9 sand
      Paint(Color(1.0f, 0.3f, 0.45f, 1)),    // 10 heart
      Paint(Color(0.75f, 0.25f, 0.15f, 1)),  // 11 crab claws and legs
  };
  return kPaints[static_cast<std::size_t>(which)];
}

// Position, size and angles (degrees) are all relative to the parent. The size is the part's own
// scale, which children would inherit, so parts are hung side by side under an unscaled node and
// never under one another.
GameObject* Part(const std::string& name, Transform* parent, MeshKind mesh, int paint, Vector3 at,
                 Vector3 size, Vector3 euler = {}) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->set_localPosition(at);
  go->transform()->set_localRotation(Quaternion::Euler(euler.x, euler.y, euler.z));
  go->transform()->set_localScale(size);
  auto* r = go->AddComponent<MeshRenderer>();
  r->set_mesh(mesh);
  r->set_sharedMaterial(Colour(paint));
  return go;
}

// An unscaled node without a mesh, used as a pivot, a waypoint or a holder for parts.
GameObject* Empty(const std::string& name, Transform* parent, Vector3 at = {}) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->set_localPosition(at);
  return go;
}

// ---- models: each looks along +z, its first mesh the body the camera sees ----

void CrabModel(Transform* t) {
  Part("Body", t, MeshKind::Sphere, 0, {0, 0.35f, 0}, {1.5f, 0.55f, 1.05f});
  // Left and right come from one description: `s` is -1 or 1 and flips both the x offset and the
  // turn. The other models mirror their pairs the same way.
  for (int side : {-1, 1}) {
    const float s = static_cast<float>(side);
    Part("Claw", t, MeshKind::Sphere, 11, {0.55f * s, 0.4f, 0.8f}, {0.45f, 0.3f, 0.5f});
    Part("Arm", t, MeshKind::Box, 11, {0.45f * s, 0.35f, 0.5f}, {0.12f, 0.12f, 0.5f},
         {0, -30.0f * s, 0});
    Part("Eye", t, MeshKind::Sphere, 2, {0.22f * s, 0.7f, 0.4f}, {0.16f, 0.16f, 0.16f});
    // The three legs of a side stand at z 0.3, 0 and -0.3.
    for (int leg = 0; leg < 3; ++leg)
      Part("Leg", t, MeshKind::Box, 11, {0.85f * s, 0.2f, 0.3f - 0.3f * leg}, {0.6f, 0.08f, 0.1f},
           {0, 0, 25.0f * s});
  }
}

void DolphinModel(Transform* t) {
  // Centred on the origin, unlike the land animals that stand on it, so the pitch of the leap
  // turns the dolphin about its own middle.
  Part("Body", t, MeshKind::Sphere, 3, {0, 0, 0}, {0.8f, 0.7f, 2.8f});
  Part("Belly", t, MeshKind::Sphere, 4, {0, -0.12f, 0.1f}, {0.62f, 0.5f, 2.3f});
  // A cone's length is its y, so 90 degrees about x lays it along +z, pointing forward. The
  // penguin's beak is turned the same way.
  Part("Snout", t, MeshKind::Cone, 3, {0, -0.05f, 1.55f}, {0.25f, 0.5f, 0.25f}, {90, 0, 0});
  Part("Fin", t, MeshKind::Cone, 3, {0, 0.45f, -0.1f}, {0.12f, 0.55f, 0.45f}, {-20, 0, 0});
  Part("Fluke", t, MeshKind::Box, 3, {0, 0, -1.5f}, {1.1f, 0.08f, 0.35f});
  for (int side : {-1, 1})
    Part("Eye", t, MeshKind::Sphere, 2, {0.3f * side, 0.1f, 0.95f}, {0.1f, 0.1f, 0.1f});
}

void PenguinModel(Transform* t) {
  // The origin is at the feet, so the waddle's roll rocks the whole body over the ground rather
  // than about its waist.
  Part("Body", t, MeshKind::Sphere, 2, {0, 0.65f, 0}, {0.75f, 1.2f, 0.65f});
  Part("Belly", t, MeshKind::Sphere, 1, {0, 0.6f, 0.12f}, {0.58f, 1.0f, 0.5f});
  Part("Head", t, MeshKind::Sphere, 2, {0, 1.3f, 0.02f}, {0.5f, 0.45f, 0.5f});
  Part("Beak", t, MeshKind::Cone, 5, {0, 1.28f, 0.32f}, {0.14f, 0.3f, 0.14f}, {90, 0, 0});
  for (int side : {-1, 1}) {
    const float s = static_cast<float>(side);
    Part("Flipper", t, MeshKind::Box, 2, {0.4f * s, 0.7f, 0}, {0.08f, 0.6f, 0.25f},
         {0, 0, 15.0f * s});
    Part("Foot", t, MeshKind::Box, 5, {0.17f * s, 0.04f, 0.15f}, {0.2f, 0.06f, 0.35f});
    // White, since the black used for the other animals' eyes would vanish on the black head.
    Part("Eye", t, MeshKind::Sphere, 1, {0.14f * s, 1.38f, 0.2f}, {0.1f, 0.1f, 0.1f});
  }
}

void SealModel(Transform* t) {
  Part("Body", t, MeshKind::Sphere, 6, {0, 0.4f, 0}, {0.95f, 0.75f, 2.1f});
  Part("Head", t, MeshKind::Sphere, 6, {0, 0.75f, 0.95f}, {0.6f, 0.55f, 0.65f});
  Part("Nose", t, MeshKind::Sphere, 2, {0, 0.75f, 1.28f}, {0.12f, 0.1f, 0.1f});
  Part("Tail", t, MeshKind::Box, 6, {0, 0.15f, -1.1f}, {0.8f, 0.08f, 0.35f});
  for (int side : {-1, 1}) {
    const float s = static_cast<float>(side);
    Part("Flipper", t, MeshKind::Box, 6, {0.5f * s, 0.15f, 0.4f}, {0.5f, 0.08f, 0.25f},
         {0, 30.0f * s, 0});
    Part("Eye", t, MeshKind::Sphere, 2, {0.18f * s, 0.88f, 1.15f}, {0.09f, 0.09f, 0.09f});
  }
}

void TurtleModel(Transform* t) {
  Part("Shell", t, MeshKind::Sphere, 7, {0, 0.12f, 0}, {1.4f, 0.45f, 1.7f});
  Part("Plate", t, MeshKind::Sphere, 8, {0, 0.3f, 0}, {0.7f, 0.15f, 0.9f});
  Part("Head", t, MeshKind::Sphere, 8, {0, 0.12f, 1.0f}, {0.4f, 0.32f, 0.45f});
  for (int side : {-1, 1}) {
    const float s = static_cast<float>(side);
    Part("FrontFlipper", t, MeshKind::Box, 8, {0.75f * s, 0.05f, 0.45f}, {0.7f, 0.06f, 0.3f},
         {0, -35.0f * s, 0});
    Part("BackFlipper", t, MeshKind::Box, 8, {0.55f * s, 0.05f, -0.7f}, {0.35f, 0.06f, 0.25f},
         {0, 30.0f * s, 0});
  }
}

// ---- movements the animators play ----

// Idle and "Walk" (the waddle, a side-to-side roll), "Start" and "Stop" between them.
std::shared_ptr<const AnimatorController> WaddleController() {
  // One controller, built on the first call, serves every penguin; it is const, so no animal can
  // alter the moves of another.
  static const std::shared_ptr<const AnimatorController> kController = [] {
    auto waddle = std::make_shared<AnimationClip>();
    // A roll of 12 degrees to one side at 0.15 s and to the other at 0.45 s. It begins and ends at
    // zero, so the 0.6 s loop repeats without a jerk.
    waddle->LocalEulerAngles(
        "", {{0.0f, {0, 0, 0}}, {0.15f, {0, 0, 12}}, {0.45f, {0, 0, -12}}, {0.6f, {0, 0, 0}}});
    // A single key at zero: it sets the model upright again when a stop comes in the middle of a
    // roll.
    auto still = std::make_shared<AnimationClip>();
    still->LocalEulerAngles("", {{0.0f, {0, 0, 0}}});
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle", still, true);
    c->AddState("Walk", waddle, true);
    c->AddTransition("Idle", "Walk").OnTrigger("Start");
    c->AddTransition("Walk", "Idle").OnTrigger("Stop");
    // A "Start" that arrives during the walk also has a transition to take, back into the walk.
    c->AddTransition("Walk", "Walk").OnTrigger("Start");
    return c;
  }();
  return kController;
}

// At rest, "Start" lifts the head and front for a clap, then settles again.
std::shared_ptr<const AnimatorController> SealController() {
  static const std::shared_ptr<const AnimatorController> kController = [] {
    // Two lifts in 1.3 s: a negative pitch raises the front, to 25 degrees at 0.3 s and again at
    // 0.9 s, with a dip to 10 between them.
    auto clap = std::make_shared<AnimationClip>();
    clap->LocalEulerAngles("", {{0.0f, {0, 0, 0}},
                                {0.3f, {-25, 0, 0}},
                                {0.6f, {-10, 0, 0}},
                                {0.9f, {-25, 0, 0}},
                                {1.3f, {0, 0, 0}}});
    auto still = std::make_shared<AnimationClip>();
    still->LocalEulerAngles("", {{0.0f, {0, 0, 0}}});
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Rest", still, true);
    // The clap does not loop. It goes back to rest by itself through the exit time below, without
    // waiting for a trigger.
    c->AddState("Clap", clap, false);
    c->AddTransition("Rest", "Clap").OnTrigger("Start");
    c->AddTransition("Clap", "Rest").AfterExitTime(1.0f);
    // From any state, so "Stop" also cuts a clap short.
    c->AddTransition(std::string(AnimatorController::kAnyState), "Rest").OnTrigger("Stop");
    return c;
  }();
  return kController;
}

// The leap: out of the water nose first, over, and back in tail last, then a while
// under before the next one.
std::shared_ptr<const AnimatorController> LeapController() {
  static const std::shared_ptr<const AnimatorController> kController = [] {
    // Up from -0.7 to 1.6 at 0.7 s and down again by 1.4 s; the last two keys are equal, which
    // keeps the dolphin low for the remaining 1.2 s.
    auto leap = std::make_shared<AnimationClip>();
    leap->LocalPosition("", {{0.0f, {0, -0.7f, 0}},
                             {0.35f, {0, 1.0f, 0}},
                             {0.7f, {0, 1.6f, 0}},
                             {1.05f, {0, 1.0f, 0}},
                             {1.4f, {0, -0.7f, 0}},
                             {2.6f, {0, -0.7f, 0}}});
    // Nose up 40 degrees on the way out, level at the top, nose down 40 on the way in. While it is
    // under, the pitch returns to -40, so the next loop starts without a snap.
    leap->LocalEulerAngles("", {{0.0f, {-40, 0, 0}},
                                {0.7f, {0, 0, 0}},
                                {1.4f, {40, 0, 0}},
                                {1.6f, {0, 0, 0}},
                                {2.6f, {-40, 0, 0}}});
    auto c = std::make_shared<AnimatorController>();
    // The only state, looping and without triggers: the dolphin leaps for as long as its animator
    // runs.
    c->AddState("Leap", leap, true);
    return c;
  }();
  return kController;
}

// Gives back the transform it was handed, so a caller can add the animator and pass the node on to
// a model builder in one expression.
Transform* Moving(Transform* model, std::shared_ptr<const AnimatorController> controller) {
  auto* a = model->gameObject()->AddComponent<Animator>();
  a->set_controller(std::move(controller));
  return model;
}

// ---- the kinds ----

GameObject* Islet(Transform* land) {
  return Part("Islet", land, MeshKind::Cylinder, 9, {},
              {2 * kIsletRadius, 0.15f, 2 * kIsletRadius});
}

void AddCrabs(Transform* group) {
  for (int k = 0; k < 2; ++k) {
    // The first crab stands at (-0.6, 1.8) in x and z, turned 20 degrees; the second at (0, -1.2),
    // turned 160, so they face different ways.
    GameObject* crab = Empty("Crab", group, Vector3(0.6f * k - 0.6f, 0.3f, 1.8f - 3.0f * k));
    crab->transform()->set_localRotation(Quaternion::Euler(0, 20.0f + 140.0f * k, 0));
    CrabModel(crab->transform());
    crab->AddComponent<game::Crab>();
  }
}

void AddDolphin(Transform* group) {
  // Each level has its own job: the pod holds the height, "Dolphin" the heading and the game
  // component, and "Leap" the animator. The leap's keys overwrite the position and rotation of
  // their own node, so height and heading must stay on nodes above it.
  GameObject* pod = Empty("Pod", group, {0, kDolphinPodHeight, 0});
  GameObject* dolphin = Empty("Dolphin", pod->transform());
  // Its right runs across the crossing, so each crossing starts and ends a little
  // aside of the last.
  dolphin->transform()->set_localRotation(Quaternion::Euler(0, 90, 0));
  GameObject* body = Empty("Swim", dolphin->transform());
  GameObject* leap = Empty("Leap", body->transform());
  DolphinModel(Moving(leap->transform(), LeapController()));
  dolphin->AddComponent<game::Dolphin>();
}

// Builds an animal that goes between two waypoints. `from` and `to` are relative to `group`, and
// Walker needs a Waypoints array with room for two.
template <typename Walker>
Walker* AddWalker(Transform* group, const char* name, Vector3 from, Vector3 to,
                  void (*model)(Transform*), std::shared_ptr<const AnimatorController> moves) {
  // It stands where its first walk does not start: a penguin turns to its second
  // waypoint first, a seal to its first.
  GameObject* a = Empty(name, group, std::is_same_v<Walker, game::Seal> ? to : from);
  // The animator goes on this inner node: its clips set the rotation outright and would otherwise
  // fight with the direction the walker faces.
  GameObject* body = Empty("Model", a->transform());
  model(Moving(body->transform(), std::move(moves)));
  auto* walker = a->AddComponent<Walker>();
  // The waypoints are siblings of the walker, not children, so they stay put while it walks. They
  // still move with the land when the islet is placed.
  walker->Waypoints[0] = Empty(std::string(name) + "Waypoint0", group, from);
  walker->Waypoints[1] = Empty(std::string(name) + "Waypoint1", group, to);
  return walker;
}

void AddPenguin(Transform* group) {
  const Vector3 y(0, 0.08f, 0);
  // Both waypoints lie about 2.8 from the islet's centre, inside its radius of 4; keep that in
  // mind when moving them. The seal's lie equally far out.
  auto* p = AddWalker<game::Penguin>(group, "Penguin", y + Vector3(-2.6f, 0, -1),
                                     y + Vector3(2.6f, 0, 1), PenguinModel, WaddleController());
  p->moveTimer = 3.5f;
}

void AddSeal(Transform* group) {
  const Vector3 y(0, 0.08f, 0);
  auto* s = AddWalker<game::Seal>(group, "Seal", y + Vector3(2.2f, 0, -1.8f),
                                  y + Vector3(-2.2f, 0, 1.6f), SealModel, SealController());
  s->moveTimer = 4.0f;
  s->waitTimerOnSpot = 2.5f;
}

void AddTurtle(Transform* group) {
  GameObject* turtle = Empty("Turtle", group, {-1, 0.03f, -1});
  TurtleModel(turtle->transform());
  turtle->AddComponent<game::Turtle>();
}

// Land animals go under `land` and move with the islet; the dolphin and turtle go under `group`
// and stay around the area's centre. The split must agree with OnLand, and a new kind needs an
// entry in both.
void AddKind(Kind kind, Transform* group, Transform* land) {
  switch (kind) {
    case Kind::Crab:
      return AddCrabs(land);
    case Kind::Dolphin:
      return AddDolphin(group);
    case Kind::Penguin:
      return AddPenguin(land);
    case Kind::Seal:
      return AddSeal(land);
    case Kind::Turtle:
      return AddTurtle(group);
  }
}

// Decides whether a group gets an islet at all.
bool OnLand(Kind k) {
  return k == Kind::Crab || k == Kind::Penguin || k == Kind::Seal;
}

// A heart over the group, turned to the camera, to say the animals are free.
void Heart(Transform* land) {
  GameObject* heart = Empty("Heart", land, Vector3(0, 4.5f, 0));
  heart->AddComponent<game::Billboard>();
  // The billboard looks along +z at the camera: the heart lies in its xy plane.
  for (int side : {-1, 1})
    Part("Lobe", heart->transform(), MeshKind::Sphere, 10, {0.32f * side, 0.25f, 0},
         {0.75f, 0.75f, 0.2f});
  // A square turned 45 degrees: its lower corner makes the tip, and the two lobes cover its upper
  // sides.
  Part("Point", heart->transform(), MeshKind::Box, 10, {0, -0.05f, 0}, {0.75f, 0.75f, 0.2f},
       {0, 0, 45});
}

}  // namespace

// `areaIndex` must not be negative, since the remainder would then give no valid Kind. `centre` is
// a world position, wherever `content` lies.
GameObject* BuildCritters(int areaIndex, Transform* content, Vector3 centre) {
  GameObject* group = GameObject::Create("Critters" + std::to_string(areaIndex), content);
  group->transform()->set_position(centre);
  // Hidden before anything joins it: the animals start moving only when it is shown.
  group->SetActive(false);
  // Made even when no islet is needed, because the heart hangs on it. It starts on the +x side and
  // stays there unless PlaceIslets moves it.
  GameObject* land = Empty("Land", group->transform(), {kIsletDistance, 0, 0});
  // Area 0 gets crabs and a seal, area 1 a dolphin and a turtle, area 4 a turtle and a penguin (7
  // % 5 = 2). A step of 3 among 5 kinds never gives the same kind twice. Area 1, and every fifth
  // after it, has no land animal and so no islet.
  const Kind first = static_cast<Kind>(areaIndex % kKinds);
  const Kind second = static_cast<Kind>((areaIndex + kSecondKindStep) % kKinds);
  if (OnLand(first) || OnLand(second)) Islet(land->transform());
  for (Kind k : {first, second}) AddKind(k, group->transform(), land->transform());
  Heart(land->transform());
  return group;
}

// Groups that are gone or have no "Land" child are skipped. The name must match the one
// BuildCritters gives.
void PlaceIslets(const std::vector<engine::Ref<GameObject>>& groups,
                 const std::vector<Vector3>& keepClear) {
  for (const engine::Ref<GameObject>& g : groups) {
    GameObject* group = g.get();
    Transform* land = group ? group->transform()->Find("Land") : nullptr;
    if (!land) continue;
    const Vector3 centre = group->transform()->position();
    // The direction whose islet lies farthest from everything the player sails to.
    float best = -1.0f;
    Vector3 at = land->localPosition();
    for (int d = 0; d < kIsletDirections; ++d) {
      const float a = 360.0f * static_cast<float>(d) / kIsletDirections;
      // Angle 0 is +z and 90 degrees is +x, so d = 4 gives (8, 0, 0).
      const Vector3 p = Quaternion::Euler(0, a, 0) * Vector3(0, 0, kIsletDistance);
      float nearest = 1e9f;
      for (const Vector3& q : keepClear) {
        // Adds the local offset straight to the world centre, which holds only while the group is
        // neither turned nor scaled.
        const Vector3 off = centre + p - q;
        // Measured flat, since height does not matter for what hides what, and to the islet's
        // centre: its shore is 4 metres nearer.
        nearest = std::min(nearest, Vector3(off.x, 0, off.z).magnitude());
      }
      // Strictly greater, so the first direction wins a tie. With nothing to keep clear of, every
      // direction scores 1e9 and the islet goes to +z.
      if (nearest > best) best = nearest, at = p;
    }
    land->set_localPosition(at);
  }
}

}  // namespace content
