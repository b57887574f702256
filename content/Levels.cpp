#include "content/Levels.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "content/Layers.h"
#include "content/Templates.h"
#include "content/UiBuild.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/BaseLevel.h"
#include "game/map/AreaController.h"
#include "game/map/AreaUnlocker.h"
#include "game/map/Progress.h"
#include "game/map/SpawnManager.h"

namespace content {

using namespace engine;
using nlohmann::json;

namespace {
constexpr float kSpotSize = 3.0f;   // metres, the side of an upgrade or map spot
constexpr float kBinSize = 3.0f;    // metres
constexpr int kBarrierPieces = 24;  // colliders around a locked area

Vector3 V(const json& a) {
  return {a.at(0).get<float>(), a.at(1).get<float>(), a.at(2).get<float>()};
}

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

GameObject* Spot(const std::string& tag, Transform* parent, Vector3 world, Color c) {
  GameObject* go = Trigger(tag, parent, world, kSpot, tag, {kSpotSize, 2, kSpotSize});
  GameObject* look = GameObject::Create("Look", go->transform());
  look->transform()->set_localScale({kSpotSize, 0.05f, kSpotSize});
  Visual(look, MeshKind::Box, Flat(c));
  return go;
}

void Barrier(Transform* parent, Vector3 centre, float radius) {
  GameObject* ring = GameObject::Create("Barrier", parent);
  ring->transform()->set_position(centre);
  for (int i = 0; i < kBarrierPieces; ++i) {
    const float a = 360.0f * static_cast<float>(i) / kBarrierPieces;
    GameObject* piece = GameObject::Create("Bound", ring->transform());
    piece->set_layer(kBarrier);
    const Quaternion q = Quaternion::Euler(0, a, 0);
    piece->transform()->SetLocalPositionAndRotation(q * Vector3(0, 0, radius), q);
    auto* b = piece->AddComponent<BoxCollider>();
    b->set_size({2.0f * 3.1416f * radius / kBarrierPieces + 0.5f, 2, 1});
    GameObject* buoy = GameObject::Create("Buoy", piece->transform());
    buoy->transform()->set_localScale({0.6f, 0.6f, 0.6f});
    Visual(buoy, MeshKind::Sphere, Flat(Color(1, 0.45f, 0.2f, 1)));
  }
}

json ReadLevel(const std::string& name) {
  const std::string path = LevelFolder() + "/" + name + ".json";
  std::ifstream in(path);
  json j = in ? json::parse(in, nullptr, false) : json();
  if (j.is_discarded() || !j.is_object()) {
    Debug::LogError(Format("Level data '{0}' is missing or not valid JSON", path));
    return json();
  }
  return j;
}

GameObject* BuildLevel(const json& data, Transform* parent) {
  GameObject* root = GameObject::Create("Level", parent);
  if (data.is_null()) return root;
  const bool tutorial = data.value("tutorial", false);
  auto* level = root->AddComponent<game::LevelController>();
  auto* areas = root->AddComponent<game::AreaController>();
  level->_areaController = areas;
  auto* progress = root->AddComponent<game::Progress>();
  progress->tutorial = tutorial;
  level->_progress = progress;
  GameObject* content = GameObject::Create("Content", root->transform());
  level->LevelParent = content->transform();

  GameObject* water = GameObject::Create("Water", content->transform());
  water->transform()->set_localScale({600, 1, 600});
  Visual(water, MeshKind::Plane, Flat(Color(0.15f, 0.5f, 0.85f, 1), "Water"));

  const json& list = data.at("areas");
  std::vector<GameObject*> areaObjects;
  for (std::size_t k = 0; k < list.size(); ++k) {
    const json& a = list[k];
    GameObject* area = GameObject::Create("Area" + std::to_string(k), content->transform());
    area->transform()->set_position(V(a.at("center")));
    auto* spawner = area->AddComponent<game::SpawnManager>();
    spawner->areaNumber = static_cast<int>(k) + 1;
    spawner->spawnRadius = a.value("spawnRadius", 20);
    spawner->tutorial = tutorial;
    spawner->trash = SmallTrash();
    spawner->biggerTrash = BigTrash();
    GameObject* bin = Trigger("Bin", area->transform(), V(a.at("bin")), kBin, "TrashBin",
                              {kBinSize, 2, kBinSize});
    GameObject* binLook = GameObject::Create("Look", bin->transform());
    binLook->transform()->set_localScale({kBinSize, 1.5f, kBinSize});
    Visual(binLook, MeshKind::Box, Flat(Color(0.85f, 0.15f, 0.15f, 1)));
    GameObject* gz = GameObject::Create("GarbageZone", bin->transform());
    gz->set_tag("GarbageZone");
    areas->areas.push_back(area);
    level->Areas.push_back(area->transform());
    areaObjects.push_back(area);
    // The area's filth (a dark film over the water, gone once clean) and its trapped
    // animals (shown once clean).
    GameObject* filth = GameObject::Create("Filth" + std::to_string(k), content->transform());
    filth->transform()->set_position(V(a.at("center")) + Vector3(0, 0.02f, 0));
    filth->transform()->set_localScale({36, 0.01f, 36});
    Visual(filth, MeshKind::Cylinder, Flat(Color(0.25f, 0.3f, 0.2f, 0.55f)));
    progress->FilthParticles.push_back(filth);
    GameObject* critters = GameObject::Create("Critters" + std::to_string(k), content->transform());
    critters->transform()->set_position(V(a.at("center")));
    for (int i = 0; i < 3; ++i) {
      GameObject* fish = GameObject::Create("Animal", critters->transform());
      fish->transform()->set_localPosition(Quaternion::Euler(0, 120.0f * i, 0) * Vector3(0, 0, 6));
      fish->transform()->set_localScale({0.8f, 0.5f, 1.4f});
      Visual(fish, MeshKind::Sphere, Flat(Color(1.0f, 0.55f, 0.7f, 1)));
    }
    critters->SetActive(false);
    progress->Critters.push_back(critters);
  }
  GameObject* canvas = MakeCanvas("LevelCanvas", 5);
  canvas->transform()->SetParent(content->transform(), false);
  engine::Text* message =
      MakeText("AreaMessage", canvas->transform(), Rect::At({0.5f, 0.7f}, {0, 0}, {900, 140}),
               "Area clean!", 90, Color(1, 1, 0.6f, 1));
  message->gameObject()->SetActive(false);
  progress->areaMessage = message->gameObject();
  // Locks: the pay zone sits in the area before, the barrier rings the locked area.
  for (std::size_t k = 1; k < list.size(); ++k) {
    const json& a = list[k];
    GameObject* locked =
        GameObject::Create("Locked" + std::to_string(k), areaObjects[k - 1]->transform());
    Barrier(locked->transform(), V(a.at("center")), a.value("barrierRadius", 22.0f));
    GameObject* pay =
        Trigger("PayZone", locked->transform(), V(a.at("payZone")), kPayZone, "PayZone", {4, 2, 4});
    GameObject* on = GameObject::Create("Active", pay->transform());
    on->transform()->set_localScale({4, 0.05f, 4});
    Visual(on, MeshKind::Box, Flat(Color(0.3f, 1, 0.5f, 1)));
    GameObject* off = GameObject::Create("Inactive", pay->transform());
    off->transform()->set_localScale({4, 0.05f, 4});
    Visual(off, MeshKind::Box, Flat(Color(0.5f, 0.5f, 0.5f, 1)));
    on->SetActive(false);
    auto* unlocker = pay->AddComponent<game::AreaUnlocker>();
    unlocker->areaNumber = static_cast<int>(k) + 1;
    // Not usable until the area before it is clean.
    pay->GetComponent<BoxCollider>()->set_enabled(false);
    GameObject* label = GameObject::CreateWith<RectTransform>("Price", pay->transform());
    label->transform()->set_localPosition({0, 2.5f, 0});
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 48;
    areas->areaPriceTexts.push_back(text);
    areas->areaObjectsOnWater.push_back(locked);
    GameObject* opened = GameObject::Create("Opened" + std::to_string(k), content->transform());
    opened->SetActive(false);
    areas->areaUnlockColliders.push_back(opened);
    areaObjects[k]->SetActive(false);
  }
  const json& spots = data.value("spots", json::object());
  if (spots.contains("PickerUpgrade"))
    Spot("PickerUpgrade", areaObjects[0]->transform(), V(spots["PickerUpgrade"]),
         Color(0.95f, 0.6f, 0.2f, 1));
  if (spots.contains("SpeedUpgrade"))
    Spot("SpeedUpgrade", areaObjects[0]->transform(), V(spots["SpeedUpgrade"]),
         Color(0.3f, 0.7f, 1, 1));
  if (spots.contains("Map")) {
    Transform* home = tutorial && areaObjects.size() > 1 ? areaObjects[1]->transform()
                                                         : areaObjects[0]->transform();
    Spot("Map", home, V(spots["Map"]), Color(0.9f, 0.9f, 0.3f, 1));
  }

  GameObject* boat = BuildBoat(content->transform());
  boat->transform()->set_position(V(data.at("boatStart")));

  GameObject* follow = GameObject::Create("FollowCam", content->transform());
  auto* vcam = follow->AddComponent<VirtualCamera>();
  vcam->priority = 10;
  vcam->follow = boat->transform();
  vcam->offsetSpace = FollowOffsetSpace::World;
  vcam->followOffset = {0, 26, -20};
  follow->transform()->set_rotation(Quaternion::Euler(52, 0, 0));
  const json& zoom = data.at("zoomOutCam");
  GameObject* zoomCam = GameObject::Create("ZoomOutCam", content->transform());
  zoomCam->AddComponent<VirtualCamera>()->priority = 0;
  zoomCam->transform()->SetPositionAndRotation(V(zoom.at("position")),
                                               Quaternion::Euler(zoom.value("pitch", 60.0f), 0, 0));
  for (const char* name : {"FocusCam", "UnlockCam"}) {
    GameObject* cam = GameObject::Create(name, content->transform());
    auto* v = cam->AddComponent<VirtualCamera>();
    v->priority = 11;
    // High above what it shows, so a whole area (20 units across) fits the view.
    v->offsetSpace = FollowOffsetSpace::World;
    v->followOffset = {0, 45, -32};
    cam->transform()->set_rotation(Quaternion::Euler(55, 0, 0));
    cam->SetActive(false);
    (std::string(name) == "FocusCam" ? areas->focusCamera : areas->unlockCamera) = v;
  }
  for (const json& p : data.value("mapPoints", json::array())) {
    GameObject* point = GameObject::Create("MapPoint", content->transform());
    point->transform()->set_position(V(p));
    level->MapPoints.push_back(point->transform());
  }
  return root;
}

Prefab LevelPrefab(const std::string& name) {
  auto data = std::make_shared<json>(ReadLevel(name));
  return Prefab{name, [data](Transform* parent) { return BuildLevel(*data, parent); }};
}
}  // namespace

std::string LevelFolder() {
  return (std::filesystem::path(Resources::root()).parent_path() / "levels").string();
}

const std::vector<Prefab>& MapLevels() {
  static std::vector<Prefab> levels;
  static std::string loadedFrom;
  if (loadedFrom != LevelFolder()) {
    levels = {LevelPrefab("Level_0_Mexico"), LevelPrefab("Level_1_Antarctica"),
              LevelPrefab("Level_2_Amsterdam"), LevelPrefab("Level_3_NewYork")};
    loadedFrom = LevelFolder();
  }
  return levels;
}

const Prefab& TutorialLevel() {
  static Prefab tutorial;
  static std::string loadedFrom;
  if (loadedFrom != LevelFolder()) {
    tutorial = LevelPrefab("Tutorial");
    loadedFrom = LevelFolder();
  }
  return tutorial;
}

}  // namespace content
