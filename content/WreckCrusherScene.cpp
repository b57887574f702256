// The wreck crusher's scene: a conveyor belt running down the screen towards the
// player, a hydraulic press straddling it halfway, a bin at the belt's end for the
// scrap that got by, all seen from above and in front; and the screen over it: the
// timer, the money label, the tap hint and the end panel with the multiplier gauge.

#include <memory>
#include <string>

#include "content/MiniGameFrame.h"
#include "content/MiniGames.h"
#include "content/Shapes.h"
#include "content/UiBuild.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "game/minigames/MiniGame.h"
#include "game/minigames/WreckMiniGame.h"

namespace content {

using namespace engine;
using namespace palette;

namespace {
// The yard stands far from any map and from the other mini-games.
const Vector3 kOrigin(0, 500, 1000);
constexpr float kPlayTime = 30.0f;      // seconds of the countdown
constexpr float kBeltHalfWidth = 1.9f;  // units
constexpr float kBeltNear = -5.0f;      // z of the belt's near end (the bin's side)
constexpr float kBeltFar = 12.0f;       // z of the belt's far end (the spawner's side)
constexpr float kBeltThick = 0.5f;      // units under the belt's top at y = 0
constexpr float kSlatGap = 1.0f;        // units between two slats of the belt
constexpr float kRollerRadius = 0.45f;  // units
constexpr float kHeadRest = 4.6f;       // y of the head's centre, parked
constexpr float kHeadLow = 0.6f;        // y of the head's centre at its lowest point
constexpr float kPillarX = 2.9f;        // units either side of the belt's middle
constexpr float kBeamY = 6.8f;          // y of the press's top beam
const Vector3 kHeadSize(3.2f, 1.0f, 2.0f);
constexpr int kIconPool = 60;             // money icons: enough for a run of quick crushes
constexpr float kCameraPitch = 62.0f;     // degrees down
constexpr float kCameraDistance = 21.0f;  // units from the point it looks at
const Vector3 kCameraAim(0, 0.5f, 2.6f);  // the point it looks at

// ---- the looping movements of the conveyor ----

std::shared_ptr<const AnimatorController> Looping(std::shared_ptr<AnimationClip> clip) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Run", std::move(clip), true);
  return c;
}

// The slats slide one gap towards the near end, then start over: an endless belt at
// the pace of the scrap on it.
std::shared_ptr<const AnimatorController> BeltController() {
  static const std::shared_ptr<const AnimatorController> kController = [] {
    auto clip = std::make_shared<AnimationClip>("Belt");
    clip->LocalPosition(
        "Slats", {{0.0f, {0, 0, 0}}, {kSlatGap / game::PaletteItem::kPace, {0, 0, -kSlatGap}}});
    return Looping(clip);
  }();
  return kController;
}

// A roller's turn, its rim keeping pace with the belt.
std::shared_ptr<const AnimatorController> RollerController() {
  static const std::shared_ptr<const AnimatorController> kController = [] {
    constexpr float kTurn = 2.0f * 3.14159265f * kRollerRadius / game::PaletteItem::kPace;
    auto clip = std::make_shared<AnimationClip>("Roller");
    clip->LocalEulerAngles("",
                           {{0.0f, {0, 0, 0}}, {kTurn / 2, {-180, 0, 0}}, {kTurn, {-360, 0, 0}}});
    return Looping(clip);
  }();
  return kController;
}

// ---- scrap ----

// A burst of bits in the item's colours where it was crushed.
Prefab CrushBurst(Color colour) {
  return Prefab{"CrushBurst", [colour](Transform* parent) {
                  GameObject* go = GameObject::Create("CrushBurst", parent);
                  auto* burst = go->AddComponent<ParticleBurst>();
                  burst->count = 18;
                  burst->minSpeed = 2.5f;
                  burst->maxSpeed = 6.0f;
                  burst->minLifetime = 0.35f;
                  burst->maxLifetime = 0.7f;
                  burst->startSize = 0.28f;
                  burst->endSize = 0.08f;
                  burst->startColor = colour;
                  burst->spreadAngle = 80.0f;
                  burst->stopAction = BurstStopAction::Destroy;
                  return go;
                }};
}

using Model = void (*)(Transform*);

// A template of scrap: a body that slides on the belt without tumbling, one box
// collider of `size` resting on the belt, and its model.
Prefab ScrapTemplate(const char* name, Vector3 size, Color burst, Model model) {
  return Prefab{name, [=](Transform* parent) {
                  GameObject* go = GameObject::Create(name, parent);
                  auto* rb = go->AddComponent<Rigidbody>();
                  rb->set_constraints(RigidbodyConstraints::FreezeRotation);
                  auto* box = go->AddComponent<BoxCollider>();
                  box->set_size(size);
                  box->set_center({0, size.y / 2, 0});
                  auto* item = go->AddComponent<game::PaletteItem>();
                  item->crushEffect = CrushBurst(burst);
                  model(go->transform());
                  return go;
                }};
}

void BarrelModel(Transform* t) {
  static const auto rust = Flat(Color(0.78f, 0.36f, 0.16f, 1));
  static const auto band = Flat(Color(0.45f, 0.2f, 0.1f, 1));
  Shape("Drum", t, MeshKind::Cylinder, {0, 0.6f, 0}, {0.9f, 0.6f, 0.9f}, rust);
  for (float y : {0.25f, 0.95f})
    Shape("Band", t, MeshKind::Cylinder, {0, y, 0}, {0.94f, 0.04f, 0.94f}, band);
}

void HullModel(Transform* t) {
  static const auto hull = Flat(Color(0.92f, 0.92f, 0.88f, 1));
  static const auto stripe = Flat(Color(0.2f, 0.45f, 0.8f, 1));
  static const auto cabin = Flat(Color(0.6f, 0.75f, 0.85f, 1));
  Shape("Hull", t, MeshKind::Box, {0, 0.3f, 0}, {1.0f, 0.5f, 1.4f}, hull);
  Shape("Bow", t, MeshKind::Box, {0, 0.3f, 0.75f}, {0.7f, 0.5f, 0.7f}, hull, {0, 45, 0});
  Shape("Stripe", t, MeshKind::Box, {0, 0.45f, 0}, {1.02f, 0.1f, 1.42f}, stripe);
  Shape("Cabin", t, MeshKind::Box, {0, 0.75f, -0.2f}, {0.7f, 0.45f, 0.6f}, cabin, {0, 0, 8});
}

void CarModel(Transform* t) {
  static const auto body = Flat(Color(0.3f, 0.65f, 0.45f, 1));
  static const auto glass = Flat(Color(0.65f, 0.8f, 0.9f, 1));
  static const auto tyre = Flat(Color(0.12f, 0.12f, 0.14f, 1));
  Shape("Body", t, MeshKind::Box, {0, 0.4f, 0}, {1.1f, 0.45f, 1.6f}, body, {0, 0, -4});
  Shape("Cab", t, MeshKind::Box, {0, 0.8f, -0.1f}, {0.95f, 0.4f, 0.8f}, glass);
  for (float x : {-0.55f, 0.55f})
    for (float z : {-0.55f, 0.55f})
      Shape("Wheel", t, MeshKind::Cylinder, {x, 0.22f, z}, {0.42f, 0.08f, 0.42f}, tyre, {0, 0, 90});
}

void FridgeModel(Transform* t) {
  static const auto white = Flat(Color(0.95f, 0.95f, 0.97f, 1));
  static const auto dark = Flat(Color(0.25f, 0.3f, 0.35f, 1));
  Shape("Box", t, MeshKind::Box, {0, 0.6f, 0}, {0.9f, 1.2f, 0.8f}, white, {0, 0, 6});
  Shape("Door", t, MeshKind::Cylinder, {0, 0.55f, -0.41f}, {0.5f, 0.02f, 0.5f}, dark, {90, 0, 0});
  Shape("Panel", t, MeshKind::Box, {0, 1.1f, -0.41f}, {0.7f, 0.12f, 0.02f}, dark);
}

void CrateModel(Transform* t) {
  static const auto wood = Flat(Color(0.72f, 0.55f, 0.3f, 1));
  static const auto plank = Flat(Color(0.55f, 0.38f, 0.2f, 1));
  Shape("Crate", t, MeshKind::Box, {0, 0.45f, 0}, {0.9f, 0.9f, 0.9f}, wood, {0, 12, 0});
  Shape("Brace", t, MeshKind::Box, {0, 0.45f, 0}, {0.92f, 0.15f, 0.92f}, plank, {0, 12, 0});
  Shape("Post", t, MeshKind::Box, {0, 0.45f, 0}, {0.15f, 0.92f, 0.92f}, plank, {0, 12, 0});
}

std::vector<Prefab> ScrapTemplates() {
  return {
      ScrapTemplate("Barrel", {0.9f, 1.2f, 0.9f}, Color(0.78f, 0.36f, 0.16f, 1), BarrelModel),
      ScrapTemplate("Hull", {1.0f, 1.0f, 1.8f}, Color(0.92f, 0.92f, 0.88f, 1), HullModel),
      ScrapTemplate("Car", {1.1f, 1.0f, 1.6f}, Color(0.3f, 0.65f, 0.45f, 1), CarModel),
      ScrapTemplate("Fridge", {0.9f, 1.2f, 0.8f}, Color(0.95f, 0.95f, 0.97f, 1), FridgeModel),
      ScrapTemplate("Crate", {0.9f, 0.9f, 0.9f}, Color(0.72f, 0.55f, 0.3f, 1), CrateModel),
  };
}

// ---- the yard ----

// The belt with its slats, the side rails and the rollers at both ends; returns the
// belt (with its animator) and, through `wheels`, the rollers' parent.
GameObject* BuildBelt(Transform* yard, GameObject*& wheels) {
  static const auto rubber = Flat(Color(0.2f, 0.21f, 0.24f, 1));
  static const auto slat = Flat(Color(0.34f, 0.36f, 0.4f, 1));
  static const auto rail = Flat(Color(0.98f, 0.78f, 0.12f, 1));
  static const auto steel = Flat(Color(0.62f, 0.65f, 0.7f, 1));
  static const auto leg = Flat(Color(0.3f, 0.3f, 0.34f, 1));
  const float length = kBeltFar - kBeltNear;
  const float middle = (kBeltFar + kBeltNear) / 2;
  GameObject* belt = Slab("Belt", yard, {0, -kBeltThick / 2, middle},
                          {kBeltHalfWidth * 2, kBeltThick, length}, rubber);
  GameObject* slats = GameObject::Create("Slats", belt->transform());
  for (float z = -length / 2 + 0.3f; z < length / 2 + kSlatGap; z += kSlatGap)
    Shape("Slat", slats->transform(), MeshKind::Box, {0, kBeltThick / 2 + 0.01f, z},
          {kBeltHalfWidth * 2 - 0.1f, 0.02f, 0.18f}, slat);
  auto* beltAnimator = belt->AddComponent<Animator>();
  beltAnimator->set_controller(BeltController());
  beltAnimator->set_enabled(false);
  for (float side : {-1.0f, 1.0f}) {
    Slab(side < 0 ? "RailLeft" : "RailRight", yard,
         {side * (kBeltHalfWidth + 0.15f), 0.35f, middle}, {0.3f, 0.7f, length}, rail);
    for (float z = kBeltNear + 1.0f; z < kBeltFar; z += 4.0f)
      Shape("Leg", yard, MeshKind::Box, {side * (kBeltHalfWidth - 0.2f), -1.6f, z},
            {0.3f, 2.4f, 0.3f}, leg);
  }
  wheels = GameObject::Create("Rollers", yard);
  for (float z : {kBeltNear, kBeltFar}) {
    GameObject* roller = GameObject::Create("Roller", wheels->transform());
    roller->transform()->set_localPosition({0, -kBeltThick / 2, z});
    Shape("Drum", roller->transform(), MeshKind::Cylinder, {0, 0, 0},
          {kRollerRadius * 2, kBeltHalfWidth + 0.05f, kRollerRadius * 2}, steel, {0, 0, 90});
    for (float side : {-1.0f, 1.0f})
      Shape("Spoke", roller->transform(), MeshKind::Box, {side * (kBeltHalfWidth + 0.08f), 0, 0},
            {0.04f, kRollerRadius * 1.9f, 0.16f}, leg);
    auto* spin = roller->AddComponent<Animator>();
    spin->set_controller(RollerController());
    spin->set_enabled(false);
  }
  return belt;
}

// The press: two pillars and a beam over the belt, the head hanging from its ram, and
// the head's lowest point just above the belt.
game::Crusher* BuildPress(Transform* yard) {
  static const auto frame = Flat(Color(0.98f, 0.78f, 0.12f, 1));
  static const auto stripe = Flat(Color(0.12f, 0.12f, 0.14f, 1));
  static const auto steel = Flat(Color(0.55f, 0.58f, 0.64f, 1));
  static const auto ram = Flat(Color(0.85f, 0.88f, 0.92f, 1));
  static const auto plate = Flat(Color(0.4f, 0.42f, 0.48f, 1));
  GameObject* press = GameObject::Create("Press", yard);
  Transform* p = press->transform();
  for (float side : {-1.0f, 1.0f}) {
    Shape("Pillar", p, MeshKind::Box, {side * kPillarX, kBeamY / 2 - 0.6f, 0},
          {0.6f, kBeamY + 1.2f, 0.9f}, frame);
    for (float y = 0.5f; y < kBeamY - 0.5f; y += 1.2f)
      Shape("Hazard", p, MeshKind::Box, {side * kPillarX, y, -0.46f}, {0.62f, 0.3f, 0.02f}, stripe,
            {0, 0, side * 30});
  }
  Shape("Beam", p, MeshKind::Box, {0, kBeamY, 0}, {kPillarX * 2 + 0.6f, 0.9f, 1.1f}, frame);
  Shape("Housing", p, MeshKind::Cylinder, {0, kBeamY + 0.8f, 0}, {1.1f, 0.8f, 1.1f}, steel);

  auto* crusher = press->AddComponent<game::Crusher>();
  GameObject* head = GameObject::Create("CrusherHead", p);
  head->transform()->set_localPosition({0, kHeadRest, 0});
  auto* trigger = head->AddComponent<BoxCollider>();
  trigger->set_size(kHeadSize);
  trigger->set_isTrigger(true);
  head->AddComponent<game::CrusherHead>();
  Transform* h = head->transform();
  Shape("Block", h, MeshKind::Box, {0, 0.1f, 0}, {kHeadSize.x, kHeadSize.y - 0.2f, kHeadSize.z},
        steel);
  Shape("Plate", h, MeshKind::Box, {0, -kHeadSize.y / 2 + 0.1f, 0},
        {kHeadSize.x + 0.1f, 0.2f, kHeadSize.z + 0.1f}, plate);
  for (int i = 0; i < 5; ++i)
    Shape("Hazard", h, MeshKind::Box,
          {-1.2f + 0.6f * static_cast<float>(i), 0.1f, -kHeadSize.z / 2 - 0.01f},
          {0.25f, 0.75f, 0.02f}, stripe, {0, 0, 35});
  Shape("Ram", h, MeshKind::Cylinder, {0, 2.6f, 0}, {0.6f, 2.2f, 0.6f}, ram);
  crusher->crusherHead = head;

  GameObject* low = GameObject::Create("TargetPos", p);
  low->transform()->set_localPosition({0, kHeadLow, 0});
  crusher->targetPos = low->transform();
  return crusher;
}

// The bin under the belt's near end: the scrap the press missed drops in.
void BuildBin(Transform* yard) {
  static const auto bin = Flat(Color(0.85f, 0.3f, 0.3f, 1));
  static const auto inside = Flat(Color(0.35f, 0.12f, 0.12f, 1));
  GameObject* root = GameObject::Create("ScrapBin", yard);
  root->transform()->set_localPosition({0, -3.0f, kBeltNear - 1.6f});
  auto* trigger = root->AddComponent<BoxCollider>();
  trigger->set_size({kBeltHalfWidth * 2 + 3, 3.0f, 4.0f});
  trigger->set_isTrigger(true);
  root->AddComponent<game::ScrapBin>();
  Shape("Inside", root->transform(), MeshKind::Box, {0, 1.2f, 0.2f}, {4.2f, 0.1f, 2.6f}, inside);
  Shape("Front", root->transform(), MeshKind::Box, {0, 0.2f, -1.4f}, {4.6f, 2.2f, 0.2f}, bin);
  for (float side : {-1.0f, 1.0f})
    Shape("Side", root->transform(), MeshKind::Box, {side * 2.2f, 0.2f, 0}, {0.2f, 2.2f, 2.8f},
          bin);
}

void BuildGround(Transform* yard) {
  static const auto ground = Flat(Color(0.36f, 0.4f, 0.45f, 1));
  static const auto line = Flat(Color(0.98f, 0.78f, 0.12f, 1));
  Shape("Ground", yard, MeshKind::Box, {0, -2.9f, 3}, {40, 0.2f, 40}, ground);
  for (float side : {-1.0f, 1.0f})
    Shape("Line", yard, MeshKind::Box, {side * 4.2f, -2.78f, 3}, {0.25f, 0.02f, 30}, line);
}

}  // namespace

