// The shredder's scene: a workshop seen from the front, the shredder on the floor with
// its slot and rollers, and a hand coming down from above with the object to shred:
// a plank, a bottle, a cardboard box or a jerrycan, each a stack of segments. On top of
// it the screen: the timer, the money label, the tap hint and the end panel with the
// multiplier gauge.

#include <memory>
#include <string>

#include "content/MiniGameFrame.h"
#include "content/MiniGames.h"
#include "content/Shapes.h"
#include "content/UiBuild.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "game/minigames/MiniGame.h"
#include "game/minigames/MinigameManager.h"
#include "game/minigames/Shredder.h"

namespace content {

using namespace engine;
using namespace palette;

namespace {
// The workshop stands far from any map and from the other mini-games' places.
const Vector3 kOrigin(0, 600, 0);
constexpr float kPlayTime = 30.0f;  // seconds of the countdown

// The shredder: its top (the mouth) and the push target inside it.
constexpr float kBodyWidth = 5.0f;
constexpr float kBodyHeight = 3.0f;  // the mouth's height above the floor
constexpr float kBodyDepth = 3.0f;
constexpr float kMouthWidth = 3.6f;
constexpr float kMouthDepth = 1.4f;
constexpr float kTargetHeight = 1.5f;  // where a push leads, inside the body

// The hand: where it starts, and the grip the objects hang from. Every object is
// kObjectLength long, so its bottom starts kObjectGap above the mouth whatever its
// number of segments, and the palm reaches the mouth only after its last segment.
constexpr float kHandHeight = 7.5f;
constexpr float kGrip = -0.4f;  // units under the hand's centre
constexpr float kObjectLength = 3.6f;
constexpr float kPalmBottom = -0.3f;  // the hand's trigger, just above the grip
static_assert(kHandHeight + kGrip - kObjectLength > kBodyHeight,
              "an object must hang clear of the mouth when it arrives");

// ---- the objects --------------------------------------------------------------------

// One segment: a box trigger of its own (a little shorter than its look, so neighbours
// never count together) and the look, built by `look` around the segment's centre.
template <typename Look>
void Segment(game::ShredObject* object, int index, float height, Vector3 size, Look look) {
  GameObject* seg = GameObject::Create("Segment" + std::to_string(index), object->transform());
  seg->transform()->set_localPosition({0, -(static_cast<float>(index) + 0.5f) * height, 0});
  auto* box = seg->AddComponent<BoxCollider>();
  box->set_size({size.x, height * 0.9f, size.z});
  box->set_isTrigger(true);
  auto* s = seg->AddComponent<game::Segments>();
  s->_shredObject = object;
  look(seg->transform(), index);
  object->sections.push_back(seg);
}

// An object's root at the hand's grip, with `count` segments under it, top first.
template <typename Look>
Prefab ObjectTemplate(const char* name, int count, Vector3 size, Look look) {
  return Prefab{name, [name, count, size, look](Transform* parent) {
                  GameObject* root = GameObject::Create(name, parent);
                  root->transform()->set_localPosition({0, kGrip, 0});
                  auto* object = root->AddComponent<game::ShredObject>();
                  GameObject* start = GameObject::Create("StartPosition", root->transform());
                  object->startPosition = start->transform();
                  const float h = kObjectLength / static_cast<float>(count);
                  for (int i = 0; i < count; ++i) Segment(object, i, h, size, look);
                  return root;
                }};
}

Prefab Plank() {
  constexpr int kCount = 6;
  constexpr float h = kObjectLength / kCount;
  return ObjectTemplate("Plank", kCount, {0.9f, 0, 0.35f}, [](Transform* seg, int i) {
    static const auto wood = Flat(Color(0.7f, 0.45f, 0.22f, 1));
    static const auto dark = Flat(Color(0.55f, 0.33f, 0.15f, 1));
    static const auto nail = Flat(Color(0.75f, 0.75f, 0.8f, 1));
    Shape("Wood", seg, MeshKind::Box, {0, 0, 0}, {0.9f, h, 0.35f}, i % 2 ? dark : wood);
    Shape("Grain", seg, MeshKind::Box, {0.15f, 0, -0.18f}, {0.05f, h * 0.8f, 0.02f},
          i % 2 ? wood : dark);
    if (i == 2) Shape("Nail", seg, MeshKind::Sphere, {-0.2f, 0, -0.18f}, Vector3::one * 0.1f, nail);
  });
}

Prefab Bottle() {
  constexpr int kCount = 5;
  constexpr float h = kObjectLength / kCount;
  return ObjectTemplate("Bottle", kCount, {0.9f, 0, 0.9f}, [](Transform* seg, int i) {
    static const auto glass = Flat(Color(0.2f, 0.65f, 0.35f, 0.9f));
    static const auto cap = Flat(Color(0.9f, 0.2f, 0.2f, 1));
    static const auto label = Flat(Color(0.95f, 0.9f, 0.7f, 1));
    // Top down: cap and neck, shoulder, then the body with its label.
    if (i == 0) {
      Shape("Cap", seg, MeshKind::Cylinder, {0, h * 0.3f, 0}, {0.38f, h * 0.2f, 0.38f}, cap);
      Shape("Neck", seg, MeshKind::Cylinder, {0, -h * 0.2f, 0}, {0.3f, h * 0.3f, 0.3f}, glass);
    } else if (i == 1) {
      Shape("Shoulder", seg, MeshKind::Cone, {0, 0, 0}, {0.9f, h, 0.9f}, glass);
    } else {
      Shape("Body", seg, MeshKind::Cylinder, {0, 0, 0}, {0.9f, h / 2, 0.9f}, glass);
      if (i == 3)
        Shape("Label", seg, MeshKind::Box, {0, 0, -0.43f}, {0.7f, h * 0.7f, 0.05f}, label);
    }
  });
}

Prefab CardboardBox() {
  constexpr int kCount = 7;
  constexpr float h = kObjectLength / kCount;
  return ObjectTemplate("CardboardBox", kCount, {1.6f, 0, 1.0f}, [](Transform* seg, int i) {
    static const auto card = Flat(Color(0.8f, 0.62f, 0.38f, 1));
    static const auto edge = Flat(Color(0.68f, 0.5f, 0.3f, 1));
    static const auto tape = Flat(Color(0.92f, 0.85f, 0.6f, 1));
    Shape("Card", seg, MeshKind::Box, {0, 0, 0}, {1.6f, h, 1.0f}, card);
    Shape("Tape", seg, MeshKind::Box, {0, 0, -0.51f}, {0.3f, h, 0.02f}, tape);
    if (i == 0 || i == kCount - 1)
      Shape("Edge", seg, MeshKind::Box, {0, i == 0 ? h * 0.4f : -h * 0.4f, -0.51f},
            {1.6f, h * 0.2f, 0.03f}, edge);
  });
}

Prefab Jerrycan() {
  constexpr int kCount = 6;
  constexpr float h = kObjectLength / kCount;
  return ObjectTemplate("Jerrycan", kCount, {1.4f, 0, 0.6f}, [](Transform* seg, int i) {
    static const auto red = Flat(Color(0.85f, 0.2f, 0.15f, 1));
    static const auto darkRed = Flat(Color(0.6f, 0.12f, 0.1f, 1));
    static const auto black = Flat(Color(0.15f, 0.15f, 0.15f, 1));
    if (i == 0) {
      // The handle and the spout.
      Shape("Handle", seg, MeshKind::Box, {-0.2f, 0, 0}, {0.8f, h * 0.35f, 0.25f}, darkRed);
      Shape("Spout", seg, MeshKind::Cylinder, {0.45f, 0, 0}, {0.3f, h / 2, 0.3f}, black);
      Shape("Top", seg, MeshKind::Box, {0, -h * 0.35f, 0}, {1.4f, h * 0.3f, 0.6f}, red);
      return;
    }
    Shape("Can", seg, MeshKind::Box, {0, 0, 0}, {1.4f, h, 0.6f}, red);
    Shape("Ridge", seg, MeshKind::Box, {0, 0, -0.31f}, {0.9f, h * 0.25f, 0.02f}, darkRed,
          {0, 0, i % 2 ? 30.0f : -30.0f});
  });
}

// ---- the workshop ---------------------------------------------------------------------

void BuildRoom(Transform* room) {
  static const auto floor = Flat(Color(0.45f, 0.47f, 0.5f, 1));
  static const auto wall = Flat(Color(0.35f, 0.55f, 0.6f, 1));
  static const auto board = Flat(Color(0.55f, 0.4f, 0.25f, 1));
  static const auto tool = Flat(Color(0.2f, 0.22f, 0.25f, 1));
  Shape("Floor", room, MeshKind::Box, {0, -0.2f, 0}, {16, 0.4f, 10}, floor);
  Shape("Wall", room, MeshKind::Box, {0, 7, 3.5f}, {16, 15, 0.3f}, wall);
  // A pegboard with a few tools behind the shredder.
  Shape("Pegboard", room, MeshKind::Box, {0, 9.5f, 3.3f}, {6, 3, 0.1f}, board);
  Shape("Wrench", room, MeshKind::Box, {-1.8f, 9.5f, 3.2f}, {0.25f, 2.0f, 0.05f}, tool, {0, 0, 20});
  Shape("Hammer", room, MeshKind::Box, {0.2f, 9.4f, 3.2f}, {0.2f, 2.0f, 0.05f}, tool);
  Shape("HammerHead", room, MeshKind::Box, {0.2f, 10.4f, 3.2f}, {0.9f, 0.35f, 0.06f}, tool);
  Shape("Saw", room, MeshKind::Box, {2.0f, 9.5f, 3.2f}, {1.2f, 1.8f, 0.05f}, tool, {0, 0, -10});
}

// The shredder's body, seen from the front: a yellow block with warning stripes, a dark
// slot on top between two toothed rollers, and a bin of shreds at its foot.
void BuildBody(Transform* room) {
  static const auto yellow = Flat(Color(0.98f, 0.75f, 0.15f, 1));
  static const auto black = Flat(Color(0.12f, 0.12f, 0.14f, 1));
  static const auto steel = Flat(Color(0.7f, 0.72f, 0.78f, 1));
  static const auto light = Flat(Color(0.3f, 0.95f, 0.4f, 1));
  GameObject* body = GameObject::Create("Body", room);
  Transform* b = body->transform();
  Shape("Block", b, MeshKind::Box, {0, kBodyHeight / 2, 0}, {kBodyWidth, kBodyHeight, kBodyDepth},
        yellow);
  for (int i = 0; i < 7; ++i)
    Shape("Stripe", b, MeshKind::Box,
          {-kBodyWidth / 2 + 0.4f + 0.7f * static_cast<float>(i), 0.35f, -kBodyDepth / 2 - 0.01f},
          {0.25f, 0.7f, 0.02f}, black, {0, 0, 35});
  Shape("Slot", b, MeshKind::Box, {0, kBodyHeight + 0.01f, 0},
        {kMouthWidth + 0.2f, 0.04f, kMouthDepth}, black);
  for (float z : {-0.35f, 0.35f}) {
    Shape("Roller", b, MeshKind::Cylinder, {0, kBodyHeight - 0.05f, z},
          {0.45f, kMouthWidth / 2, 0.45f}, steel, {0, 0, 90});
    for (int t = 0; t < 9; ++t)
      Shape("Tooth", b, MeshKind::Box,
            {-kMouthWidth / 2 + 0.2f + 0.4f * static_cast<float>(t), kBodyHeight + 0.15f, z},
            {0.12f, 0.15f, 0.5f}, steel, {0, 0, 45});
  }
  Shape("Lamp", b, MeshKind::Sphere, {kBodyWidth / 2 - 0.5f, kBodyHeight - 0.5f, -kBodyDepth / 2},
        Vector3::one * 0.35f, light);
  Shape("Plate", b, MeshKind::Box, {0, 1.7f, -kBodyDepth / 2 - 0.02f}, {2.6f, 0.8f, 0.02f}, black);
  Shape("PlateText", b, MeshKind::Box, {0, 1.7f, -kBodyDepth / 2 - 0.04f}, {2.2f, 0.15f, 0.02f},
        yellow);
}

// The mouth: the trigger the segments and the hand meet (a kinematic body, so the
// pieces without one report their contacts with it), and the chips it sprays.
game::Shredder* BuildMouth(Transform* room) {
  GameObject* mouth = GameObject::Create("Mouth", room);
  mouth->transform()->set_localPosition({0, kBodyHeight - 1.0f, 0});
  mouth->AddComponent<Rigidbody>()->set_isKinematic(true);
  auto* box = mouth->AddComponent<BoxCollider>();
  box->set_size({kMouthWidth, 2.0f, kMouthDepth});
  box->set_isTrigger(true);
  auto* shredder = mouth->AddComponent<game::Shredder>();
  GameObject* chips = GameObject::Create("Chips", mouth->transform());
  chips->transform()->set_localPosition({0, 1.15f, -0.3f});
  auto* burst = chips->AddComponent<ParticleBurst>();
  burst->count = 0;
  burst->playOnAwake = false;
  burst->spreadAngle = 55.0f;
  burst->minSpeed = 3.0f;
  burst->maxSpeed = 6.0f;
  burst->minLifetime = 0.35f;
  burst->maxLifetime = 0.7f;
  burst->startSize = 0.22f;
  burst->endSize = 0.08f;
  burst->startColor = Color(0.95f, 0.9f, 0.75f, 1);
  chips->SetActive(false);
  shredder->particle = chips;
  return shredder;
}

// A hand: the palm, four fingers and a thumb pinching the object's top, the cuff and
// the sleeve going up out of the picture.
GameObject* HandLook(const char* name, Transform* hand, Color skin, bool hurt) {
  static const auto sleeve = Flat(Color(0.2f, 0.4f, 0.8f, 1));
  static const auto cuff = Flat(Color(0.95f, 0.95f, 0.95f, 1));
  static const auto star = Flat(Color(1.0f, 0.9f, 0.2f, 1));
  const auto flesh = Flat(skin);
  GameObject* look = GameObject::Create(name, hand);
  Transform* t = look->transform();
  Shape("Palm", t, MeshKind::Box, {0, 0.05f, 0}, {1.3f, 0.55f, 0.8f}, flesh);
  for (int f = 0; f < 4; ++f)
    Shape("Finger", t, MeshKind::Box, {-0.45f + 0.3f * static_cast<float>(f), -0.3f, -0.45f},
          {0.22f, 0.5f, 0.2f}, flesh);
  Shape("Thumb", t, MeshKind::Box, {0.75f, -0.15f, 0}, {0.22f, 0.45f, 0.25f}, flesh, {0, 0, 25});
  Shape("Cuff", t, MeshKind::Cylinder, {0, 0.45f, 0}, {0.9f, 0.12f, 0.75f}, cuff);
  Shape("Sleeve", t, MeshKind::Cylinder, {0, 4.5f, 0}, {0.8f, 3.9f, 0.7f}, sleeve);
  if (hurt) {
    Shape("Bandage", t, MeshKind::Box, {0, 0.05f, -0.41f}, {1.32f, 0.18f, 0.02f}, cuff);
    for (int s = 0; s < 3; ++s)
      Shape("Star", t, MeshKind::Sphere,
            {-0.9f + 0.9f * static_cast<float>(s), 0.85f + (s == 1 ? 0.25f : 0.0f), -0.5f},
            Vector3::one * 0.28f, star);
  }
  return look;
}

game::ShredHand* BuildHand(Transform* room, game::Shredder* shredder) {
  GameObject* target = GameObject::Create("PushTarget", room);
  target->transform()->set_localPosition({0, kTargetHeight, 0});
  GameObject* handGo = GameObject::Create("Hand", room);
  handGo->transform()->set_localPosition({0, kHandHeight, 0});
  // The palm's trigger: the only part of the hand the shredder can hurt.
  auto* palm = handGo->AddComponent<BoxCollider>();
  constexpr float kPalmHeight = 0.5f;
  palm->set_center({0, kPalmBottom + kPalmHeight / 2, 0});
  palm->set_size({1.3f, kPalmHeight, 0.8f});
  palm->set_isTrigger(true);
  auto* hand = handGo->AddComponent<game::ShredHand>();
  hand->targetTransform = target->transform();
  hand->shredder = shredder;
  hand->startHand =
      HandLook("StartHand", handGo->transform(), Color(0.98f, 0.78f, 0.62f, 1), false);
  hand->HitHand = HandLook("HitHand", handGo->transform(), Color(0.95f, 0.45f, 0.4f, 1), true);
  hand->HitHand->SetActive(false);
  return hand;
}

}  // namespace

void BuildShredderScene(Scene&) {
  BuildMiniGameStage(Color(0.25f, 0.38f, 0.42f, 1), kOrigin + Vector3(0, 6.2f, -14.5f),
                     Quaternion::Euler(6, 0, 0), {40, -25, 0});

  GameObject* room = GameObject::Create("Workshop");
  room->transform()->set_position(kOrigin);
  BuildRoom(room->transform());
  BuildBody(room->transform());
  game::Shredder* shredder = BuildMouth(room->transform());
  game::ShredHand* hand = BuildHand(room->transform(), shredder);
  auto* spawner = GameObject::Create("ObjectSpawner", room->transform())
                      ->AddComponent<game::HandObjectSpawner>();
  spawner->childHand = hand->transform();
  spawner->_shredHand = hand;
  spawner->shredObjects = {Plank(), Bottle(), CardboardBox(), Jerrycan()};

  GameObject* canvas = MakeCanvas("MiniGameCanvas", 10);
  auto* game = canvas->AddComponent<game::ShredderMiniGame>();
  game->_shredHand = hand;
  game->_objectSpawner = spawner;
  hand->_shredderMiniGame = game;
  MiniGameScreen screen;
  screen.timerFace = Color(0.95f, 0.6f, 0.1f, 1);
  screen.seconds = kPlayTime;
  screen.bandHeight = 260;
  screen.titleY = 55;
  screen.hint = {
      {"Sub", -30, 70, "hold to push it into the shredder", 40, kWhite},
      {"Warn", -85, 60, "let go before your hand goes in!", 36, Color(1.0f, 0.8f, 0.3f, 1)}};
  screen.endTitle = "ALL SHREDDED!";
  // The bills burst at the height of the shredder's mouth.
  screen.billsFrom = shredder->particle->transform();
  BuildMiniGameScreen(game, canvas->transform(), screen);
}

}  // namespace content
