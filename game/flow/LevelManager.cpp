/*
 * Swaps the running level in response to events. Travel requests and the main menu state load a
 * level, the play state activates it, and level-end and area events turn into analytics, game
 * state changes and bits in the save. MapData::mapId is shared by all of this: it picks the
 * template and places an area's bits in the masks.
 */
#include "game/flow/LevelManager.h"

#include "engine/physics/Physics.h"
#include "game/boosters/BoosterManager.h"
#include "game/core/CurrencyManager.h"
#include "game/core/FlowRequests.h"
#include "game/core/MapData.h"
#include "game/core/SaveLoadManager.h"
#include "game/flow/GameManager.h"
#include "game/map/AreaController.h"
#include "game/map/Progress.h"
#include "game/map/ZoomController.h"
#include "game/services/AnalyticsManager.h"

namespace game {

void LevelManager::RegisterOnCreation() {
  Singleton<LevelManager>::RegisterOnCreation();
  // A duplicate instance leaves before it listens, so one travel request does not load the map
  // twice.
  if (Registered() != this) return;
  Listen(FlowRequests::ChangeLevel, [this](int index) { SetCurrentLevel(index, true); });
}

void LevelManager::Init() {
  Listen(GameManager::Instance()->OnStateChanged, [this](GameState s) { OnGameStateChanged(s); });
  Listen(Progress::OnAreaCleared, [this](int n) { AreaCleared(n); });
  Listen(AreaController::OnAreaUnlock, [this](int k) { AreaUnlocked(k); });
  Listen(BaseLevel::OnLevelEnd, [this](LevelEndStatus s, int32_t id) { OnLevelEnded(s, id); });
}

void LevelManager::OnGameStateChanged(GameState gameState) {
  if (gameState == GameState::PLAY) {
    ActivateCurrentLevel();
  } else if (gameState == GameState::MAIN_MENU) {
    SetCurrentLevel(MapData::mapId, false);
  }
}

void LevelManager::SetCurrentLevel(int index, bool fromMap) {
  const Prefab* prefab = nullptr;
  if (index == -1) {
    prefab = &tutorialLevel;
  } else if (index >= 0 && static_cast<std::size_t>(index) < LevelPrefabs.size()) {
    prefab = &LevelPrefabs[static_cast<std::size_t>(index)];
  } else {
    // The current level and map stay, so no save records a map the game cannot build.
    Debug::LogError(Format("LevelManager: there is no level template for map {0}", index));
    return;
  }
  // Set before the build, because the area setup reads the map id to find its paid amounts and
  // unlocked areas.
  MapData::mapId = index;
  if (BaseLevel* old = CurrentLevel.get()) old->UnLoad();
  GameObject* go = prefab->build ? Instantiate(*prefab) : nullptr;
  BaseLevel* level = go ? go->GetComponent<BaseLevel>() : nullptr;
  if (!level) {
    Debug::LogError(
        Format("LevelManager: the level template of map {0} has no level on it", index));
    CurrentLevel = nullptr;
    return;
  }
  // No random boosters on the tutorial map.
  BoosterManager::Instance()->shouldNotSpawn = index == -1;
  if (index == -1) CurrencyManager::Instance()->SetTutorialMoney();
  // The level becomes current and gets its id before LevelLoaded and Build run, so code reached
  // from either one already sees the new level.
  CurrentLevel = level;
  level->LevelId = index;
  LevelLoaded.Invoke(level);
  level->Build();
  // The level's bodies join the physics world now, while it is being loaded, rather than
  // in the first frame it is played.
  engine::Physics::SyncTransforms();
  if (fromMap) ActivateCurrentLevel();
  BoosterManager::Instance()->UpdateShipReference(level);
  if (auto* zoom = FindObjectOfType<ZoomController>(true)) zoom->ResetZoomButtons();
}

void LevelManager::ActivateCurrentLevel() {
  BaseLevel* level = CurrentLevel.get();
  if (!level) return;
  level->Activate();
  AnalyticsManager::Instance()->SendLevelStartEvent(level->LevelId);
}

void LevelManager::OnLevelEnded(LevelEndStatus endStatus, int levelid) {
  (void)levelid;
  Debug::Log("level manager : level ended.");
  BaseLevel* level = CurrentLevel.get();
  // The current level's own id is reported, or the map id when no level is loaded; the id carried
  // by the event is ignored.
  const int id = level ? level->LevelId : MapData::mapId;
  if (endStatus == LevelEndStatus::Complete) {
    AnalyticsManager::Instance()->SendLevelCompleteEvent(id);
    ++LevelIndex;
    GameManager::Instance()->OnLevelEndedState(GameState::END_GAME_COMPLETE);
  } else {
    // A status that is neither Complete nor Fail still leads to the fail state, but sends no fail
    // event.
    if (endStatus == LevelEndStatus::Fail) AnalyticsManager::Instance()->SendLevelFailEvent(id);
    GameManager::Instance()->OnLevelEndedState(GameState::END_GAME_FAIL);
  }
}

// Each map owns eight bits of the mask, so ids 0 to 3 fill its 32. Area 3 of map 1 gives 1 * 8 + 3
// - 1, bit 10.
void LevelManager::AreaCleared(int areaNumber) {
  if (MapData::mapId == -1) return;
  // Unsigned, so a map or area number far out of range wraps instead of overflowing.
  const uint32_t bit =
      (static_cast<uint32_t>(MapData::mapId) * 8u + static_cast<uint32_t>(areaNumber) - 1u) & 31u;
  MapData::area_cleared_bitmask =
      static_cast<int32_t>(static_cast<uint32_t>(MapData::area_cleared_bitmask) | (1u << bit));
  SaveLoadManager::Save();
}

void LevelManager::AreaUnlocked(int areaIndex) {
  if (MapData::mapId == -1) return;
  // The same layout without the minus one, since this index starts at 0: index 3 of map 1 sets bit
  // 11.
  const uint32_t bit =
      (static_cast<uint32_t>(MapData::mapId) * 8u + static_cast<uint32_t>(areaIndex)) & 31u;
  MapData::area_unlocked_bitmask =
      static_cast<int32_t>(static_cast<uint32_t>(MapData::area_unlocked_bitmask) | (1u << bit));
  SaveLoadManager::Save();
}

}  // namespace game
