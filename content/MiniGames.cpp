/*
 * Puts the mini-games into a level: a trigger ring with an icon and a popup for a playable kind,
 * the HUD's alert and the scene registrations. A kind is known by one number: the id in the spot's
 * name, in KindOf and in the zone, and, added to kFirstScene, its scene index. Zones are built
 * only for registered scenes, so RegisterMiniGameScenes has to run before BuildMiniGameZones. The
 * zone object carries the trigger and the game::MiniGames component, and the popup's two buttons
 * pass the player's choice to that component.
 */
#include "content/MiniGames.h"

#include <limits>
#include <memory>
#include <string>

#include "content/Layers.h"
#include "content/Popups.h"
#include "content/Shapes.h"
#include "content/UiBuild.h"
#include "engine/core/Scene.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/LevelLayout.h"
#include "game/core/Tags.h"
#include "game/minigames/MiniGames.h"
#include "game/minigames/MinigameManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/util/Popup.h"

namespace content {

using namespace engine;
using namespace palette;

namespace {
// Bounds the id loop in BuildMiniGameZones. Another kind needs this raised together with an entry
// in KindOf and a registration at the matching scene index.
constexpr int kMiniGameKinds = 4;     // miniGameID 0 to 3
constexpr int kEntryPrice = 10;       // coins
// Also sizes the disc and the circle of beads, so the drawn ring keeps to the trigger's edge when
// this changes.
constexpr float kZoneRadius = 2.5f;   // units of the ring's trigger
constexpr float kPopupHeight = 4.5f;  // units above the ring

// The ring on the water: beads around a pale disc.
void RingModel(Transform* zone, Color accent) {
  // The disc looks the same for every kind, so one material serves all rings. The beads' material
  // takes the accent and is made per call; a static there would keep the first ring's colour for
  // the rest.
  static const auto disc = Flat(Color(1, 1, 1, 0.35f));
  const auto bead = Flat(accent);
  Shape("Disc", zone, MeshKind::Cylinder, {0, 0.03f, 0}, {kZoneRadius * 2, 0.02f, kZoneRadius * 2},
        disc);
  constexpr int kBeads = 16;
  for (int i = 0; i < kBeads; ++i) {
    // The beads stand 360 / 16 = 22.5 degrees apart. Bead 4 is turned by 90 degrees, which takes
    // (0, 0.15, 2.5) to (2.5, 0.15, 0).
    const Quaternion q = Quaternion::Euler(0, 360.0f * i / kBeads, 0);
    Shape("Bead", zone, MeshKind::Sphere, q * Vector3(0, 0.15f, kZoneRadius), Vector3::one * 0.45f,
          bead);
  }
}

// The claw machine's icon floating over its ring: a small cabinet with a claw.
void ClawIcon(Transform* zone) {
  static const auto body = Flat(Color(0.95f, 0.35f, 0.55f, 1));
  static const auto glass = Flat(Color(0.7f, 0.9f, 1.0f, 0.6f));
  static const auto metal = Flat(Color(0.8f, 0.8f, 0.85f, 1));
  static const auto duck = Flat(Color(1.0f, 0.85f, 0.15f, 1));
  GameObject* icon = GameObject::Create("Icon", zone);
  icon->transform()->set_localPosition({0, 0.2f, 0});
  Transform* t = icon->transform();
  Shape("Base", t, MeshKind::Box, {0, 0.4f, 0}, {1.4f, 0.8f, 1.0f}, body);
  Shape("Glass", t, MeshKind::Box, {0, 1.45f, 0}, {1.3f, 1.3f, 0.9f}, glass);
  Shape("Top", t, MeshKind::Box, {0, 2.2f, 0}, {1.4f, 0.25f, 1.0f}, body);
  Shape("Cable", t, MeshKind::Box, {0, 1.85f, 0}, {0.06f, 0.5f, 0.06f}, metal);
  // The opposite tilts spread the prongs' lower ends outwards, so the claw looks open above the
  // duck.
  Shape("ProngL", t, MeshKind::Box, {-0.15f, 1.5f, 0}, {0.06f, 0.35f, 0.06f}, metal, {0, 0, -25});
  Shape("ProngR", t, MeshKind::Box, {0.15f, 1.5f, 0}, {0.06f, 0.35f, 0.06f}, metal, {0, 0, 25});
  Shape("Duck", t, MeshKind::Sphere, {0.3f, 1.0f, 0}, Vector3::one * 0.35f, duck);
}

// The wreck crusher's icon over its ring: a small press over a flattened car.
void CrusherIcon(Transform* zone) {
  static const auto frame = Flat(Color(0.98f, 0.78f, 0.12f, 1));
  static const auto steel = Flat(Color(0.6f, 0.63f, 0.7f, 1));
  static const auto car = Flat(Color(0.3f, 0.65f, 0.45f, 1));
  GameObject* icon = GameObject::Create("Icon", zone);
  icon->transform()->set_localPosition({0, 0.2f, 0});
  Transform* t = icon->transform();
  Shape("Bed", t, MeshKind::Box, {0, 0.15f, 0}, {1.8f, 0.3f, 1.0f}, steel);
  Shape("PillarL", t, MeshKind::Box, {-0.8f, 1.2f, 0}, {0.22f, 2.1f, 0.3f}, frame);
  Shape("PillarR", t, MeshKind::Box, {0.8f, 1.2f, 0}, {0.22f, 2.1f, 0.3f}, frame);
  Shape("Beam", t, MeshKind::Box, {0, 2.3f, 0}, {1.9f, 0.3f, 0.4f}, frame);
  // Spans 1.6 to 2.2 and so runs into both the head (top at 1.625) and the beam (bottom at 2.15),
  // leaving no gap between them.
  Shape("Ram", t, MeshKind::Box, {0, 1.9f, 0}, {0.15f, 0.6f, 0.15f}, steel);
  Shape("Head", t, MeshKind::Box, {0, 1.45f, 0}, {1.2f, 0.35f, 0.7f}, steel);
  Shape("Car", t, MeshKind::Box, {0, 0.42f, 0}, {1.0f, 0.25f, 0.6f}, car, {0, 0, 6});
}

// The shredder's icon: a yellow block with a slot and a plank going in.
void ShredderIcon(Transform* zone) {
  static const auto body = Flat(Color(0.98f, 0.75f, 0.15f, 1));
  static const auto dark = Flat(Color(0.12f, 0.12f, 0.14f, 1));
  static const auto wood = Flat(Color(0.7f, 0.45f, 0.22f, 1));
  GameObject* icon = GameObject::Create("Icon", zone);
  icon->transform()->set_localPosition({0, 0.2f, 0});
  Transform* t = icon->transform();
  Shape("Base", t, MeshKind::Box, {0, 0.55f, 0}, {1.5f, 1.1f, 1.0f}, body);
  // Sticks out 0.025 above the block's top at 1.1, so the two faces don't share a plane and
  // flicker. The stripe below stands in front of the block's face for the same reason.
  Shape("Slot", t, MeshKind::Box, {0, 1.11f, 0}, {1.1f, 0.03f, 0.3f}, dark);
  Shape("Stripe", t, MeshKind::Box, {0, 0.2f, -0.51f}, {1.5f, 0.15f, 0.02f}, dark);
  Shape("Plank", t, MeshKind::Box, {0, 1.6f, 0}, {0.45f, 1.0f, 0.15f}, wood, {0, 0, 8});
}

// Needs zone->minigameCost set beforehand: the coin button's text is made from it once, here, and
// doesn't follow later changes.
void BuildPopup(game::MiniGames* zone, const char* title, Color accent) {
  GameObject* panel = MakeWorldPopup(zone->transform(), {560, 330}, kPopupHeight, accent);
  Label("Title", panel->transform(), Rect::At({0.5f, 1}, {0, -80}, {520, 80}), title, 52);
  Label("Hint", panel->transform(), Rect::At({0.5f, 1}, {0, -145}, {540, 60}), "Play for cash!",
        36);
  // With the default width of 220 the buttons cover -240 to -20 and 20 to 240, which leaves 40
  // between them and fits the panel's half width of 280.
  Button* coin = PopupButton("CoinButton", panel->transform(), -130, Color(0.95f, 0.7f, 0.2f, 1),
                             "coin", std::to_string(zone->minigameCost));
  Button* video = PopupButton("VideoButton", panel->transform(), 130, kViolet, "play", "FREE");
  coin->onClick.AddListener([zone] { zone->PlayWithCoin(); });
  video->onClick.AddListener([zone] { zone->PlayWithAd(); });
  zone->coinButton = coin;
  zone->videoButton = video;
  zone->popupCanvas = panel;
  // Hidden until something shows it through zone->popupCanvas. That field holds the panel, not the
  // canvas around it, which stays active.
  panel->SetActive(false);
}

// What differs between the zones; the ring, trigger, price and popup layout are common to them.
// The icon builder gets the zone's transform and adds its model under it.
struct Kind {
  const char* title;
  Color accent;
  void (*icon)(Transform*);
};

// Only the kinds whose scene this build registers get a zone.
const Kind* KindOf(int miniGameID) {
  // Statics, because callers get a pointer to the entry and keep using it after the return. An id
  // outside 0 to 3 gives null.
  static const Kind kCrusher{"WRECK CRUSHER", Color(0.98f, 0.78f, 0.12f, 1), CrusherIcon};
  static const Kind kGarbage{"GARBAGE FILL", Color(0.3f, 0.75f, 0.45f, 1), GarbageFillIcon};
  static const Kind kShredder{"SHREDDER", Color(0.98f, 0.75f, 0.15f, 1), ShredderIcon};
  static const Kind kClaw{"CLAW MACHINE", Color(0.95f, 0.35f, 0.55f, 1), ClawIcon};
  if (miniGameID == 0) return &kCrusher;
  if (miniGameID == 1) return &kGarbage;
  if (miniGameID == 2) return &kShredder;
  return miniGameID == 3 ? &kClaw : nullptr;
}

// The area whose centre is nearest: the zone shows with that area.
Transform* AreaOf(const game::LevelLayout& layout, const std::vector<GameObject*>& areaObjects,
                  Vector3 at) {
  // Heights are ignored, and the strict comparison lets the earlier area win a tie. For a spot at
  // x = 12 and centres at x = 0 and x = 20 the distances are 12 and 8, so the second area is
  // taken. Stays null when either list is empty.
  Transform* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (std::size_t k = 0; k < layout.areas.size() && k < areaObjects.size(); ++k) {
    Vector3 d = layout.areas[k].center - at;
    d.y = 0;
    if (d.magnitude() < bestDistance) {
      bestDistance = d.magnitude();
      best = areaObjects[k]->transform();
    }
  }
  return best;
}
}  // namespace

// The alert is built hidden and handed to the manager, which holds the reference needed to show
// it.
void BuildMiniGames(Transform* hud) {
  auto* manager = GameObject::Create("MinigameManager")->AddComponent<game::MinigameManager>();
  Image* alert = MakeImage("NotEnoughCoins", hud, Rect::At({0.5f, 0.5f}, {0, 420}, {760, 130}),
                           Color(0.1f, 0.1f, 0.1f, 0.85f));
  // Keeps the alert's box from catching touches meant for what lies under it.
  alert->raycastTarget = false;
  Label("Text", alert->transform(), Rect::Stretch(), "Not enough coins to play!", 52);
  alert->gameObject()->SetActive(false);
  manager->notEnoughCoinAlertUI = alert->gameObject();
}

void BuildMiniGameZones(const game::LevelLayout& layout,
                        const std::vector<GameObject*>& areaObjects) {
  if (layout.tutorial) return;
  for (int id = 0; id < kMiniGameKinds; ++id) {
    auto spot = layout.spots.find("MiniGame" + std::to_string(id));
    const Kind* kind = KindOf(id);
    // A missing spot, an unknown kind or an unregistered scene skips just this id; the remaining
    // ones are still tried.
    if (spot == layout.spots.end() || !kind ||
        !SceneManager::IsRegistered(id + game::MinigameManager::kFirstScene))
      continue;
    Transform* area = AreaOf(layout, areaObjects, spot->second);
    if (!area) continue;
    GameObject* root = GameObject::Create("MiniGameZone" + std::to_string(id), area);
    // The spot is a world position, so it is set as one after parenting; as a local position it
    // would be shifted by the area's own place.
    root->transform()->set_position(spot->second);
    root->set_layer(kSpot);
    root->set_tag(game::Tags::MiniGame);
    auto* trigger = root->AddComponent<SphereCollider>();
    trigger->set_radius(kZoneRadius);
    trigger->set_isTrigger(true);
    auto* zone = root->AddComponent<game::MiniGames>();
    zone->miniGameID = id;
    // Has to come before BuildPopup, which prints the price on the coin button: 10 here gives the
    // text "10".
    zone->minigameCost = kEntryPrice;
    RingModel(root->transform(), kind->accent);
    kind->icon(root->transform());
    BuildPopup(zone, kind->title, kind->accent);
  }
}

// The offset added to kFirstScene must equal the kind's miniGameID, since BuildMiniGameZones looks
// the scene up by that sum. The name comes from the analytics manager by scene index, so both use
// the same one.
void RegisterMiniGameScenes() {
  const int crusher = game::MinigameManager::kFirstScene + 0;
  SceneManager::Register(crusher, game::AnalyticsManager::MiniGameName(crusher),
                         BuildWreckCrusherScene);
  const int garbage = game::MinigameManager::kFirstScene + 1;
  SceneManager::Register(garbage, game::AnalyticsManager::MiniGameName(garbage),
                         BuildGarbageFillScene);
  const int shredder = game::MinigameManager::kFirstScene + 2;
  SceneManager::Register(shredder, game::AnalyticsManager::MiniGameName(shredder),
                         BuildShredderScene);
  const int claw = game::MinigameManager::kFirstScene + 3;
  SceneManager::Register(claw, game::AnalyticsManager::MiniGameName(claw), BuildClawMachineScene);
}

}  // namespace content
