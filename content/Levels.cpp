/*
 * Turns level layouts into prefabs and, when one is instantiated, into the tree of objects that
 * makes up a level. MapLevels and TutorialLevel keep the prefabs and remake them when the level
 * folder changes; a prefab holds its own copy of a layout and hands it to BuildLevel. BuildLevel
 * puts the controllers on the root and passes them in LevelParts to the builders, which append
 * what they make to the controllers' lists, so the order of calls fixes the indices. Areas come
 * before their locks, and the boat before the effects, drone and cameras that take its transform.
 */
#include "content/Levels.h"

#include <cmath>
#include <memory>
#include <vector>

#include "content/Animals.h"
#include "content/Drones.h"
#include "content/Filth.h"
#include "content/Layers.h"
#include "content/MenuView.h"
#include "content/MiniGames.h"
#include "content/Prizes.h"
#include "content/Scenery.h"
#include "content/SeaEffects.h"
#include "content/Templates.h"
#include "content/Tutorial.h"
#include "content/UiBuild.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/gl/WorldLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/BaseLevel.h"
#include "game/core/LevelLayout.h"
#include "game/core/Tags.h"
#include "game/flow/LevelController.h"
#include "game/map/AreaController.h"
#include "game/map/AreaUnlocker.h"
#include "game/map/Progress.h"
#include "game/map/SpawnManager.h"

