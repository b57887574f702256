#pragma once

#include <cstdint>

#include "game/core/GameState.h"
#include "game/core/Singleton.h"

namespace game {

// Keeps exactly one level alive and records cleared and unlocked areas into the
// map model and the save file.
class LevelManager : public Singleton<LevelManager>, public IManager {
 public:
  static constexpr const char* kTypeName = "LevelManager";

  // Raised by one on each completed level; saved as the record's LevelId.
  int32_t LevelIndex = 0;

  void Init() override;
  void EndInit() override {}

  // Both do nothing on the tutorial map. `areaNumber` counts from 1 (as clearing
  // reports it), `areaIndex` from 0 (as unlocking reports it).
  void AreaCleared(int areaNumber);
  void AreaUnlocked(int areaIndex);

  // Called on every game state change (joined in Init).
  void OnGameStateChanged(GameState gameState);
  // How many state changes reached this manager (dump and tests).
  int stateChangesSeen = 0;
};

}  // namespace game
