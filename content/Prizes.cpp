/*
 * Places a level's prizes on the water, a wheel-of-fortune spot and the cash and coin chests, and
 * builds the wheel's panel on the HUD. BuildPrizes and ChestPlaces choose positions through the
 * same ChestArea and ChestPlace, so the places reported agree with the ones built on. A chest is a
 * trigger with an animated body, the looks of both currencies and a popup whose button opens it.
 * The wheel's panel is made hidden, and its component is returned to the caller.
 */
#include "content/Prizes.h"

#include <memory>
#include <string>

#include "content/Layers.h"
#include "content/Pickups.h"
#include "content/Popups.h"
#include "content/Shapes.h"
#include "content/UiBuild.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "game/core/LevelLayout.h"
#include "game/core/Tags.h"
#include "game/economy/UIMoneySpawner.h"
#include "game/prizes/Chest.h"
#include "game/prizes/WheelOfFortune.h"
#include "game/util/Popup.h"

namespace content {

using namespace engine;
using namespace palette;

namespace {
constexpr float kWheelSpotRadius = 2.5f;  // units of the spot's trigger
constexpr float kChestRadius = 2.5f;      // units of a chest's trigger
constexpr int kCashChestArea = 2;         // area index of the cash chest
constexpr int kCoinChestArea = 3;         // area index of the coin chest
constexpr int kCashChestAmount = 30;      // bundles
constexpr int kCoinChestAmount = 10;      // coins
constexpr float kPopupHeight = 4.5f;      // units above the chest
// Measured on the water plane, without height. A place exactly 7.5 away still counts as clear.
constexpr float kChestClear = 7.5f;       // units from any bin, pay zone or spot

// A ring on the water and a small wheel of eight coloured spokes on a post.
void BuildWheelSpot(Transform* area, Vector3 world) {
  GameObject* spot = GameObject::Create("WheelOfFortuneSpot", area);
  spot->transform()->set_position(world);
  spot->set_layer(kSpot);
  spot->set_tag(game::Tags::Wheel);
  auto* trigger = spot->AddComponent<SphereCollider>();
  // Equals half the width of the ring drawn below, 5.0, so the ring shows how far the trigger
  // reaches.
  trigger->set_radius(kWheelSpotRadius);
  trigger->set_isTrigger(true);
  spot->AddComponent<game::WheelOfFortuneZone>();
  Transform* t = spot->transform();
  static const auto ring = Flat(Color(1.0f, 0.8f, 0.2f, 1));
  static const auto inner = Flat(Color(0.1f, 0.35f, 0.6f, 1));
  static const auto post = Flat(Color(0.55f, 0.4f, 0.25f, 1));
  Shape("Ring", t, MeshKind::Cylinder, {0, 0.05f, 0}, {5.0f, 0.05f, 5.0f}, ring);
  // Lies 0.03 higher than the ring and is narrower, so the ring stays visible as a border (5.0 -
  // 4.2) / 2 = 0.4 wide.
  Shape("Inside", t, MeshKind::Cylinder, {0, 0.08f, 0}, {4.2f, 0.05f, 4.2f}, inner);
  Shape("Post", t, MeshKind::Cylinder, {0, 1.2f, 1.6f}, {0.2f, 1.2f, 0.2f}, post);
  GameObject* wheel = GameObject::Create("Wheel", t);
  wheel->transform()->set_localPosition({0, 2.6f, 1.45f});
  static const std::shared_ptr<Material> spokes[] = {
      Flat(Color(0.95f, 0.3f, 0.3f, 1)), Flat(Color(1.0f, 0.85f, 0.2f, 1)),
      Flat(Color(0.3f, 0.75f, 0.35f, 1)), Flat(Color(0.3f, 0.6f, 0.95f, 1))};
  // Turned by 90 degrees about x, so the cylinder's flat side faces along z like a wheel and not
  // upwards.
  Shape("Rim", wheel->transform(), MeshKind::Cylinder, {0, 0, 0}, {1.9f, 0.08f, 1.9f},
        Flat(Color(0.98f, 0.98f, 0.98f, 1)), {90, 0, 0});
  // Each box runs right through the centre, so four of them, 45 degrees apart, look like eight
  // spokes, with opposite ones in the same colour.
  for (int i = 0; i < 4; ++i)
    Shape("Spoke", wheel->transform(), MeshKind::Box, {0, 0, -0.06f}, {1.8f, 0.25f, 0.05f},
          spokes[i], {0, 0, 45.0f * static_cast<float>(i)});
}

// The sectors: a 45-degree slice each, clockwise from the top, in the table's order.
void BuildSector(Transform* wheel, int i) {
  static const Color kColors[] = {Color(0.95f, 0.35f, 0.3f, 1), Color(1.0f, 0.8f, 0.25f, 1),
                                  Color(0.3f, 0.7f, 0.95f, 1), Color(0.35f, 0.8f, 0.4f, 1)};
  // The slice is a full circle image stretched over the wheel, of which only a part is filled.
  // Four colours repeat round the wheel, so sectors 0 and 4 look the same.
  Image* slice =
      MakeImage("Sector" + std::to_string(i), wheel, Rect::Stretch(), kColors[i % 4], "circle");
  slice->type = Image::Type::Filled;
  slice->fillMethod = Image::FillMethod::Radial360;
  slice->fillOrigin = Image::Origin360Top;
  slice->fillClockwise = true;
  // The fill runs clockwise from the top, and the negative turn below moves its start on by one
  // slice per index. Sector 2 is turned by -90 degrees and covers 90 to 135 degrees clockwise from
  // the top.
  slice->set_fillAmount(1.0f / game::WheelOfFortune::kSectors);
  slice->raycastTarget = false;
  slice->transform()->set_localRotation(
      Quaternion::Euler(0, 0, -game::WheelOfFortune::kSectorDegrees * static_cast<float>(i)));
  // The prize at the middle of the slice, upright towards the rim.
  const game::WheelOfFortune::SectorPrize& p =
      game::WheelOfFortune::kPrizes[static_cast<std::size_t>(i)];
  GameObject* holder = MakeWidget("Prize", slice->transform(), Rect::Stretch());
  // Half of a 45-degree slice, on top of the slice's own turn: the prize of sector 2 sits 90 +
  // 22.5 = 112.5 degrees from the top. Children placed straight up from the centre then land in
  // the slice's middle.
  holder->transform()->set_localRotation(Quaternion::Euler(0, 0, -22.5f));
  using Kind = game::WheelOfFortune::PrizeKind;
  // For a booster the prize's amount is no quantity but an index into these names, so it must be 0
  // to 2.
  static const char* kBoosterNames[] = {"SPEED", "HOLD", "SELL"};
  if (p.kind == Kind::Booster) {
    MakeImage("Icon", holder->transform(), Rect::At({0.5f, 0.5f}, {0, 165}, {100, 100}),
              Color(0.55f, 0.35f, 0.85f, 1), "circle")
        ->raycastTarget = false;
    // Shares the icon's place and is made after it, so the name is drawn over the circle. The
    // other prizes have the icon further out and the number below it.
    Label("Text", holder->transform(), Rect::At({0.5f, 0.5f}, {0, 165}, {130, 60}),
          kBoosterNames[p.amount], 30);
  } else {
    MakeImage("Icon", holder->transform(), Rect::At({0.5f, 0.5f}, {0, 190}, {80, 80}), kWhite,
              p.kind == Kind::Cash ? "cash" : "coin")
        ->raycastTarget = false;
    Label("Text", holder->transform(), Rect::At({0.5f, 0.5f}, {0, 128}, {160, 60}),
          std::to_string(p.amount), 40);
  }
}

// Everything but the buttons lets touches through to the stick.
void PassTouches(Transform* t) {
  // Starts at the children, so the graphic on t itself keeps its setting and the caller has to
  // deal with it.
  for (int i = 0; i < t->childCount(); ++i) {
    Transform* child = t->GetChild(i);
    // Skips the button together with all that is under it, so icons inside a button must have
    // their raycastTarget cleared where they are made.
    if (child->gameObject()->GetComponent<Button>()) continue;
    if (auto* g = child->gameObject()->GetComponent<Graphic>()) g->raycastTarget = false;
    PassTouches(child);
  }
}

// The chest's bob while closed and the lid flying open on "Open".
std::shared_ptr<const AnimatorController> ChestController() {
  // Made once and shared by the chests. The clips find their targets by path, so "Body" and
  // "Body/Lid" must stay the names used in BuildChest.
  static std::shared_ptr<const AnimatorController> made = [] {
    auto bob = std::make_shared<AnimationClip>("Float");
    // Begins and ends at 0.35, the body's height in BuildChest, so neither the start nor a repeat
    // makes the chest jump.
    bob->LocalPosition("Body", {{0.0f, {0, 0.35f, 0}}, {1.0f, {0, 0.6f, 0}}, {2.0f, {0, 0.35f, 0}}},
                       CurveInterpolation::Smooth);
    auto open = std::make_shared<AnimationClip>("Open");
    open->LocalEulerAngles("Body/Lid", {{0.0f, {0, 0, 0}}, {0.5f, {115, 0, 0}}});
    // A short squash, wider and lower, that is over at 0.4 seconds, just before the lid stops at
    // 0.5.
    open->LocalScale("Body", {{0.0f, {1, 1, 1}}, {0.15f, {1.15f, 0.9f, 1.15f}}, {0.4f, {1, 1, 1}}});
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger(game::Chest::kOpenTrigger);
    c->AddState("Closed", bob, true);
    c->AddState("Opened", open, false);
    // The only transition: once opened, a chest has no way back to the closed state in this
    // controller.
    c->AddTransition("Closed", "Opened").OnTrigger(game::Chest::kOpenTrigger);
    c->set_defaultState("Closed");
    return c;
  }();
  return made;
}

// The offer above the chest: what it holds and the video button that opens it.
void BuildChestPopup(game::Chest* chest, const std::string& holds) {
  // The panel stretches over its canvas, so it is the canvas, the panel's parent, that is turned
  // below. The turn is set in world space and so doesn't depend on how the chest stands.
  GameObject* panel =
      MakeWorldPopup(chest->transform(), {520, 330}, kPopupHeight, Color(1.0f, 0.8f, 0.2f, 1));
  // Face the camera, which looks down the world's +z from behind.
  panel->transform()->parent()->set_rotation(Quaternion::Euler(52, 0, 0));
  Label("Title", panel->transform(), Rect::At({0.5f, 1}, {0, -75}, {500, 80}), "CHEST", 52);
  Label("Holds", panel->transform(), Rect::At({0.5f, 1}, {0, -150}, {500, 70}), holds, 40);
  Button* open = MakeButton("OpenButton", panel->transform(),
                            Rect::At({0.5f, 0}, {0, 80}, {260, 110}), kViolet);
  MakeImage("Icon", open->transform(), Rect::At({0, 0.5f}, {50, 0}, {60, 60}), kWhite, "play")
      ->raycastTarget = false;
  Label("Text", open->transform(), Rect::At({0.5f, 0.5f}, {30, 0}, {170, 90}), "OPEN", 46);
  // The button sits under the chest's own transform, so the captured pointer refers to an object
  // above it in the same hierarchy.
  open->onClick.AddListener([chest] { chest->OpenChestWithAd(); });
  chest->popupCanvas = panel;
  panel->SetActive(false);
}

// Both chests come from here; `coins` picks the name, the content flag and the popup's text, while
// the rest is the same for either.
void BuildChest(Transform* area, Vector3 world, bool coins, int amount) {
  GameObject* root = GameObject::Create(coins ? "CoinChest" : "CashChest", area);
  root->transform()->set_position(world);
  root->set_layer(kSpot);
  root->set_tag(game::Tags::Chest);
  auto* trigger = root->AddComponent<SphereCollider>();
  trigger->set_radius(kChestRadius);
  trigger->set_isTrigger(true);
  auto* chest = root->AddComponent<game::Chest>();
  chest->containsCoin = coins;
  chest->currencyAmount = amount;
  // Both prefabs are given whatever the chest holds; containsCoin tells the chest which currency
  // is meant.
  chest->coinPrefab = CoinPickup();
  chest->moneyPrefab = CashBundle();
  root->AddComponent<Animator>()->set_controller(ChestController());
  Transform* t = root->transform();

  static const auto wood = Flat(Color(0.55f, 0.33f, 0.15f, 1));
  static const auto band = Flat(Color(0.35f, 0.2f, 0.1f, 1));
  static const auto gold = Flat(Color(1.0f, 0.8f, 0.15f, 1));
  static const auto green = Flat(Color(0.3f, 0.75f, 0.35f, 1));
  // An extra level between the root and the shapes: the animation moves and squashes the body,
  // while the trigger, the glow and the popup on the root stay still.
  GameObject* body = GameObject::Create("Body", t);
  body->transform()->set_localPosition({0, 0.35f, 0});
  Transform* b = body->transform();
  Shape("Box", b, MeshKind::Box, {0, 0.45f, 0}, {1.8f, 0.9f, 1.2f}, wood);
  Shape("Band", b, MeshKind::Box, {0, 0.45f, 0}, {1.85f, 0.15f, 1.25f}, band);
  // The lid hinges on its back edge.
  GameObject* lid = GameObject::Create("Lid", b);
  lid->transform()->set_localPosition({0, 0.9f, 0.6f});
  // The hinge is at z = 0.6, the box's back edge, so the shift of -0.6 brings the top back over
  // the box's middle. Turning the lid object then swings it about that edge.
  Shape("Top", lid->transform(), MeshKind::Box, {0, 0.15f, -0.6f}, {1.85f, 0.3f, 1.25f}, wood);
  Shape("Lock", lid->transform(), MeshKind::Box, {0, 0.0f, -1.25f}, {0.25f, 0.3f, 0.08f}, gold);

  // The look of what it holds, on the lid, and the glow on the water around it.
  GameObject* coinModel = GameObject::Create("CoinModel", b);
  // Three coins side by side at x = -0.5, 0 and 0.5, the middle one 0.05 higher. They hang on the
  // body and not on the lid, so they bob with the chest but don't swing open with the lid.
  for (int i = 0; i < 3; ++i)
    Shape("Coin", coinModel->transform(), MeshKind::Cylinder,
          {-0.5f + 0.5f * static_cast<float>(i), 1.35f + 0.05f * static_cast<float>(i % 2), 0},
          {0.45f, 0.06f, 0.45f}, gold);
  GameObject* moneyModel = GameObject::Create("MoneyModel", b);
  for (int i = 0; i < 2; ++i)
    Shape("Bundle", moneyModel->transform(), MeshKind::Box,
          {-0.35f + 0.7f * static_cast<float>(i), 1.38f, 0}, {0.6f, 0.16f, 0.35f}, green);
  // The models and glows of both currencies are built and left active here, and the chest gets
  // references to all four. The choice of which to show belongs to the chest component.
  chest->coinModel = coinModel;
  chest->moneyModel = moneyModel;
  chest->coinGlowParticle = Shape("CoinGlow", t, MeshKind::Cylinder, {0, 0.04f, 0},
                                  {4.0f, 0.04f, 4.0f}, Flat(Color(1.0f, 0.85f, 0.3f, 0.45f)));
  chest->moneyGlowParticle = Shape("MoneyGlow", t, MeshKind::Cylinder, {0, 0.04f, 0},
                                   {4.0f, 0.04f, 4.0f}, Flat(Color(0.45f, 0.95f, 0.5f, 0.45f)));
  // An amount of 10 with coins reads "10 COINS"; an amount of 30 without reads "30 CASH BUNDLES".
  BuildChestPopup(
      chest, coins ? std::to_string(amount) + " COINS" : std::to_string(amount) + " CASH BUNDLES");
}
}  // namespace

// The component sits on the dimmed panel itself, so hiding the panel's object hides the wheel, the
// pointer and both buttons together.
game::WheelOfFortune* BuildWheelPanel(Transform* hud, game::UIMoneySpawner* icons) {
  // Only the buttons take touches: the stick under the panel still steers the boat
  // off the spot, which closes it.
  Image* dim = MakeImage("WheelOfFortunePanel", hud, Rect::Stretch(), Color(0, 0, 0, 0.45f));
  // Has to be cleared here, because PassTouches below begins with the panel's children.
  dim->raycastTarget = false;
  GameObject* panel = dim->gameObject();
  auto* wheel = panel->AddComponent<game::WheelOfFortune>();
  wheel->moneySpawner = icons;
  Transform* t = panel->transform();
  Label("Title", t, Rect::At({0.5f, 0.5f}, {0, 800}, {900, 120}), "WHEEL OF FORTUNE", 72);
  MakeImage("Rim", t, Rect::At({0.5f, 0.5f}, {0, 280}, {780, 780}), Color(0.98f, 0.85f, 0.3f, 1),
            "circle")
      ->raycastTarget = false;
  GameObject* disc = MakeWidget("Wheel", t, Rect::At({0.5f, 0.5f}, {0, 280}, {720, 720}));
  // The sectors are children of the disc, so turning the disc alone carries slices, prizes and
  // hub, while the rim and the pointer stay where they are.
  for (int i = 0; i < game::WheelOfFortune::kSectors; ++i) BuildSector(disc->transform(), i);
  MakeImage("Hub", disc->transform(), Rect::At({0.5f, 0.5f}, {0, 0}, {120, 120}), kWhite, "circle")
      ->raycastTarget = false;
  wheel->Wheel = disc->transform();
  // The pointer at the top, pointing down into the wheel; it pivots on its top end.
  GameObject* pivot = MakeWidget("Arrow", t, Rect::At({0.5f, 0.5f}, {0, 680}, {10, 10}));
  // The image is 110 high with its middle 40 below the pivot, so it reaches from 15 above to 95
  // below it. Turning the pivot therefore swings the tip and hardly moves the upper end.
  MakeImage("Pointer", pivot->transform(), Rect::At({0.5f, 0.5f}, {0, -40}, {110, 110}), kRed,
            "arrow")
      ->transform()
      ->set_localRotation(Quaternion::Euler(0, 0, -90));
  wheel->Arrow = pivot->transform();

  Button* spin =
      MakeButton("SpinButton", t, Rect::At({0.5f, 0.5f}, {-170, -260}, {360, 140}), kGreen);
  MakeImage("Icon", spin->transform(), Rect::At({0, 0.5f}, {70, 0}, {90, 90}), kWhite, "play")
      ->raycastTarget = false;
  Label("Text", spin->transform(), Rect::At({0.5f, 0.5f}, {40, 0}, {280, 120}), "SPIN", 64);
  wheel->SpinButton = spin;
  Button* exit = MakeButton("ExitButton", t, Rect::At({0.5f, 0.5f}, {230, -260}, {240, 140}), kRed);
  Label("Text", exit->transform(), Rect::Stretch(), "EXIT", 52);
  // Closing goes through the component and not straight to SetActive, so its own closing step
  // isn't bypassed.
  exit->onClick.AddListener([wheel] { wheel->Close(); });
  wheel->ExitButton = exit;
  // Has to run after all widgets and buttons exist: it visits only what is there at the time of
  // the call, and it knows a button by its component.
  PassTouches(t);
  panel->SetActive(false);
  return wheel;
}

namespace {
// The chest's area, or the last area of a level with fewer.
std::size_t ChestArea(const game::LevelLayout& layout, int k) {
  // With three areas the coin chest's index 3 becomes 2. Needs at least one area, because size() -
  // 1 wraps round on an empty list.
  return std::min(static_cast<std::size_t>(k), layout.areas.size() - 1);
}

// A chest floats 6 units across a diagonal from its area's centre (where the boat may
// start), on the first diagonal clear of every bin, pay zone and spot of the level.
Vector3 ChestPlace(const game::LevelLayout& layout, std::size_t area) {
  const Vector3 centre = layout.areas[area].center;
  // The offset is 6 on each axis, so a chest stands about 8.5 units from the centre, more than
  // kChestClear. The order matters: the first clear diagonal wins, so the same layout gives the
  // same place again.
  const Vector3 diagonals[] = {{6, 0, 6}, {-6, 0, 6}, {6, 0, -6}, {-6, 0, -6}};
  for (const Vector3& d : diagonals) {
    const Vector3 at = centre + d;
    bool clear = true;
    // Only ever turns the flag off, so a single object that is too near rules the diagonal out,
    // whatever is checked after it.
    auto keep = [&](Vector3 other) {
      Vector3 v = other - at;
      v.y = 0;
      if (v.magnitude() < kChestClear) clear = false;
    };
    // Objects of all areas are checked, not just the chest's own, because a neighbouring area's
    // bin or pay zone may lie close to this diagonal.
    for (const game::AreaLayout& a : layout.areas) {
      keep(a.bin);
      if (a.payZone) keep(*a.payZone);
    }
    for (const auto& [name, spot] : layout.spots) keep(spot);
    if (clear) return at;
  }
  // No diagonal is clear: the chest still gets a place, on the first one, and may then be nearer
  // to something than kChestClear.
  return centre + diagonals[0];
}
}  // namespace

void BuildPrizes(const game::LevelLayout& layout, Transform* content,
                 const std::vector<GameObject*>& areaObjects) {
  (void)content;
  // A tutorial level gets no prizes. The check for an empty list also guards areaObjects[0], the
  // parent of the wheel's spot.
  if (layout.tutorial || areaObjects.empty()) return;
  // The wheel is optional: a level without a spot of this name just has none, and its chests are
  // built all the same.
  if (auto it = layout.spots.find(game::Tags::Wheel); it != layout.spots.end())
    BuildWheelSpot(areaObjects[0]->transform(), it->second);
  auto chestIn = [&](int k, bool coins, int amount) {
    const std::size_t area = ChestArea(layout, k);
    // The index was limited by the layout's areas, but the parent is taken from the list of
    // objects, which may be shorter; then the chest is left out.
    if (area >= areaObjects.size()) return;
    BuildChest(areaObjects[area]->transform(), ChestPlace(layout, area), coins, amount);
  };
  chestIn(kCashChestArea, false, kCashChestAmount);
  chestIn(kCoinChestArea, true, kCoinChestAmount);
}

// Works from the layout alone, so it can be called before any area object exists. The cash chest's
// place comes first, then the coin chest's; a tutorial level or one without areas gives an empty
// list.
std::vector<Vector3> ChestPlaces(const game::LevelLayout& layout) {
  std::vector<Vector3> places;
  if (layout.tutorial || layout.areas.empty()) return places;
  for (int k : {kCashChestArea, kCoinChestArea})
    places.push_back(ChestPlace(layout, ChestArea(layout, k)));
  return places;
}

}  // namespace content
