// The claw machine's scene: a glass case seen from the front with five prize boxes
// along its floor, the claw on its rail above them, and the screen on top of it: the
// timer, the money label, the duck counter, the tap hint and the end panel with the
// multiplier gauge.

#include <memory>
#include <string>

#include "content/MiniGames.h"
#include "content/Shapes.h"
#include "content/UiBuild.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/boosters/Timer.h"
#include "game/economy/UIMoneySpawner.h"
#include "game/minigames/AdMiniGame.h"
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

// A solid slab: a box collider with the look of it.
void Slab(const std::string& name, Transform* parent, Vector3 pos, Vector3 size,
          const std::shared_ptr<Material>& m) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->set_localPosition(pos);
  go->AddComponent<BoxCollider>()->set_size(size);
  if (!m) return;
  GameObject* look = GameObject::Create("Look", go->transform());
  look->transform()->set_localScale(size);
  auto* r = look->AddComponent<MeshRenderer>();
  r->set_mesh(MeshKind::Box);
  r->set_sharedMaterial(m);
}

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

// The countdown in the top left, as the HUD's timers look.
game::MiniGameTimer* BuildTimer(Transform* canvas) {
  GameObject* root = MakeWidget("Timer", canvas, Rect::At({0, 1}, {130, -150}, {180, 180}));
  Transform* t = root->transform();
  MakeImage("Back", t, Rect::Stretch(), Color(0, 0, 0, 0.45f), "circle")->raycastTarget = false;
  Image* fill = MakeImage("Fill", t, Rect::Stretch(), Color::white, "circle");
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Radial360;
  fill->raycastTarget = false;
  MakeImage("Face", t, Rect::At({0.5f, 0.5f}, {0, 0}, {142, 142}), Color(0.85f, 0.2f, 0.45f, 1),
            "circle")
      ->raycastTarget = false;
  auto* timer = root->AddComponent<game::MiniGameTimer>();
  timer->timerText = Label("Text", t, Rect::At({0.5f, 0.5f}, {0, 0}, {170, 80}), "00:30", 44);
  timer->fillImage = fill;
  timer->givenTime = kPlayTime;
  root->SetActive(false);
  return timer;
}