namespace content {

using namespace engine;
using game::AreaLayout;
using game::LevelLayout;

namespace {
constexpr float kSpotSize = 3.0f;   // metres, the side of an upgrade or map spot
constexpr float kBinSize = 3.0f;    // metres
// Rope and Barrier must share this count: 24 pieces stand 15 degrees apart, and the rope's
// segments run from one buoy to the next.
constexpr int kBarrierPieces = 24;  // colliders around a locked area

// The components on the level's root that the pieces register with, and the object
// that holds everything visible.
struct LevelParts {
  game::LevelController* level;
  game::AreaController* areas;
  game::Progress* progress;
  Transform* content;
};

// Makes a new material on each call, so a caller may go on to change its result, as BuildPayZone
// does with the glow, without recolouring anything else.
std::shared_ptr<Material> Flat(Color c, const char* shader = "Lit") {
  auto m = std::make_shared<Material>(shader);
  m->set_color(c);
  return m;
}

MeshRenderer* Visual(GameObject* go, MeshKind kind, const std::shared_ptr<Material>& m) {
  auto* r = go->AddComponent<MeshRenderer>();
  r->set_mesh(kind);
  r->set_sharedMaterial(m);
  return r;
}

// The position is set after parenting and in world space, so a layout's coordinates hold under any
// parent. Callers put their scaled looks on a child: scaling this object itself would stretch the
// collider too.
GameObject* Trigger(const std::string& name, Transform* parent, Vector3 world, int layer,
                    const std::string& tag, Vector3 size) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->set_position(world);
  go->set_layer(layer);
  go->set_tag(tag);
  auto* b = go->AddComponent<BoxCollider>();
  b->set_size(size);
  b->set_isTrigger(true);
  return go;
}

// What a spot is for, standing on it: a crate stack for the hold, an arrow for speed,
// a flag for the map. With a white frame round the square; only where a renderer draws.
void SpotSign(const std::string& tag, Transform* spot, Color c) {
  if (!RenderSettings::rendering()) return;
  GameObject* sign = GameObject::Create("Sign", spot);
  const auto part = [&](MeshKind kind, Vector3 at, Vector3 scale, Color colour,
                        Quaternion q = Quaternion::identity) {
    GameObject* p = GameObject::Create("Part", sign->transform());
    p->transform()->SetLocalPositionAndRotation(at, q);
    p->transform()->set_localScale(scale);
    Visual(p, kind, Flat(colour));
  };
  const Color white(0.97f, 0.97f, 0.95f, 1);
  // The frame starts flush with the square: the bars' middles lie at 1.5 + 0.12 = 1.62, and at
  // 0.24 wide they cover 1.5 to 1.74. Their length of 3.36 makes them overlap at the corners.
  const float h = kSpotSize / 2 + 0.12f;
  for (int side = -1; side <= 1; side += 2) {
    part(MeshKind::Box, {0, 0.06f, side * h}, {kSpotSize + 0.36f, 0.08f, 0.24f}, white);
    part(MeshKind::Box, {side * h, 0.06f, 0}, {0.24f, 0.08f, kSpotSize + 0.36f}, white);
  }
  const Color dark = c * 0.75f;
  // A tag that matches none of these cases gets the frame alone.
  if (tag == game::Tags::PickerUpgrade) {
    part(MeshKind::Box, {-0.35f, 0.35f, 0}, {0.6f, 0.6f, 0.6f}, white);
    part(MeshKind::Box, {0.35f, 0.35f, 0.1f}, {0.6f, 0.6f, 0.6f}, dark);
    part(MeshKind::Box, {0, 0.95f, 0.05f}, {0.6f, 0.6f, 0.6f}, white, Quaternion::Euler(0, 20, 0));
  } else if (tag == game::Tags::SpeedUpgrade) {
    part(MeshKind::Box, {0, 0.3f, -0.35f}, {0.35f, 0.18f, 1.0f}, white);
    // The turn about x lays the cone's axis along +z, so the arrow points that way. Scale applies
    // before the turn: 0.7 becomes the head's length and 0.25 its thickness.
    part(MeshKind::Cone, {0, 0.3f, 0.45f}, {0.9f, 0.7f, 0.25f}, white, Quaternion::Euler(90, 0, 0));
  } else if (tag == game::Tags::Map) {
    part(MeshKind::Cylinder, {-0.4f, 1.0f, 0}, {0.1f, 1.0f, 0.1f}, white);
    part(MeshKind::Box, {0.05f, 1.6f, 0}, {0.8f, 0.5f, 0.05f}, Color(0.9f, 0.25f, 0.2f, 1));
  }
}

GameObject* Spot(const std::string& tag, Transform* parent, Vector3 world, Color c) {
  GameObject* go = Trigger(tag, parent, world, kSpot, tag, {kSpotSize, 2, kSpotSize});
  // The flat square is a child of its own, so its scale of 0.05 in height squashes neither the
  // trigger nor the sign, which hangs beside it.
  GameObject* look = GameObject::Create("Look", go->transform());
  look->transform()->set_localScale({kSpotSize, 0.05f, kSpotSize});
  Visual(look, MeshKind::Box, Flat(c));
  SpotSign(tag, go->transform(), c);
  return go;
}

// The rope strung from buoy to buoy, as one mesh: for the eye only, so only where a
// renderer draws.
void Rope(Transform* ring, float radius) {
  if (!RenderSettings::rendering()) return;
  const std::shared_ptr<const Mesh> box = Mesh::Primitive(MeshKind::Box);
  std::vector<Vector3> vertices;
  std::vector<uint32_t> triangles;
  // The straight distance between neighbouring buoys, 2r sin(180/24 degrees): for a radius of 20
  // about 5.22.
  const float chord = 2.0f * radius * std::sin(3.1416f / kBarrierPieces);
  for (int i = 0; i < kBarrierPieces; ++i) {
    // The half step puts a segment midway between two buoys: buoys stand at 0, 15, 30 degrees,
    // segments at 7.5, 22.5 and so on.
    const float a = 360.0f * (static_cast<float>(i) + 0.5f) / kBarrierPieces;
    const Quaternion q = Quaternion::Euler(0, a, 0);
    // The middle of a chord lies nearer the centre than its ends: for a radius of 20 at about
    // 19.83. Using the full radius would push the segments out past the buoys.
    const float inset = radius * std::cos(3.1416f / kBarrierPieces);
    const Matrix4x4 m = Matrix4x4::TRS(q * Vector3(0, 0.15f, inset), q, {chord, 0.12f, 0.12f});
    // Taken before this segment's vertices are added: the box's indices count from its own first
    // vertex and must be shifted past the segments already in the list.
    const auto base = static_cast<uint32_t>(vertices.size());
    for (const Vector3& v : box->vertices()) vertices.push_back(m.MultiplyPoint3x4(v));
    for (uint32_t t : box->triangles()) triangles.push_back(base + t);
  }
  GameObject* rope = GameObject::Create("Rope", ring);
  auto* r = rope->AddComponent<MeshRenderer>();
  r->set_mesh(Mesh::Custom(std::move(vertices), std::move(triangles)));
  r->set_sharedMaterial(Flat(Color(0.95f, 0.93f, 0.85f, 1)));
}

// Builds the ring as solid boxes on the barrier layer, which the collision matrix lets meet trash
// and the player's body. The colliders are made whether or not anything is drawn, unlike the rope.
void Barrier(Transform* parent, Vector3 centre, float radius) {
  GameObject* ring = GameObject::Create("Barrier", parent);
  ring->transform()->set_position(centre);
  Rope(ring->transform(), radius);
  for (int i = 0; i < kBarrierPieces; ++i) {
    const float a = 360.0f * static_cast<float>(i) / kBarrierPieces;
    GameObject* piece = GameObject::Create("Bound", ring->transform());
    piece->set_layer(kBarrier);
    const Quaternion q = Quaternion::Euler(0, a, 0);
    piece->transform()->SetLocalPositionAndRotation(q * Vector3(0, 0, radius), q);
    auto* b = piece->AddComponent<BoxCollider>();
    // A piece is as wide as its share of the circumference plus half a metre, so neighbours
    // overlap and leave no gap. For a radius of 20 that is 5.24 + 0.5 = 5.74.
    b->set_size({2.0f * 3.1416f * radius / kBarrierPieces + 0.5f, 2, 1});
    GameObject* buoy = GameObject::Create("Buoy", piece->transform());
    buoy->transform()->set_localScale({0.6f, 0.6f, 0.6f});
    Visual(buoy, MeshKind::Sphere, Flat(Color(1, 0.45f, 0.2f, 1)));
  }
}

// Returns the material because BuildFilth and BuildScenery are given the same one to work with.
std::shared_ptr<Material> BuildWater(Transform* content) {
  GameObject* water = GameObject::Create("Water", content);
  water->transform()->set_localScale({600, 1, 600});
  auto material = Flat(Color(0.15f, 0.5f, 0.85f, 1), "Water");
  material->name = "Water";
  Visual(water, MeshKind::Plane, material);
  return material;
}

void BuildBin(Transform* area, Vector3 world) {
  GameObject* bin =
      Trigger("Bin", area, world, kBin, game::Tags::TrashBin, {kBinSize, 2, kBinSize});
  GameObject* look = GameObject::Create("Look", bin->transform());
  look->transform()->set_localScale({kBinSize, 1.5f, kBinSize});
  Visual(look, MeshKind::Box, Flat(Color(0.85f, 0.15f, 0.15f, 1)));
  // A bare tagged point at the bin's middle, with no collider of its own.
  GameObject* zone = GameObject::Create("GarbageZone", bin->transform());
  zone->set_tag(game::Tags::GarbageZone);
}

// Must be called in the order of the layout: it appends to three lists, and entry k of each has to
// belong to area k.
GameObject* BuildArea(const LevelParts& parts, const AreaLayout& layout, std::size_t k,
                      bool tutorial) {
  const std::string index = std::to_string(k);
  GameObject* area = GameObject::Create("Area" + index, parts.content);
  area->transform()->set_position(layout.center);
  auto* spawner = area->AddComponent<game::SpawnManager>();
  // Area numbers count from 1 while k counts from 0. BuildLocks gives the pay zone the same k + 1,
  // so the two must change together.
  spawner->areaNumber = static_cast<int>(k) + 1;
  spawner->spawnRadius = layout.spawnRadius;
  spawner->tutorial = tutorial;
  spawner->trash = SmallTrash();
  spawner->biggerTrash = BigTrash();
  BuildBin(area->transform(), layout.bin);
  parts.areas->areas.push_back(area);
  parts.level->Areas.push_back(area->transform());
  // The critters are handed the content as their parent, not the area, which BuildLocks hides for
  // every area but the first.
  parts.progress->Critters.push_back(
      BuildCritters(static_cast<int>(k), parts.content, layout.center));
  return area;
}

void BuildAreaMessage(const LevelParts& parts) {
  GameObject* canvas = MakeCanvas("LevelCanvas", 5);
  // Moved under the content so that the message goes with the level.
  canvas->transform()->SetParent(parts.content, false);
  engine::Text* message =
      MakeText("AreaMessage", canvas->transform(), Rect::At({0.5f, 0.7f}, {0, 0}, {900, 140}),
               "Area clean!", 90, Color(1, 1, 0.6f, 1));
  message->gameObject()->SetActive(false);
  parts.progress->areaMessage = message->gameObject();
}

// Shows a price label's text floating over the water, with the cash icon on a dark
// plate; only where a renderer draws.
class PriceTag : public Behaviour {
 public:
  Ref<engine::Text> source;
  Ref<WorldLabel> label;
  // Copies the text every frame after the Update calls, so a price changed in Update shows in the
  // same frame. If either reference is gone it does nothing.
  void LateUpdate() override {
    if (source && label) label->text = source->text;
  }
};

void ShowPrice(GameObject* holder, engine::Text* text) {
  // Without a renderer the Text alone remains, so code that writes prices through areaPriceTexts
  // works the same either way.
  if (!RenderSettings::rendering()) return;
  auto* label = holder->AddComponent<WorldLabel>();
  label->icon = "cash";
  label->fontSize = 52.0f;
  label->backgroundColor = Color(0.02f, 0.12f, 0.2f, 0.7f);
  auto* tag = holder->AddComponent<PriceTag>();
  tag->source = text;
  tag->label = label;
  // Copied once here as well, so the label agrees with its source before the first LateUpdate.
  label->text = text->text;
}

// Where an area is bought, with its remaining price over it. It lies in the area before,
// so it shows once that one is open.
GameObject* BuildPayZone(Transform* locked, Vector3 world, int areaNumber) {
  // The zone's layer meets just the player's body in the collision matrix, so trash and claws
  // don't set it off.
  GameObject* pay = Trigger("PayZone", locked, world, kPayZone, game::Tags::PayZone, {4, 2, 4});
  GameObject* on = GameObject::Create("Active", pay->transform());
  on->transform()->set_localScale({4, 0.05f, 4});
  // A glowing square: lit from within, so it reads in any map's light.
  auto glow = Flat(Color(0.3f, 1, 0.5f, 1));
  glow->SetColor("_EmissionColor", Color(0.12f, 0.45f, 0.2f, 1));
  Visual(on, MeshKind::Box, glow);
  GameObject* off = GameObject::Create("Inactive", pay->transform());
  off->transform()->set_localScale({4, 0.05f, 4});
  Visual(off, MeshKind::Box, Flat(Color(0.5f, 0.5f, 0.5f, 1)));
  // Starts with the grey square showing, to match the collider that is switched off below.
  on->SetActive(false);
  auto* unlocker = pay->AddComponent<game::AreaUnlocker>();
  unlocker->areaNumber = areaNumber;
  // Not usable until the area before it is clean.
  pay->GetComponent<BoxCollider>()->set_enabled(false);
  return pay;
}

// The locks of area k (k >= 1): the buoy ring around it and its pay zone, both under
// the area before, and the marker shown once it opens. The area itself starts hidden.
void BuildLocks(const LevelParts& parts, const AreaLayout& layout, std::size_t k,
                GameObject* areaBefore, GameObject* area) {
  const std::string index = std::to_string(k);
  GameObject* locked = GameObject::Create("Locked" + index, areaBefore->transform());
  // The ring hangs under the area before but is placed by world position, so it still surrounds
  // this area's own centre.
  Barrier(locked->transform(), layout.center, layout.barrierRadius);
  // Every area after the first must have a pay zone in its layout, since the value is taken here
  // without a test. KeepClear allows for an area that has none.
  GameObject* pay = BuildPayZone(locked->transform(), *layout.payZone, static_cast<int>(k) + 1);
  GameObject* label = GameObject::CreateWith<RectTransform>("Price", pay->transform());
  label->transform()->set_localPosition({0, 2.5f, 0});
  auto* text = label->AddComponent<engine::Text>();
  text->fontSize = 48;
  // This list and the two filled below have no entry for the first area: entry k - 1 belongs to
  // area k. With four areas each gets three entries, and entry 0 is for the second area.
  parts.areas->areaPriceTexts.push_back(text);
  ShowPrice(label, text);
  parts.areas->areaObjectsOnWater.push_back(locked);
  // Kept under the content rather than under the lock, so hiding the lock leaves the marker alone.
  GameObject* opened = GameObject::Create("Opened" + index, parts.content);
  opened->SetActive(false);
  parts.areas->areaUnlockColliders.push_back(opened);
  // Hiding an area also hides the next area's lock, which hangs under it. With three areas, the
  // first area and the second's ring and pay zone show at the start, while the third's wait for
  // the second to open.
  area->SetActive(false);
}

void BuildSpots(const LevelLayout& layout, const std::vector<GameObject*>& areaObjects) {
  // Gives null for a spot the layout doesn't name, and that spot is then not built.
  const auto at = [&](const char* name) -> const Vector3* {
    auto it = layout.spots.find(name);
    return it == layout.spots.end() ? nullptr : &it->second;
  };
  // Needs at least one area in the layout, as does the drone in BuildLevel.
  Transform* first = areaObjects[0]->transform();
  if (const Vector3* p = at(game::Tags::PickerUpgrade))
    Spot(game::Tags::PickerUpgrade, first, *p, Color(0.95f, 0.6f, 0.2f, 1));
  if (const Vector3* p = at(game::Tags::SpeedUpgrade))
    Spot(game::Tags::SpeedUpgrade, first, *p, Color(0.3f, 0.7f, 1, 1));
  if (const Vector3* p = at(game::Tags::Map)) {
    // The tutorial shows the map only once its second area is open.
    Transform* home =
        layout.tutorial && areaObjects.size() > 1 ? areaObjects[1]->transform() : first;
    Spot(game::Tags::Map, home, *p, Color(0.9f, 0.9f, 0.3f, 1));
  }
}

// Gathers the points that PlaceIslets is told to keep free: bins, pay zones, spots and chests.
// They are bare points without sizes, so any margin is up to the caller.
std::vector<Vector3> KeepClear(const LevelLayout& layout) {
  std::vector<Vector3> places;
  for (const AreaLayout& a : layout.areas) {
    places.push_back(a.bin);
    if (a.payZone) places.push_back(*a.payZone);
  }
  for (const auto& [name, at] : layout.spots) places.push_back(at);
  for (const Vector3& at : ChestPlaces(layout)) places.push_back(at);
  return places;
}

void BuildCameras(const LevelParts& parts, const LevelLayout& layout, Transform* boat) {
  GameObject* follow = GameObject::Create("FollowCam", parts.content);
  auto* vcam = follow->AddComponent<VirtualCamera>();
  // The priorities decide which active camera leads: this one at 10 beats the zoomed-out one at 0,
  // and the focus and unlock cameras at 11 take over while they are active.
  vcam->priority = 10;
  vcam->follow = boat;
  // A world offset keeps the view from swinging round as the boat turns.
  vcam->offsetSpace = FollowOffsetSpace::World;
  // The offset and the pitch belong together: 26 up and 20 back gives a slope of about 52 degrees,
  // which keeps the boat in the middle of the view. Change one and the other must follow.
  vcam->followOffset = {0, 26, -20};
  follow->transform()->set_rotation(Quaternion::Euler(52, 0, 0));
  GameObject* zoomCam = GameObject::Create("ZoomOutCam", parts.content);
  zoomCam->AddComponent<VirtualCamera>()->priority = 0;
  zoomCam->transform()->SetPositionAndRotation(layout.zoomOutPosition,
                                               Quaternion::Euler(layout.zoomOutPitch, 0, 0));
  for (const char* name : {"FocusCam", "UnlockCam"}) {
    GameObject* cam = GameObject::Create(name, parts.content);
    auto* v = cam->AddComponent<VirtualCamera>();
    v->priority = 11;
    // High above what it shows, so a whole area (20 units across) fits the view.
    v->offsetSpace = FollowOffsetSpace::World;
    // Matches the pitch below in the same way: 45 up and 32 back is a slope of about 55 degrees.
    v->followOffset = {0, 45, -32};
    cam->transform()->set_rotation(Quaternion::Euler(55, 0, 0));
    // Both must start inactive, or their higher priority would take the view from the boat at
    // once. They get no follow target here.
    cam->SetActive(false);
    (std::string(name) == "FocusCam" ? parts.areas->focusCamera : parts.areas->unlockCamera) = v;
  }
}

// Keeps the layout's order, so entry i of MapPoints is the layout's point i.
void BuildMapPoints(const LevelParts& parts, const LevelLayout& layout) {
  for (const Vector3& p : layout.mapPoints) {
    GameObject* point = GameObject::Create("MapPoint", parts.content);
    point->transform()->set_position(p);
    parts.level->MapPoints.push_back(point->transform());
  }
}

// Without a layout (the file was bad, and said so when read) the level is a bare
// root, so the game stays up and the level manager reports that there is no level.
GameObject* BuildLevel(const LevelLayout* layout, Transform* parent) {
  GameObject* root = GameObject::Create("Level", parent);
  if (!layout) return root;
  auto* level = root->AddComponent<game::LevelController>();
  auto* areas = root->AddComponent<game::AreaController>();
  level->_areaController = areas;
  auto* progress = root->AddComponent<game::Progress>();
  progress->tutorial = layout->tutorial;
  level->_progress = progress;
  GameObject* content = GameObject::Create("Content", root->transform());
  level->LevelParent = content->transform();
  const LevelParts parts{level, areas, progress, content->transform()};

  // Comes first because the filth and the scenery both take the water's material.
  const std::shared_ptr<Material> water = BuildWater(parts.content);
  BuildFilth(root, water);
  BuildScenery(*layout, root, parts.content, water);
  std::vector<GameObject*> areaObjects;
  for (std::size_t k = 0; k < layout->areas.size(); ++k)
    areaObjects.push_back(BuildArea(parts, layout->areas[k], k, layout->tutorial));
  BuildAreaMessage(parts);
  // Starts at 1, since the first area is open from the beginning and has no area before it to hang
  // a lock on. All areas must exist by now, as each lock needs two neighbours.
  for (std::size_t k = 1; k < layout->areas.size(); ++k)
    BuildLocks(parts, layout->areas[k], k, areaObjects[k - 1], areaObjects[k]);
  BuildSpots(*layout, areaObjects);
  BuildPrizes(*layout, parts.content, areaObjects);
  if (layout->tutorial && areaObjects.size() > 1)
    BuildTutorialArrows(parts.content, *layout, areaObjects[0], areaObjects[1]);
  BuildMiniGameZones(*layout, areaObjects);
  // Runs after the loop over the areas, when the Critters list is full.
  PlaceIslets(progress->Critters, KeepClear(*layout));
  GameObject* boat = BuildBoat(parts.content);
  // Placed before the effects, drone and cameras are built, so they are handed a boat already at
  // its start.
  boat->transform()->set_position(layout->boatStart);
  BuildSeaEffects(root, parts.content, boat->transform());
  BuildDrone(*layout, areaObjects[0]->transform(), boat->transform());
  BuildCameras(parts, *layout, boat->transform());
  BuildMenuView(*layout, parts.content);
  BuildMapPoints(parts, *layout);
  return root;
}

Prefab LevelPrefab(int mapId) {
  // A copy, so the template stays whole when the level folder changes later.
  std::shared_ptr<const LevelLayout> layout;
  // A layout that could not be read leaves the pointer null, and BuildLevel then makes the bare
  // root.
  if (const LevelLayout* read = game::MapLayout(mapId))
    layout = std::make_shared<const LevelLayout>(*read);
  // The function holds a share of the copy, so the layout lives as long as the prefab does and
  // every level made from it starts from the same data.
  return Prefab{game::LevelFileName(mapId),
                [layout](Transform* parent) { return BuildLevel(layout.get(), parent); }};
}
}  // namespace

// The index in the list is the map's id. The prefabs are kept until the folder's name changes, so
// a file edited in the same folder is not picked up here. A change of folder replaces the
// elements, so callers shouldn't hold references to them across it.
const std::vector<Prefab>& MapLevels() {
  static std::vector<Prefab> levels;
  static std::string loadedFrom;
  if (loadedFrom != game::LevelFolder()) {
    levels = {LevelPrefab(0), LevelPrefab(1), LevelPrefab(2), LevelPrefab(3)};
    loadedFrom = game::LevelFolder();
  }
  return levels;
}

// Works like MapLevels but remembers the folder for itself, so either can be called first. The id
// -1 stands for the tutorial.
const Prefab& TutorialLevel() {
  static Prefab tutorial;
  static std::string loadedFrom;
  if (loadedFrom != game::LevelFolder()) {
    tutorial = LevelPrefab(-1);
    loadedFrom = game::LevelFolder();
  }
  return tutorial;
}

}  // namespace content
