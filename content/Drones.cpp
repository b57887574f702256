/*
 * Builds the rentable drone in two halves: pad, drone and offer popup in the world, then the
 * notice and badge in the HUD. BuildDrone places pad and drone at the same spot under the home
 * transform and joins them through the zone, whose methods the popup's buttons call. The drone's
 * root carries the trigger and the game components, while its animator moves just the "Model"
 * child between hovering and dipping. BuildRent finds the drone timer through the strip it is
 * given, so that strip has to be built first.
 */
#include "content/Drones.h"

#include <memory>

#include "content/Layers.h"
#include "content/Pickups.h"
#include "content/Popups.h"
#include "content/Shapes.h"
#include "content/UiBuild.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/boosters/Timer.h"
#include "game/boosters/TimerUI.h"
#include "game/core/LevelLayout.h"
#include "game/core/Tags.h"
#include "game/drones/Claw.h"
#include "game/drones/Drone.h"
#include "game/drones/DroneZone.h"
#include "game/drones/Rent.h"
#include "game/ui/PlayerSupportSystem.h"
#include "game/util/Popup.h"

namespace content {

using namespace engine;
using namespace palette;

namespace {
// Also scales the deck, so the visible pad and its trigger change size together.
constexpr float kPadSize = 4.0f;      // units, the side of the pad's trigger
constexpr float kClawRadius = 2.0f;   // units of the claw's trigger around the drone's root
// Used for the model's starting position and for the clips alike; the two must agree or the model
// would jump when the animator takes over.
constexpr float kHoverHeight = 5.0f;  // units the drone's model flies above its root
constexpr float kDipHeight = 0.6f;    // units above the water at the bottom of a dip
constexpr float kDipDown = 0.2f;      // seconds down into a dip
constexpr float kDipUp = 0.3f;        // seconds back up
constexpr float kPopupHeight = 8.5f;  // units above the pad, clear of the parked drone

// The pad: a dark disc with a yellow ring and a cross, so it reads as a landing spot.
void PadModel(Transform* pad) {
  static const auto dark = Flat(Color(0.2f, 0.22f, 0.26f, 1));
  static const auto yellow = Flat(Color(1.0f, 0.8f, 0.15f, 1));
  // Each smaller disc sits 0.02 higher than the one around it. With equal heights their tops would
  // share one plane and flicker against each other.
  Shape("Deck", pad, MeshKind::Cylinder, {0, 0.05f, 0}, {kPadSize, 0.08f, kPadSize}, dark);
  Shape("Ring", pad, MeshKind::Cylinder, {0, 0.07f, 0}, {kPadSize * 0.85f, 0.08f, kPadSize * 0.85f},
        yellow);
  Shape("Inner", pad, MeshKind::Cylinder, {0, 0.09f, 0}, {kPadSize * 0.7f, 0.08f, kPadSize * 0.7f},
        dark);
  Shape("BarA", pad, MeshKind::Box, {0, 0.12f, 0}, {2.0f, 0.05f, 0.35f}, yellow, {0, 45, 0});
  Shape("BarB", pad, MeshKind::Box, {0, 0.12f, 0}, {2.0f, 0.05f, 0.35f}, yellow, {0, -45, 0});
}

// The drone's look under its "Model": a body, four arms with a rotor each, and the
// claw hanging under the body. Returns the rotors.
std::vector<Ref<Transform>> DroneModel(Transform* model) {
  static const auto body = Flat(Color(0.95f, 0.45f, 0.15f, 1));
  static const auto dark = Flat(Color(0.18f, 0.18f, 0.2f, 1));
  static const auto blade = Flat(Color(0.85f, 0.9f, 0.95f, 0.9f));
  static const auto steel = Flat(Color(0.6f, 0.65f, 0.7f, 1));
  Shape("Body", model, MeshKind::Box, {0, 0, 0}, {1.2f, 0.45f, 1.2f}, body);
  Shape("Top", model, MeshKind::Cylinder, {0, 0.3f, 0}, {0.7f, 0.12f, 0.7f}, dark);
  std::vector<Ref<Transform>> rotors;
  for (int i = 0; i < 4; ++i) {
    // Gives 45, 135, 225 and 315 degrees, so the arms point at the body's corners. A length of 1.1
    // at 45 degrees is about 0.78 along both x and z.
    const float a = 45.0f + 90.0f * static_cast<float>(i);
    const Vector3 out = Quaternion::Euler(0, a, 0) * Vector3(0, 0, 1.1f);
    // Centred at 0.55 along its direction and 1.2 long, so it starts just behind the body's middle
    // and ends just past the rotor at 1.1.
    Shape("Arm", model, MeshKind::Box, out * 0.5f, {0.15f, 0.12f, 1.2f}, dark, {0, a, 0});
    // An empty pivot carries the hub and the crossed blades, so turning this one transform turns
    // all three. It is the pivot that goes into the returned list.
    GameObject* rotor = GameObject::Create("Rotor", model);
    rotor->transform()->set_localPosition(out + Vector3(0, 0.2f, 0));
    Shape("Hub", rotor->transform(), MeshKind::Cylinder, {0, 0, 0}, {0.18f, 0.1f, 0.18f}, dark);
    Shape("Blade", rotor->transform(), MeshKind::Box, {0, 0.06f, 0}, {1.1f, 0.03f, 0.14f}, blade);
    Shape("Blade", rotor->transform(), MeshKind::Box, {0, 0.06f, 0}, {0.14f, 0.03f, 1.1f}, blade);
    rotors.emplace_back(rotor->transform());
  }
  // Hangs from the model, so it goes down with every dip. This is only the look; the game::Claw
  // component sits on the drone's root.
  GameObject* claw = GameObject::Create("Claw", model);
  claw->transform()->set_localPosition({0, -0.35f, 0});
  Shape("Cable", claw->transform(), MeshKind::Box, {0, -0.25f, 0}, {0.08f, 0.5f, 0.08f}, steel);
  Shape("Head", claw->transform(), MeshKind::Box, {0, -0.55f, 0}, {0.5f, 0.15f, 0.5f}, steel);
  for (int i = 0; i < 3; ++i) {
    const float a = 120.0f * static_cast<float>(i);
    const Vector3 out = Quaternion::Euler(0, a, 0) * Vector3(0, 0, 0.28f);
    // Three fingers 120 degrees apart on a ring of radius 0.28, each with the same 15 degree tilt
    // before its turn around the vertical.
    Shape("Finger", claw->transform(), MeshKind::Box, out + Vector3(0, -0.8f, 0),
          {0.1f, 0.45f, 0.1f}, steel, {15, a, 0});
  }
  return rotors;
}

// The dip: the model drops from its hover height to the water and rises again once
// the drone's "Dip" is cleared.
std::shared_ptr<const AnimatorController> DipController() {
  // Built on the first call and shared by every later drone. That works because the clips address
  // the child by the name "Model" and hold nothing of a particular drone; renaming that child
  // means changing the clips too.
  static std::shared_ptr<const AnimatorController> controller = [] {
    auto down = std::make_shared<AnimationClip>("DipDown");
    down->LocalPosition("Model", {{0, {0, kHoverHeight, 0}}, {kDipDown, {0, kDipHeight, 0}}});
    auto up = std::make_shared<AnimationClip>("DipUp");
    up->LocalPosition("Model", {{0, {0, kDipHeight, 0}}, {kDipUp, {0, kHoverHeight, 0}}});
    auto hover = std::make_shared<AnimationClip>("Hover");
    hover->LocalPosition("Model", {{0, {0, kHoverHeight, 0}}});
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Hover", hover);
    c->AddState("Dip", down);
    c->AddState("Rise", up);
    c->AddBool(game::Drone::kDipParameter);
    c->AddTransition("Hover", "Dip").WhenBool(game::Drone::kDipParameter, true);
    // There is no timed way out of a dip: the drone has to clear the bool before the rise can
    // begin.
    c->AddTransition("Dip", "Rise").WhenBool(game::Drone::kDipParameter, false);
    // A bool set again during the rise starts the next dip without passing through the hover.
    c->AddTransition("Rise", "Dip").WhenBool(game::Drone::kDipParameter, true);
    // An exit time of 1 is the whole clip, here 0.3 seconds, so the hover takes over at the height
    // of 5 where the rise ends.
    c->AddTransition("Rise", "Hover").AfterExitTime(1.0f);
    return std::shared_ptr<const AnimatorController>(c);
  }();
  return controller;
}

// The position is in world space whatever the parent's own offset. The boat is stored as given,
// null included.
game::Drone* BuildDroneBody(Transform* parent, Vector3 at, Transform* boat) {
  GameObject* root = GameObject::Create("Drone", parent);
  root->transform()->set_position(at);
  root->set_layer(kClaw);
  auto* rb = root->AddComponent<Rigidbody>();
  // Kinematic and without gravity, so the physics neither drops the drone nor pushes it about.
  rb->set_isKinematic(true);
  rb->set_useGravity(false);
  // The trigger is centred on the root and not on the flying model, so its reach stays the same
  // while the model dips.
  auto* sphere = root->AddComponent<SphereCollider>();
  sphere->set_radius(kClawRadius);
  sphere->set_isTrigger(true);
  GameObject* model = GameObject::Create("Model", root->transform());
  model->transform()->set_localPosition({0, kHoverHeight, 0});
  std::vector<Ref<Transform>> rotors = DroneModel(model->transform());
  auto* animator = root->AddComponent<Animator>();
  animator->set_controller(DipController());
  auto* claw = root->AddComponent<game::Claw>();
  claw->cashPrefab = CashBundle();
  claw->playerTransform = boat;
  auto* drone = root->AddComponent<game::Drone>();
  // The list is moved, so the local one must not be read after this.
  drone->Wings = std::move(rotors);
  drone->_animator = animator;
  return drone;
}

// The world-space offer over the pad: what the rental gives, its price, the coin and
// video buttons.
void BuildPopup(game::DroneZone* zone) {
  GameObject* panel = MakeWorldPopup(zone->transform(), {600, 380}, kPopupHeight, kViolet);
  MakeImage("Icon", panel->transform(), Rect::At({0, 1}, {80, -85}, {90, 90}), kWhite, "drone")
      ->raycastTarget = false;
  Label("Title", panel->transform(), Rect::At({0.5f, 1}, {40, -75}, {460, 80}), "RENT A DRONE", 50);
  // The text is composed once from the game's constants, with the rental time cut to whole
  // seconds. The coin button below repeats just the coin part of the price.
  Label("Price", panel->transform(), Rect::At({0.5f, 1}, {0, -150}, {560, 60}),
        Format("{0} s of collecting for {1} coins + {2} cash",
               static_cast<int>(game::DroneTimer::kRentalTime), game::Rent::kCoinPrice,
               game::Rent::kCashPrice),
        28);
  Button* coin = PopupButton("CoinButton", panel->transform(), -130, Color(0.95f, 0.7f, 0.2f, 1),
                             "coin", std::to_string(game::Rent::kCoinPrice), 30);
  Button* ad = PopupButton("AdButton", panel->transform(), 130, kViolet, "play", "AD", 30);
  // Both handlers keep a plain pointer to the zone. The popup hangs under the zone's own
  // transform, so the buttons share its object tree.
  coin->onClick.AddListener([zone] { zone->BuyWithCoin(); });
  ad->onClick.AddListener([zone] { zone->WatchAd(); });
  zone->coinButton = coin;
  zone->popupCanvas = panel;
  panel->SetActive(false);
}
}  // namespace

void BuildDrone(const game::LevelLayout& layout, Transform* home, Transform* boat) {
  // Comes before the early returns, so the boat gets its pointer system on the tutorial map and on
  // maps without a drone spot as well.
  if (boat) boat->gameObject()->AddComponent<game::PlayerSupportSystem>();
  if (layout.tutorial) return;
  auto spot = layout.spots.find(game::Tags::DroneZone);
  if (spot == layout.spots.end()) return;
  GameObject* pad = GameObject::Create("DronePad", home);
  pad->transform()->set_position(spot->second);
  pad->set_layer(kSpot);
  pad->set_tag(game::Tags::DroneZone);
  auto* box = pad->AddComponent<BoxCollider>();
  // Two units high around the pad's origin, so it reaches one unit above and one below.
  box->set_size({kPadSize, 2, kPadSize});
  box->set_isTrigger(true);
  PadModel(pad->transform());
  auto* zone = pad->AddComponent<game::DroneZone>();
  // The drone is a sibling of the pad, not its child, so moving it leaves the pad and the popup
  // where they are.
  zone->_drone = BuildDroneBody(home, spot->second, boat);
  BuildPopup(zone);
}

void BuildRent(Transform* hud, game::TimerUI* timers) {
  GameObject* root = MakeWidget("DroneRent", hud, Rect::Stretch());
  auto* rent = root->AddComponent<game::Rent>();
  Image* box =
      MakeImage("NotEnoughMoney", root->transform(), Rect::At({0.5f, 0.5f}, {0, 300}, {760, 130}),
                Color(0.1f, 0.1f, 0.1f, 0.8f));
  box->raycastTarget = false;
  Label("Text", box->transform(), Rect::Stretch(), "Not enough money!", 56);
  // Only the notice is switched off; the rent component sits on the parent and stays active.
  box->gameObject()->SetActive(false);
  rent->notEnoughUI = box->gameObject();
  // The indicator: a drone badge on the corner of the drone timer.
  if (game::DroneTimer* t = timers ? timers->droneTimer.get() : nullptr) {
    // Without a strip or a drone timer this block is skipped: the notice still exists, but the
    // timer and counter fields are left untouched.
    rent->_droneTimer = t;
    // Parented to the timer, so it is hidden whenever the timer is, even if the badge itself is
    // on.
    Image* back = MakeImage("DroneBadge", t->transform(), Rect::At({1, 1}, {-12, -12}, {64, 64}),
                            Color(0.55f, 0.35f, 0.85f, 1), "circle");
    back->raycastTarget = false;
    MakeImage("Drone", back->transform(), Rect::At({0.5f, 0.5f}, {0, 0}, {46, 46}), kWhite, "drone")
        ->raycastTarget = false;
    back->gameObject()->SetActive(false);
    rent->counter = back->gameObject();
  }
}

}  // namespace content
