#include "game/boat/PlayerShip.h"

#include "engine/physics/Collider.h"
#include "game/boat/PlayerMovement.h"
#include "game/boat/UpgradeManager.h"
#include "game/map/MapData.h"
#include "game/map/MapManager.h"
#include "game/ui/GameUI.h"

namespace game {

namespace {
struct Start2 {
  float x, z;
  bool has;
};
// By unlocked areas (1..7) and map (0..3): the centre of the newest open area.
const Start2 kStarts[7][4] = {
    {{-11.7f, -1.95f, true}, {-11.7f, -1.95f, true}, {-11.7f, -1.95f, true}, {-11.7f, -3.6f, true}},
    {{-58.2f, -24.f, true}, {-58.2f, -24.f, true}, {34.f, 17.5f, true}, {-61.1f, -3.6f, true}},
    {{-104.5f, -45.6f, true}, {-104.5f, -45.6f, true}, {81.f, 38.6f, true}, {-61.1f, 47.84f, true}},
    {{-84.1f, -92.f, true}, {-126.f, 2.f, true}, {127.f, 60.f, true}, {-61.1f, 96.f, true}},
    {{-37.47f, -71.27f, true}, {-147.f, 47.f, true}, {147.f, 14.f, true}, {-11.7f, 96.f, true}},
    {{9.5f, -49.3f, true}, {-100.f, 68.3f, true}, {102.f, -7.5f, true}, {12.1f, 47.84f, true}},
    {{55.7f, -28.5f, true}, {-80.f, 22.f, true}, {55.5f, -28.f, true}, {0, 0, false}},
};
}  // namespace

bool PlayerShip::StartPosition(int mapId, int unlocked, Vector3& out) {
  if (mapId < 0 || mapId > 3 || unlocked < 1 || unlocked > 7) return false;
  const Start2& s = kStarts[unlocked - 1][mapId];
  if (!s.has) return false;
  out = Vector3(s.x, 0.0f, s.z);
  return true;
}

void PlayerShip::Init() {
  SetStartPosition(GetLastUnlocked());
  playerMovement = GetComponent<PlayerMovement>();
}

int PlayerShip::GetLastUnlocked() const {
  return MapData::UnlockProgress(MapData::mapId);
}

void PlayerShip::SetStartPosition(int lastUnlocked) {
  Vector3 p;
  if (StartPosition(MapData::mapId, lastUnlocked, p)) transform()->set_position(p);
}

void PlayerShip::Start() {
  auto show = [](std::vector<Ref<GameObject>>& models, int rank) {
    if (!models.empty())
      if (GameObject* m = models[0].get()) m->SetActive(false);
    if (rank >= 0 && static_cast<std::size_t>(rank) < models.size())
      if (GameObject* m = models[static_cast<std::size_t>(rank)].get()) m->SetActive(true);
  };
  show(ships, shipSpeedRank);
  show(pickers, shipSizeRank);
  if (GameObject* glow = GameObject::Find("UpgradeGlow")) glow->SetActive(false);
}

void PlayerShip::OnTriggerEnter(engine::Collider* other) {
  if (other->CompareTag("PickerUpgrade")) UpgradeManager::Instance()->PickerUI(true);
  if (other->CompareTag("SpeedUpgrade")) UpgradeManager::Instance()->SpeedUI(true);
  if (other->CompareTag("Map")) {
    playerOnSpot = true;
    StartCoroutine(MapRoutine());
  }
}

void PlayerShip::OnTriggerExit(engine::Collider* other) {
  if (other->CompareTag("PickerUpgrade")) UpgradeManager::Instance()->PickerUI(false);
  if (other->CompareTag("SpeedUpgrade")) UpgradeManager::Instance()->SpeedUI(false);
  if (other->CompareTag("Map")) {
    playerOnSpot = false;
    if (MapManager* map = FindObjectOfType<MapManager>()) map->ShowUI(false);
  }
}

Routine PlayerShip::MapRoutine() {
  co_await WaitSeconds{1.0f};
  if (!playerOnSpot) co_return;
  if (GameUI* ui = FindObjectOfType<GameUI>()) ui->ShowMap(true);
}

}  // namespace game
