/*
 * Records cleared and unlocked areas as single bits in the two progress masks of MapData and saves
 * after each one. Init joins the events that drive this; the handlers only set bits and never take
 * one back.
 */
#include "game/core/LevelManager.h"

#include "game/core/GameManager.h"
#include "game/core/SaveLoadManager.h"
#include "game/map/AreaController.h"
#include "game/map/MapData.h"
#include "game/map/Progress.h"

namespace game {

void LevelManager::Init() {
  Listen(GameManager::Instance()->OnStateChanged, [this](GameState s) { OnGameStateChanged(s); });
  Listen(Progress::OnAreaCleared, [this](int n) { AreaCleared(n); });
  Listen(AreaController::OnAreaUnlock, [this](int k) { AreaUnlocked(k); });
}

void LevelManager::OnGameStateChanged(GameState gameState) {
  (void)gameState;
  ++stateChangesSeen;
}

void LevelManager::AreaCleared(int areaNumber) {
  if (MapData::mapId == -1) return;
  // Areas count from 1 here, hence the minus one: area 3 of map 2 gives 2 * 8 + 3 - 1 = bit 18.
  // The mask with 31 keeps the shift within the 32-bit word.
  int bit = (MapData::mapId * 8 + areaNumber - 1) & 31;
  MapData::area_cleared_bitmask =
      static_cast<int32_t>(static_cast<uint32_t>(MapData::area_cleared_bitmask) | (1u << bit));
  SaveLoadManager::Save();
}

void LevelManager::AreaUnlocked(int areaIndex) {
  if (MapData::mapId == -1) return;
  // Already counted from 0, so that same area arrives as index 2 and also lands on bit 18.
  int bit = (MapData::mapId * 8 + areaIndex) & 31;
  MapData::area_unlocked_bitmask =
      static_cast<int32_t>(static_cast<uint32_t>(MapData::area_unlocked_bitmask) | (1u << bit));
  SaveLoadManager::Save();
}

}  // namespace game
