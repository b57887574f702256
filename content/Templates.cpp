/*
 * Builds the trash prefabs and the player's boat in code, as trees of objects with colliders,
 * bodies and game components. A trash piece starts with its physics and an empty visual child; its
 * Collectible gets two builder functions that make a look or a glow when called. The boat comes
 * complete from one call, and its controller and ship components are pointed at the children just
 * made. Trash looks and boat models share one material and differ only by tint.
 */
#include "content/Templates.h"

#include <memory>

#include "content/Layers.h"
#include "content/Pickups.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/boat/PlayerMovement.h"
#include "game/boat/PlayerShip.h"
#include "game/boat/TrashController.h"
#include "game/core/Tags.h"
#include "game/map/Collectible.h"

namespace content {

using namespace engine;

namespace {
// Makes a new material on each call. Sharing comes from the static variables in the two functions
// below, so parts should take their material from those.
std::shared_ptr<Material> Mat(const char* name, Color c, const char* shader = "Lit") {
  auto m = std::make_shared<Material>(shader);
  m->set_color(c);
  (void)name;
  return m;
}

const std::shared_ptr<Material>& AtlasMaterial() {
  static auto m = Mat("Atlas", Color::white);
  return m;
}
const std::shared_ptr<Material>& GoldMaterial() {
  // The lambda runs once, on the first call, so the emission is set before the material is handed
  // out, and later calls return the same object.
  static auto m = [] {
    auto g = Mat("Gold", Color(1.0f, 0.8f, 0.15f, 1));
    g->SetFloat("_Emission", 0.6f);
    // Lit from within, so a rare piece shines in any map's light.
    g->SetColor("_EmissionColor", Color(0.55f, 0.4f, 0.05f, 1));
    return g;
  }();
  return m;
}

// The tint goes into the renderer's own instanceColor because the Atlas material is shared: a
// colour set on the material would repaint the other parts too.
MeshRenderer* Part(const char* name, Transform* parent, MeshKind kind, Vector3 pos, Vector3 scale,
                   Color tint) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->set_localPosition(pos);
  go->transform()->set_localScale(scale);
  auto* r = go->AddComponent<MeshRenderer>();
  r->set_mesh(kind);
  r->set_sharedMaterial(AtlasMaterial());
  r->instanceColor = tint;
  return r;
}

// One look: a holder with exactly two child meshes. Only where the game is drawn: a
// headless piece has none (the daily quests go by the look's name, kept on the piece),
// and a full map holds 10,500 objects fewer.
GameObject* Look(const char* name, Transform* parent, float size, int kind) {
  // A caller must be ready for null here; buildLook below passes it on unchanged.
  if (!RenderSettings::rendering()) return nullptr;
  GameObject* look = GameObject::Create(name, parent);
  look->SetActive(false);
  Transform* t = look->transform();
  // Offsets and sizes all scale by s, so the parts keep touching. At size 1 the crate's body
  // reaches 0.15 above its centre, and the lid, 0.06 thick around 0.18, starts right there; at
  // size 1.6 they meet at 0.24.
  const float s = size;
  switch (kind) {
    case 0:  // a crate with a lid
      Part("Body", t, MeshKind::Box, {0, 0, 0}, {0.6f * s, 0.3f * s, 0.6f * s},
           Color(0.9f, 0.35f, 0.3f, 1));
      Part("Lid", t, MeshKind::Box, {0, 0.18f * s, 0}, {0.64f * s, 0.06f * s, 0.64f * s},
           Color(0.95f, 0.8f, 0.3f, 1));
      break;
    case 1:  // a bottle
      Part("Body", t, MeshKind::Cylinder, {0, 0, 0}, {0.25f * s, 0.3f * s, 0.25f * s},
           Color(0.3f, 0.8f, 0.45f, 1));
      Part("Neck", t, MeshKind::Cylinder, {0, 0.3f * s, 0}, {0.1f * s, 0.12f * s, 0.1f * s},
           Color(0.2f, 0.6f, 0.35f, 1));
      break;
    case 2:  // a bag
      Part("Bag", t, MeshKind::Sphere, {0, 0, 0}, {0.55f * s, 0.35f * s, 0.5f * s},
           Color(0.95f, 0.95f, 0.95f, 1));
      Part("Knot", t, MeshKind::Cone, {0, 0.2f * s, 0}, {0.15f * s, 0.15f * s, 0.15f * s},
           Color(0.8f, 0.8f, 0.85f, 1));
      break;
    default:  // a can
      Part("Can", t, MeshKind::Cylinder, {0, 0, 0}, {0.22f * s, 0.2f * s, 0.22f * s},
           Color(0.35f, 0.55f, 0.95f, 1));
      Part("Rim", t, MeshKind::Cylinder, {0, 0.21f * s, 0}, {0.23f * s, 0.02f * s, 0.23f * s},
           Color(0.8f, 0.8f, 0.85f, 1));
      break;
  }
  return look;
}

// The size scales the colliders, the looks and the glow, while the mass stays 1. The weight goes
// only to the Collectible and has no part in the physics.
GameObject* BuildTrash(const char* name, Transform* parent, float size, int weight) {
  GameObject* root = GameObject::Create(name, parent);
  root->set_layer(kTrash);
  root->set_tag(game::Tags::Enemy);
  auto* rb = root->AddComponent<Rigidbody>();
  rb->set_mass(1.0f);
  rb->set_drag(0.5f);
  rb->set_angularDrag(0.5f);
  // With no gravity and with height and tilt locked, a piece can only slide over the water and
  // turn about the vertical axis.
  rb->set_useGravity(false);
  rb->set_constraints(RigidbodyConstraints::FreezePositionY |
                      RigidbodyConstraints::FreezeRotationX |
                      RigidbodyConstraints::FreezeRotationZ);
  auto* box = root->AddComponent<BoxCollider>();
  box->set_size(Vector3(0.6f, 0.4f, 0.6f) * size);
  // The trigger reaches a little past the solid box on the sides: at size 1 its radius is 0.45,
  // against 0.3 to the box's side and about 0.42 to its corner, seen from above.
  auto* sphere = root->AddComponent<SphereCollider>();
  sphere->set_radius(0.45f * size);
  sphere->set_isTrigger(true);

  // Child 0 is what bobs: the looks live under it.
  GameObject::Create("Visual", root->transform());
  auto* c = root->AddComponent<game::Collectible>();
  c->_rb = rb;
  c->trashWeight = weight;
  c->Atlas = AtlasMaterial();
  c->Gold = GoldMaterial();
  // The looks' names are what the daily quests' "helper" names. A piece builds only the
  // look it draws, and its glow once it is rare: a full map holds thousands.
  static constexpr const char* kLooks[] = {"Crate", "Bottle", "Bag", "Can"};
  // The count, kLooks and the cases in Look belong together: a new look needs all three changed,
  // and the index given to buildLook must stay below the count, as it reads kLooks directly.
  c->lookCount = 4;
  c->lookNames = kLooks;
  // Both builders can run after this function has returned, so they copy the size. kLooks needs no
  // capture because it is static, which also keeps the lookNames pointer valid.
  c->buildLook = [size](int k, Transform* parent) { return Look(kLooks[k], parent, size, k); };
  // Unlike Look, this does not check whether the game is drawn, so it gives an object either way.
  // The scale follows the piece: 1.5 for a small one, 2.4 for a big one.
  c->buildGlow = [size](Transform* parent) {
    GameObject* glow = GameObject::Create("Glow", parent);
    auto* g = glow->AddComponent<MeshRenderer>();
    g->set_mesh(MeshKind::Sphere);
    g->set_sharedMaterial(GoldMaterial());
    g->instanceColor = Color(1, 0.9f, 0.4f, 0.35f);
    glow->transform()->set_localScale(Vector3::one * 1.5f * size);
    glow->SetActive(false);
    return glow;
  };
  root->AddComponent<game::PushTrashes>();
  return root;
}
}  // namespace