game::MiniGameBalance* BuildBalance(Transform* canvas) {
  GameObject* root = MakeWidget("Balance", canvas, Rect::At({0.5f, 1}, {0, -150}, {420, 120}));
  MakeImage("Back", root->transform(), Rect::Stretch(), Color(0, 0, 0, 0.45f))->raycastTarget =
      false;
  MakeImage("Icon", root->transform(), Rect::At({0, 0.5f}, {65, 0}, {90, 90}), kWhite, "cash")
      ->raycastTarget = false;
  auto* balance = root->AddComponent<game::MiniGameBalance>();
  balance->balance =
      Label("Text", root->transform(), Rect::At({0.5f, 0.5f}, {45, 0}, {300, 100}), "0", 64);
  root->SetActive(false);
  return balance;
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

game::MiniGameMenu* BuildMenu(Transform* canvas) {
  GameObject* root = MakeWidget("Menu", canvas, Rect::Stretch());
  auto* menu = root->AddComponent<game::MiniGameMenu>();
  GameObject* hint = MakeWidget("TapToStart", root->transform(), Rect::Stretch());
  Image* band = MakeImage("Band", hint->transform(), Rect::At({0.5f, 0}, {0, 330}, {1080, 220}),
                          Color(0, 0, 0, 0.55f));
  band->raycastTarget = false;
  Label("Text", band->transform(), Rect::At({0.5f, 0.5f}, {0, 30}, {1000, 100}), "TAP TO START",
        76);
  Label("Sub", band->transform(), Rect::At({0.5f, 0.5f}, {0, -55}, {1000, 70}),
        "hold to drop the ducks into the boxes", 40);
  menu->tapToStart = hint;
  return menu;
}

// The gauge: five zones along the arc, multipliers 2 to 5 towards the middle, and the
// arrow over them.
game::AdMiniGame* BuildGauge(Transform* panel) {
  GameObject* root = MakeWidget("Multiplier", panel, Rect::At({0.5f, 0.5f}, {0, 20}, {640, 300}));
  Transform* t = root->transform();
  auto* gauge = root->AddComponent<game::AdMiniGame>();
  gauge->center = {0, -150, 0};
  // The zones lie along the arrow's own arc, a little inside it, coloured by the
  // multiplier the claim reads at each place.
  constexpr int kSegments = 9;
  constexpr float kInside = 0.8f;  // of the arc's radius
  const Vector3 c = gauge->center;
  const Vector3 a(-game::AdMiniGame::kArcHalfWidth - c.x, game::AdMiniGame::kArcHeight - c.y, -c.z);
  const Vector3 b(game::AdMiniGame::kArcHalfWidth - c.x, game::AdMiniGame::kArcHeight - c.y, -c.z);
  for (int s = 0; s < kSegments; ++s) {
    const float place = (static_cast<float>(s) + 0.5f) / kSegments;
    const int m = game::AdMiniGame::ZoneMultiplier(place);
    const Color colour = m == 5   ? Color(0.9f, 0.25f, 0.45f, 1)
                         : m == 4 ? Color(0.98f, 0.5f, 0.2f, 1)
                         : m == 3 ? Color(0.98f, 0.75f, 0.2f, 1)
                                  : Color(0.3f, 0.8f, 0.45f, 1);
    const Vector3 p = Vector3::Slerp(a, b, place) * kInside + c;
    Image* seg = MakeImage("Zone" + std::to_string(s), t,
                           Rect::At({0.5f, 0.5f}, {p.x, p.y}, {64, 64}), colour, "circle");
    seg->raycastTarget = false;
    Label("X", seg->transform(), Rect::Stretch(), "x" + std::to_string(m), 26);
  }
  // The arrow turns about its own centre; its picture points down at the zones.
  GameObject* arrow = MakeWidget("Arrow", t, Rect::At({0.5f, 0.5f}, {0, 0}, {90, 90}));
  Image* pointer = MakeImage("Pointer", arrow->transform(), Rect::Stretch(), kWhite, "arrow");
  pointer->raycastTarget = false;
  pointer->transform()->set_localRotation(Quaternion::Euler(0, 0, -90));
  gauge->Arrow = static_cast<RectTransform*>(arrow->transform());
  gauge->multiplier =
      Label("MultiplierText", t, Rect::At({0.5f, 0.5f}, {0, -150}, {300, 80}), "x5", 64);
  gauge->money = Label("MoneyText", t, Rect::At({0.5f, 0.5f}, {0, -215}, {400, 70}), "+0", 52);
  Button* claim =
      MakeButton("ClaimButton", panel, Rect::At({0.5f, 0.5f}, {0, -330}, {460, 140}), kViolet);
  MakeImage("Icon", claim->transform(), Rect::At({0, 0.5f}, {70, 0}, {80, 80}), kWhite, "play")
      ->raycastTarget = false;
  Label("Text", claim->transform(), Rect::At({0.5f, 0.5f}, {40, 0}, {340, 110}), "CLAIM", 60);
  gauge->claim_button = claim;
  return gauge;
}

game::MiniGameEnd* BuildEndPanel(Transform* canvas, game::MiniGameMenu* menu) {
  GameObject* root = MakeWidget("EndPanel", canvas, Rect::Stretch());
  MakeImage("Shade", root->transform(), Rect::Stretch(), Color(0, 0, 0, 0.55f));
  Image* card =
      MakeImage("Card", root->transform(), Rect::At({0.5f, 0.5f}, {0, 0}, {900, 1100}), kPanel);
  Transform* c = card->transform();
  auto* end = root->AddComponent<game::MiniGameEnd>();
  Label("Title", c, Rect::At({0.5f, 1}, {0, -90}, {800, 100}), "WELL DONE!", 80);
  Label("Earned", c, Rect::At({0.5f, 1}, {0, -190}, {800, 70}), "you earned", 44);
  MakeImage("Icon", c, Rect::At({0.5f, 1}, {-120, -290}, {100, 100}), kWhite, "cash")
      ->raycastTarget = false;
  end->balance = Label("BalanceText", c, Rect::At({0.5f, 1}, {50, -290}, {300, 110}), "0", 90);
  game::AdMiniGame* gauge = BuildGauge(c);
  gauge->miniGameEnd = end;
  gauge->miniGameMenu = menu;
  Button* noThanks =
      MakeButton("NoThanksButton", c, Rect::At({0.5f, 0}, {0, 90}, {360, 90}), Color(0, 0, 0, 0));
  Label("Text", noThanks->transform(), Rect::Stretch(), "No, thanks", 46, Color(1, 1, 1, 0.8f));
  noThanks->onClick.AddListener([menu] { menu->GoBackToMainScene(false); });
  noThanks->gameObject()->SetActive(false);
  end->noThanksButton = noThanks->gameObject();
  Button* back = MakeButton("GoBackButton", c, Rect::At({0.5f, 0}, {0, 90}, {360, 90}), kGreen);
  Label("Text", back->transform(), Rect::Stretch(), "BACK", 50);
  back->onClick.AddListener([menu] { menu->GoBackToMainScene(false); });
  back->gameObject()->SetActive(false);
  end->goBackButton = back->gameObject();
  root->SetActive(false);
  return end;
}

game::UIMoneySpawner* BuildMoneyFly(Transform* canvas, Transform* target) {
  GameObject* root = MakeWidget("MoneyFly", canvas, Rect::Stretch());
  auto* spawner = root->AddComponent<game::UIMoneySpawner>();
  GameObject* pool = MakeWidget("Pool", root->transform(), Rect::Stretch());
  spawner->poolParent = pool->transform();
  spawner->endTargetTransform = target;
  spawner->moneyIconTemplate = Prefab{
      "MoneyIcon", [](Transform* parent) {
        return MakeImage("MoneyIcon", parent, Rect::At({0, 0}, {0, 0}, {80, 80}), kWhite, "cash")
            ->gameObject();
      }};
  return spawner;
}
}  // namespace

