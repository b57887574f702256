#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/core/Engine.h"
#include "game/core/GameData.h"

namespace game {

class AreaController;
class SpawnManager;

// Area clearing: an area is cleared once fewer than its threshold of pieces are out,
// tested at every sale. OnAreaCleared carries the area's number counted from 1.
class Progress : public Behaviour {
 public:
  static inline Event<int> OnAreaCleared;
  static inline float& neededPercent = gameData.neededPercent;
  static constexpr std::array<float, 9> multiplier = {1.8f, 1, 1, 1, 1, 1, 1, 1, 1};

  std::vector<Ref<GameObject>> FilthParticles;  // one per area, by area index
  std::vector<Ref<GameObject>> Critters;        // one group per area, by area index
  Ref<GameObject> areaMessage;
  bool tutorial = false;

  void Init();
  void ProgressCheck(SpawnManager* area);
  void AreaCleared(int areaNumber);

  int32_t trashNeededToCleared() const { return _trashNeededToCleared; }
  int32_t clearProgress() const { return _clearProgress; }

 private:
  Routine SpawnCritters(int areaIndex, float delay);
  Routine ShowClearedMessage();
  void HideFilth(int areaIndex);

  int32_t _clearProgress = 1;
  int32_t _trashNeededToCleared = 20;
  Ref<AreaController> _areaController;
};

}  // namespace game
