// The claw machine's scene: a glass case seen from the front with five prize boxes
// along its floor, the claw on its rail above them, and the screen on top of it: the
// timer, the money label, the duck counter, the tap hint and the end panel with the
// multiplier gauge.

#include <memory>
#include <string>

#include "content/MiniGameFrame.h"
#include "content/MiniGames.h"
#include "content/Shapes.h"
#include "content/UiBuild.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "game/minigames/ClawMachine.h"
#include "game/minigames/MiniGame.h"
#include "game/minigames/MinigameManager.h"

namespace content {

using namespace engine;
using namespace palette;

namespace {
// The machine stands far from any map, so nothing of a sea map shares its space.
const Vector3 kOrigin(0, 500, 0);
constexpr float kPlayTime = 30.0f;   // seconds of the countdown
constexpr int kDucks = 5;            // ducks to drop
constexpr int kBoxes = 5;            // prize boxes, multipliers 1 to 5
constexpr float kBoxWidth = 2.5f;    // units
constexpr float kBoxWall = 1.4f;     // units, the height of the walls between boxes
constexpr float kCaseDepth = 2.0f;   // units between the glass and the back wall
constexpr float kClawHeight = 8.0f;  // units above the floor
constexpr float kRailHalf = 5.0f;    // units the claw travels either side
constexpr float kClawSpeed = 3.5f;   // units per second
constexpr float kDuckRadius = 0.45f;

Color BoxColour(int k) {
  static const Color kColours[kBoxes] = {Color(0.35f, 0.65f, 0.95f, 1), Color(0.3f, 0.8f, 0.45f, 1),
                                         Color(0.98f, 0.75f, 0.2f, 1), Color(0.98f, 0.5f, 0.2f, 1),
                                         Color(0.9f, 0.25f, 0.45f, 1)};
  return kColours[k];
}

// A rubber duck: a body, a head and a beak, on a body that hangs kinematic in the claw
// and falls in the case's plane once let go.
Prefab DuckTemplate() {
  return Prefab{
      "Duck", [](Transform* parent) {
        static const auto yellow = Flat(Color(1.0f, 0.85f, 0.1f, 1));
        static const auto orange = Flat(Color(1.0f, 0.5f, 0.1f, 1));
        static const auto ink = Flat(Color(0.1f, 0.1f, 0.1f, 1));
        GameObject* duck = GameObject::Create("Duck", parent);
        auto* rb = duck->AddComponent<Rigidbody>();
        rb->set_isKinematic(true);
        rb->set_constraints(RigidbodyConstraints::FreezePositionZ |
                            RigidbodyConstraints::FreezeRotation);
        duck->AddComponent<SphereCollider>()->set_radius(kDuckRadius);
        duck->AddComponent<game::GameMachineObject>();
        Transform* t = duck->transform();
        Shape("Body", t, MeshKind::Sphere, {0, -0.1f, 0}, {1.0f, 0.75f, 0.8f}, yellow);
        Shape("Head", t, MeshKind::Sphere, {0.25f, 0.35f, 0}, Vector3::one * 0.5f, yellow);
        Shape("Beak", t, MeshKind::Cone, {0.55f, 0.32f, 0}, {0.2f, 0.25f, 0.2f}, orange,
              {0, 0, -90});
        Shape("Eye", t, MeshKind::Sphere, {0.38f, 0.45f, -0.2f}, Vector3::one * 0.09f, ink);
        return duck;
      }};
}

void BuildCase(Transform* machine) {
  static const auto frame = Flat(Color(0.85f, 0.2f, 0.45f, 1));
  static const auto back = Flat(Color(0.25f, 0.15f, 0.4f, 1));
  static const auto glass = Flat(Color(0.75f, 0.9f, 1.0f, 0.12f));
  const float halfWidth = kBoxWidth * kBoxes / 2.0f;
  const float height = kClawHeight + 2.5f;
  Slab("Floor", machine, {0, -0.2f, 0}, {halfWidth * 2 + 1, 0.4f, kCaseDepth + 1}, frame);
  Slab("Back", machine, {0, height / 2, kCaseDepth / 2 + 0.1f}, {halfWidth * 2 + 1, height, 0.2f},
       back);
  Slab("WallLeft", machine, {-halfWidth - 0.25f, height / 2, 0}, {0.5f, height, kCaseDepth}, frame);
  Slab("WallRight", machine, {halfWidth + 0.25f, height / 2, 0}, {0.5f, height, kCaseDepth}, frame);
  Slab("Roof", machine, {0, height + 0.3f, 0}, {halfWidth * 2 + 1, 0.6f, kCaseDepth + 1}, frame);
  // The glass: a collider the ducks cannot pass, drawn faintly.
  Slab("Glass", machine, {0, height / 2, -kCaseDepth / 2 - 0.1f}, {halfWidth * 2, height, 0.1f},
       glass);
  Shape("Base", machine, MeshKind::Box, {0, -1.6f, -0.2f},
        {halfWidth * 2 + 1.4f, 2.4f, kCaseDepth + 1.6f}, frame);
}

void BuildBoxes(Transform* machine) {
  static const auto wall = Flat(Color(0.95f, 0.95f, 1.0f, 1));
  const float left = -kBoxWidth * kBoxes / 2.0f;
  for (int k = 0; k <= kBoxes; ++k) {
    const float x = left + kBoxWidth * static_cast<float>(k);
    if (k > 0 && k < kBoxes)
      Slab("Divider" + std::to_string(k), machine, {x, kBoxWall / 2, 0},
           {0.2f, kBoxWall, kCaseDepth}, wall);
  }
  for (int k = 0; k < kBoxes; ++k) {
    const float x = left + kBoxWidth * (static_cast<float>(k) + 0.5f);
    GameObject* box = GameObject::Create("Box" + std::to_string(k + 1), machine);
    box->transform()->set_localPosition({x, kBoxWall / 2, 0});
    auto* trigger = box->AddComponent<BoxCollider>();
    trigger->set_size({kBoxWidth - 0.4f, kBoxWall - 0.2f, kCaseDepth - 0.2f});
    trigger->set_isTrigger(true);
    box->AddComponent<game::MultiplayerBox>()->multiplayer = k + 1;
    Shape("Bottom", box->transform(), MeshKind::Box, {0, -kBoxWall / 2 + 0.05f, 0},
          {kBoxWidth - 0.2f, 0.1f, kCaseDepth}, Flat(BoxColour(k)));
    Shape("Front", box->transform(), MeshKind::Box, {0, -0.25f, -kCaseDepth / 2 + 0.05f},
          {kBoxWidth - 0.2f, kBoxWall - 0.5f, 0.1f}, Flat(BoxColour(k)));
    // The multiplier, written on the box's front in pips: one disc per step.
    for (int p = 0; p <= k; ++p)
      Shape("Pip", box->transform(), MeshKind::Cylinder,
            {(static_cast<float>(p) - static_cast<float>(k) / 2.0f) * 0.38f, -0.25f,
             -kCaseDepth / 2 - 0.02f},
            {0.28f, 0.02f, 0.28f}, Flat(kWhite), {90, 0, 0});
  }
}

game::GameMachineHand* BuildClaw(Transform* machine) {
  static const auto metal = Flat(Color(0.8f, 0.82f, 0.88f, 1));
  static const auto dark = Flat(Color(0.3f, 0.3f, 0.35f, 1));
  Shape("Rail", machine, MeshKind::Box, {0, kClawHeight + 1.6f, 0},
        {kRailHalf * 2 + 1.5f, 0.25f, 0.4f}, dark);
  GameObject* claw = GameObject::Create("Claw", machine);
  claw->transform()->set_localPosition({0, kClawHeight, 0});
  auto* rail = claw->AddComponent<game::ClawRail>();
  rail->halfLength = kRailHalf;
  rail->speed = kClawSpeed;
  auto* hand = claw->AddComponent<game::GameMachineHand>();
  hand->_animator = rail;
  Transform* t = claw->transform();
  Shape("Trolley", t, MeshKind::Box, {0, 1.55f, 0}, {0.8f, 0.35f, 0.6f}, dark);
  Shape("Cable", t, MeshKind::Box, {0, 0.9f, 0}, {0.08f, 1.2f, 0.08f}, metal);
  Shape("Head", t, MeshKind::Sphere, {0, 0.25f, 0}, {0.7f, 0.5f, 0.7f}, metal);
  GameObject* open = GameObject::Create("OpenHand", t);
  GameObject* closed = GameObject::Create("CloseHand", t);
  for (float side : {-1.0f, 1.0f}) {
    Shape("Prong", open->transform(), MeshKind::Box, {side * 0.55f, -0.3f, 0}, {0.12f, 0.9f, 0.12f},
          metal, {0, 0, side * 35});
    Shape("Prong", closed->transform(), MeshKind::Box, {side * 0.5f, -0.35f, 0},
          {0.12f, 0.9f, 0.12f}, metal, {0, 0, side * -12});
  }
  closed->SetActive(false);
  hand->openHand = open;
  hand->closeHand = closed;
  GameObject* grip = GameObject::Create("Grip", t);
  grip->transform()->set_localPosition({0, -0.7f, 0});
  hand->itemTransform = grip->transform();
  hand->duckObjectPrefab = DuckTemplate();
  return hand;
}

void BuildDuckCounter(Transform* canvas) {
  GameObject* root = MakeWidget("Ducks", canvas, Rect::At({0.5f, 1}, {0, -280}, {420, 100}));
  auto* counter = root->AddComponent<game::DuckUI>();
  counter->duckCount = kDucks;
  for (int i = 0; i < kDucks; ++i) {
    Image* slot = MakeImage("Duck" + std::to_string(i), root->transform(),
                            Rect::At({0, 0.5f}, {50.0f + 80.0f * i, 0}, {70, 70}),
                            Color(0, 0, 0, 0.35f), "circle");
    slot->raycastTarget = false;
    MakeImage("Mark", slot->transform(), Rect::At({0.5f, 0.5f}, {0, 0}, {58, 58}),
              Color(1.0f, 0.85f, 0.1f, 1), "circle")
        ->raycastTarget = false;
  }
}
}  // namespace

void BuildClawMachineScene(Scene&) {
  BuildMiniGameStage(Color(0.18f, 0.1f, 0.3f, 1), kOrigin + Vector3(0, 4.0f, -25.0f),
                     Quaternion::Euler(0, 0, 0), {40, -20, 0});

  GameObject* machine = GameObject::Create("Machine");
  machine->transform()->set_position(kOrigin);
  BuildCase(machine->transform());
  BuildBoxes(machine->transform());
  game::GameMachineHand* hand = BuildClaw(machine->transform());

  GameObject* canvas = MakeCanvas("MiniGameCanvas", 10);
  auto* game = canvas->AddComponent<game::MiniGameMachine>();
  game->_gameMachineHand = hand;
  MiniGameScreen screen;
  screen.timerFace = Color(0.85f, 0.2f, 0.45f, 1);
  screen.seconds = kPlayTime;
  screen.hint = {{"Sub", -55, 70, "hold to drop the ducks into the boxes", 40, kWhite}};
  screen.endTitle = "WELL DONE!";
  screen.extraWidgets = BuildDuckCounter;
  BuildMiniGameScreen(game, canvas->transform(), screen);
}

}  // namespace content