void BuildClawMachineScene(Scene&) {
  GameObject* cam = GameObject::Create("MiniGameCamera");
  auto* camera = cam->AddComponent<Camera>();
  camera->backgroundColor = Color(0.18f, 0.1f, 0.3f, 1);
  camera->fieldOfView = 60.0f;
  cam->transform()->SetPositionAndRotation(kOrigin + Vector3(0, 4.0f, -25.0f),
                                           Quaternion::Euler(0, 0, 0));
  GameObject* light = GameObject::Create("Light");
  light->AddComponent<Light>();
  light->transform()->set_rotation(Quaternion::Euler(40, -20, 0));
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();

  GameObject* machine = GameObject::Create("Machine");
  machine->transform()->set_position(kOrigin);
  BuildCase(machine->transform());
  BuildBoxes(machine->transform());
  game::GameMachineHand* hand = BuildClaw(machine->transform());

  GameObject* canvas = MakeCanvas("MiniGameCanvas", 10);
  auto* game = canvas->AddComponent<game::MiniGameMachine>();
  Transform* ct = canvas->transform();
  game->_gameMachineHand = hand;
  game->_timer = BuildTimer(ct);
  game::MiniGameBalance* balance = BuildBalance(ct);
  game->_miniGameBalance = balance;
  BuildDuckCounter(ct);
  game::MiniGameMenu* menu = BuildMenu(ct);
  game->_menuCanvas = menu;
  game::MiniGameEnd* end = BuildEndPanel(ct, menu);
  game->_endCanvas = end;
  balance->miniGameEnd = end;
  balance->adMiniGame = end->GetComponentInChildren<game::AdMiniGame>(true);
  game::UIMoneySpawner* spawner = BuildMoneyFly(ct, balance->transform());
  spawner->miniGameBalance = balance;
  game->_uIMoneySpawner = spawner;
  balance->adMiniGame->uIMoneySpawner = spawner;
  balance->adMiniGame->miniGameBalance = balance;
}

}  // namespace content