void BuildWreckCrusherScene(Scene&) {
  // Steep enough to see the whole belt from the spawner to the bin in a portrait
  // screen, with the press standing up halfway.
  const Quaternion look = Quaternion::Euler(kCameraPitch, 0, 0);
  BuildMiniGameStage(Color(0.55f, 0.72f, 0.85f, 1),
                     kOrigin + kCameraAim - look * Vector3::forward * kCameraDistance, look,
                     {50, -30, 0});

  // The game's root holds the yard, so it finds its press and spawner among its children.
  GameObject* yard = GameObject::Create("WreckYard");
  yard->transform()->set_position(kOrigin);
  auto* game = yard->AddComponent<game::WreckMiniGame>();
  Transform* y = yard->transform();
  BuildGround(y);
  GameObject* wheels = nullptr;
  game->palette = BuildBelt(y, wheels);
  game->wheelParent = wheels;
  game::Crusher* crusher = BuildPress(y);
  BuildBin(y);
  GameObject* spawnerGo = GameObject::Create("ScrapSpawner", y);
  spawnerGo->transform()->set_localPosition({0, 0.05f, kBeltFar - 1.0f});
  auto* spawner = spawnerGo->AddComponent<game::PaletteItemSpawner>();
  spawner->items = ScrapTemplates();
  GameObject* billsFrom = GameObject::Create("BillsFrom", crusher->transform());
  billsFrom->transform()->set_localPosition({0, 1.0f, 0});

  GameObject* canvas = MakeCanvas("MiniGameCanvas", 10);
  MiniGameScreen screen;
  screen.timerFace = Color(0.9f, 0.55f, 0.1f, 1);
  screen.seconds = kPlayTime;
  screen.hint = {{"Sub", -55, 70, "hold to slam the press on the scrap", 40, kWhite}};
  screen.endTitle = "SCRAP CRUSHED!";
  screen.billsFrom = billsFrom->transform();
  screen.iconPool = kIconPool;
  BuildMiniGameScreen(game, canvas->transform(), screen);
}

}  // namespace content
