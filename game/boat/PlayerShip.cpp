/*
 * Places the boat at the newest open area, shows the models that match its ranks and turns
 * contacts with tagged zones into panel calls and the map event. Init positions the boat and finds
 * its movement component; Start picks the models from the ranks. OnEnable and OnDisable register
 * and remove the same transform with RiseWatch. The trigger handlers and MapRoutine share
 * playerOnSpot, which lets a visit to the map spot be called off during its one-second wait.
 */
#include "game/boat/PlayerShip.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "game/boat/PlayerMovement.h"
#include "game/boat/UpgradeManager.h"
#include "game/core/LevelLayout.h"
#include "game/core/MapData.h"
#include "game/core/Tags.h"
#include "game/map/MapManager.h"
#include "game/map/RiseWatch.h"

namespace game {

bool PlayerShip::StartPosition(int mapId, int unlocked, Vector3& out) {
  // The centre of the newest open area, as the map's level file places it; the
  // tutorial map keeps the template's position.
  if (mapId < 0) return false;
  const LevelLayout* layout = MapLayout(mapId);
  // Areas count from 1 here, so 3 unlocked areas read areas[2]. A count of 0, or one above the
  // map's areas, returns false and leaves `out` untouched.
  if (!layout || unlocked < 1 || unlocked > static_cast<int>(layout->areas.size())) return false;
  const Vector3& centre = layout->areas[static_cast<std::size_t>(unlocked - 1)].center;
  out = Vector3(centre.x, 0.0f, centre.z);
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

void PlayerShip::OnEnable() {
  // Pieces coming up within its reach rise through the physics.
  RiseWatch::Add(
      transform(),
      [move = Ref<PlayerMovement>(GetComponent<PlayerMovement>())] {
        // Read at each call, so a later speed upgrade counts; a setting below kTopSpeed is raised
        // to it.
        const float setting = move ? std::max(move->PlayerSpeed, PlayerMovement::kTopSpeed)
                                   : PlayerMovement::kTopSpeed;
        return setting * PlayerMovement::kSpeedFactor;
      },
      kTrashReach);
}

void PlayerShip::OnDisable() {
  RiseWatch::Remove(transform());
}

void PlayerShip::Start() {
  // Model 0 goes off first and the rank's model on second, so rank 0 turns it straight back on.
  // The other models are not touched.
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
  if (other->CompareTag(Tags::PickerUpgrade)) UpgradeManager::Instance()->PickerUI(true);
  if (other->CompareTag(Tags::SpeedUpgrade)) UpgradeManager::Instance()->SpeedUI(true);
  if (other->CompareTag(Tags::Map)) {
    playerOnSpot = true;
    StartCoroutine(MapRoutine());
  }
}

void PlayerShip::OnTriggerExit(engine::Collider* other) {
  if (other->CompareTag(Tags::PickerUpgrade)) UpgradeManager::Instance()->PickerUI(false);
  if (other->CompareTag(Tags::SpeedUpgrade)) UpgradeManager::Instance()->SpeedUI(false);
  if (other->CompareTag(Tags::Map)) {
    playerOnSpot = false;
    if (MapManager* map = FindObjectOfType<MapManager>()) map->ShowUI(false);
  }
}

Routine PlayerShip::MapRoutine() {
  co_await WaitSeconds{1.0f};
  // The exit handler may have cleared the flag during the wait; then the map stays closed.
  if (!playerOnSpot) co_return;
  OnMapSpotReached.Invoke();
}

}  // namespace game
