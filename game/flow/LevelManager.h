#pragma once

#include <cstdint>
#include <vector>

#include "game/core/BaseLevel.h"
#include "game/core/GameData.h"
#include "game/core/GameState.h"
#include "game/core/Singleton.h"

namespace game {

// Keeps exactly one level alive: builds the level of the current map on entering
// the main menu or on travel, activates it on play, and records cleared and unlocked
// areas into the map model and the save file.
class LevelManager : public Singleton<LevelManager>, public IManager {
 public:
  static constexpr const char* kTypeName = "LevelManager";

  std::vector<Prefab> LevelPrefabs;  // index = map id 0..3, set in the scene
  Ref<BaseLevel> CurrentLevel;
  Prefab tutorialLevel;  // the level of map id -1, set in the scene
  // Raised by one on each completed level; saved as the record's LevelId (kept in the
  // game data).
  int32_t& LevelIndex = gameData.LevelIndex;
  Event<BaseLevel*> LevelLoaded;

  void Init() override;
  void EndInit() override {}

  // Loads map `index` (-1: the tutorial map); with fromMap the level is also activated.
  void SetCurrentLevel(int index, bool fromMap);
  void ActivateCurrentLevel();

  // Both do nothing on the tutorial map. `areaNumber` counts from 1 (as clearing
  // reports it), `areaIndex` from 0 (as unlocking reports it).
  void AreaCleared(int areaNumber);
  void AreaUnlocked(int areaIndex);

  void OnGameStateChanged(GameState gameState);
  void OnLevelEnded(LevelEndStatus endStatus, int levelid);

 protected:
  // The registered instance also answers the map screen's travel requests, from its
  // creation on (before the start-up sequence reaches it).
  void RegisterOnCreation() override;
};

}  // namespace game