// The static prefab holds a function, not a built piece, and each call returns a reference to the
// same prefab.
const Prefab& SmallTrash() {
  static const Prefab p{"Trash",
                        [](Transform* parent) { return BuildTrash("Trash", parent, 1.0f, 1); }};
  return p;
}

// Size 1.6 makes the solid box 0.96 by 0.64 by 0.96 and the trigger's radius 0.72.
const Prefab& BigTrash() {
  static const Prefab p{"BigTrash",
                        [](Transform* parent) { return BuildTrash("BigTrash", parent, 1.6f, 3); }};
  return p;
}

// The colliders are made before the TrashController because it is given pointers to the scoop's
// box and the push sphere.
GameObject* BuildBoat(Transform* parent) {
  GameObject* boat = GameObject::Create("Boat", parent);
  boat->set_tag(game::Tags::Player);
  auto* rb = boat->AddComponent<Rigidbody>();
  rb->set_mass(1.0f);
  rb->set_drag(1.5f);  // damping: a released stick slows the boat
  rb->set_angularDrag(5.0f);
  rb->set_useGravity(false);
  rb->set_constraints(RigidbodyConstraints::FreezePositionY |
                      RigidbodyConstraints::FreezeRotationX |
                      RigidbodyConstraints::FreezeRotationZ);
  // Each box gets a child object of its own because layer and tag belong to the object, and the
  // hull, zone and scoop need different ones.
  auto collider = [boat](const char* name, int layer, const char* tag, Vector3 center, Vector3 size,
                         bool trigger) {
    GameObject* go = GameObject::Create(name, boat->transform());
    go->set_layer(layer);
    go->set_tag(tag);
    go->transform()->set_localPosition(center);
    auto* b = go->AddComponent<BoxCollider>();
    b->set_size(size);
    b->set_isTrigger(trigger);
    return go;
  };
  collider("Hull", kPlayerBody, game::Tags::Player, {0, 0, 0}, {2, 1, 4}, false);
  collider("Zone", kInteractable, game::Tags::Interactable, {0, 0, 0}, {2.5f, 2, 4.5f}, true);
  // The scoop spans 1.8 to 3.0 along the boat, so it overlaps the hull's front end at 2.0 slightly
  // and reaches one unit ahead of it.
  GameObject* scoop =
      collider("Scoop", kScoop, game::Tags::Untagged, {0, 0, 2.4f}, {2.4f, 1, 1.2f}, true);
  // The push field: solid on layer 6, where the trash's PushTrashes shoves the piece
  // away. Off (the collider, not the object) until the hold is full.
  GameObject* push = GameObject::Create("PushField", boat->transform());
  push->set_layer(kPushField);
  push->transform()->set_localPosition({0, 0, 0.5f});
  // Centred at 0.5 with radius 1.5, the sphere ends level with the hull's front but stands half a
  // unit out at each side.
  auto* pushSphere = push->AddComponent<SphereCollider>();
  pushSphere->set_radius(1.5f);
  pushSphere->set_enabled(false);
  // The collector body: meets pick-ups and bins.
  GameObject* collectorBody = GameObject::Create("Collector", boat->transform());
  collectorBody->set_layer(kCollector);
  auto* cs = collectorBody->AddComponent<SphereCollider>();
  cs->set_radius(2.0f);
  cs->set_isTrigger(true);

  auto* trash = boat->AddComponent<game::TrashController>();
  GameObject* anchor = GameObject::Create("CollectPoint", boat->transform());
  anchor->transform()->set_localPosition({0, 0.5f, -1.2f});
  trash->trashCollectPosition = anchor->transform();
  trash->trashCollectCollider = scoop->GetComponent<BoxCollider>();
  trash->pushCollider = pushSphere;
  trash->cashPrefab = CashBundle();
  trash->coinPrefab = CoinPickup();
  // The scene's stacking spots: the wide layout everywhere; the small ranks write
  // their own over the first 61.
  trash->collectPositions.clear();
  const float rowX[] = {0.0f, 0.0f, 0.8f, -0.8f, 1.5f, -1.5f};
  const float rowZ[] = {-0.1f, 0.5f, 1.0f, 1.4f, 1.8f, 2.3f, 2.6f, 2.9f};
  // Six spots to a row, so spot i lies in row i / 6, column i % 6: spot 50 is row 8, column 2, at
  // x 0.8 and z 3.2. rowZ has only eight entries, and the row < 8 test keeps later rows from
  // reading past it.
  for (int row = 0; row < 13; ++row)  // 78 spots: five more rows at 3.2
    for (float x : rowX) trash->collectPositions.push_back({x, 0, row < 8 ? rowZ[row] : 3.2f});
  GameObject* label = GameObject::CreateWith<RectTransform>("Load", boat->transform());
  label->transform()->set_localPosition({0, 3.0f, 0});
  auto* loadText = label->AddComponent<Text>();
  loadText->fontSize = 48;
  loadText->alignment = TextAnchor::MiddleCenter;
  loadText->color = Color::white;
  trash->trashSize = loadText;

  auto* ship = boat->AddComponent<game::PlayerShip>();
  GameObject* models = GameObject::Create("Models", boat->transform());
  // Each rank adds one hull and one picker, so the rank is the index into both lists. They are
  // built even when nothing is drawn, and only rank 0 starts active. The colour blends divide by
  // 15, the last rank, and must follow if the count changes.
  for (int rank = 0; rank < 16; ++rank) {
    // Rank 15 is 1.3 times the size of rank 0, a deck 2.34 wide instead of 1.8. Only the models
    // grow; the colliders above keep their size.
    const float grow = 1.0f + 0.02f * static_cast<float>(rank);
    GameObject* hull = GameObject::Create("Ship" + std::to_string(rank), models->transform());
    Part("Deck", hull->transform(), MeshKind::Box, {0, 0.1f, 0}, Vector3(1.8f, 0.5f, 3.6f) * grow,
         Color::Lerp(Color::white, Color(0.3f, 0.6f, 1, 1), static_cast<float>(rank) / 15.0f));
    Part("Cabin", hull->transform(), MeshKind::Box, {0, 0.6f, -0.6f},
         Vector3(1.0f, 0.6f, 1.2f) * grow, Color::white);
    hull->SetActive(rank == 0);
    ship->ships.push_back(hull);
    GameObject* picker = GameObject::Create("Picker" + std::to_string(rank), models->transform());
    // The width runs from 1.6 to 2.35 at rank 15, staying just inside the scoop trigger's 2.4.
    Part("Scoop", picker->transform(), MeshKind::Box, {0, 0, 2.2f},
         Vector3(1.6f + 0.05f * static_cast<float>(rank), 0.2f, 0.8f),
         Color::Lerp(Color(0.95f, 0.6f, 0.2f, 1), Color(0.9f, 0.2f, 0.6f, 1),
                     static_cast<float>(rank) / 15.0f));
    picker->SetActive(rank == 0);
    ship->pickers.push_back(picker);
  }
  auto* move = boat->AddComponent<game::PlayerMovement>();
  move->PlayerSpeed = 500.0f;
  return boat;
}

}  // namespace content
