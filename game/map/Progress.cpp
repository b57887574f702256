/*
 * Decides when an area counts as cleared and plays what follows. Init sets the piece threshold,
 * restores the look of areas cleared earlier and then listens for collected trash; each collection
 * runs ProgressCheck, which hands a newly cleared area to AreaCleared. Area numbers start at 1
 * there, while the particle and critter lists are indexed from 0.
 */
#include "game/map/Progress.h"

#include "game/core/FlowRequests.h"
#include "game/core/MapData.h"
#include "game/core/TuningKeys.h"
#include "game/map/AreaController.h"
#include "game/map/SpawnManager.h"

namespace game {

namespace {
constexpr float kMessageSeconds = 8.0f;  // how long "area clean" stays up
}

void Progress::Init() {
  if (tutorial) {
    neededPercent = 50.0f;
    _trashNeededToCleared = 10;
  } else {
    neededPercent = Tuning::Float(TuningKey::NeededPercent);
    // The factor multiplies the maximum as it is, and the cast drops the fraction: 0.5 and 45
    // would give 22.
    const float base =
        neededPercent * static_cast<float>(Tuning::Int(TuningKey::MaximumTrashCount));
    _trashNeededToCleared = static_cast<int32_t>(base);
  }
  _clearProgress = MapData::ClearProgress(MapData::mapId);
  const std::vector<bool> cleared = MapData::AreasCleared(MapData::mapId);
  // Restores the look alone: no event, message or rank board for areas cleared before.
  for (std::size_t a = 0; a < cleared.size(); ++a) {
    if (!cleared[a]) continue;
    HideFilth(static_cast<int>(a));
    StartCoroutine(SpawnCritters(static_cast<int>(a), 0.1f));
  }
  Listen(SpawnManager::OnCollected, [this](SpawnManager* area) { ProgressCheck(area); });
  _areaController = GetComponentInChildren<AreaController>();
}

void Progress::HideFilth(int areaIndex) {
  if (FilthParticles.empty()) return;
  // A list shorter than the areas falls back to its last entry. The empty test above keeps size()
  // - 1 from wrapping.
  const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(std::max(areaIndex, 0)),
                                              FilthParticles.size() - 1);
  if (GameObject* f = FilthParticles[i].get()) f->SetActive(false);
}

void Progress::ProgressCheck(SpawnManager* area) {
  if (!area || area->isClear) return;
  const int n = area->areaNumber;
  if (n < 1 || n > static_cast<int>(multiplier.size())) return;
  const float threshold =
      multiplier[static_cast<std::size_t>(n - 1)] * static_cast<float>(_trashNeededToCleared);
  // Strictly below: in the tutorial area 1 has 1.8 * 10 = 18, so 17 pieces clear it and 18 do not.
  // Pieces still to be scattered count too, or a half-built area would pass at once.
  if (threshold > static_cast<float>(area->trashToCome())) {
    // Set before the event, so a further collection cannot clear the area twice.
    area->isClear = true;
    AreaCleared(n);
  }
}

void Progress::AreaCleared(int areaNumber) {
  OnAreaCleared.Invoke(areaNumber);
  // Read after the event, so a cleared bit set by a listener is counted.
  _clearProgress = MapData::ClearProgress(MapData::mapId);
  HideFilth(areaNumber - 1);
  StartCoroutine(SpawnCritters(areaNumber - 1, 0.5f));
  StartCoroutine(ShowClearedMessage());
  if (tutorial) return;
  FlowRequests::ShowRankBoard.Invoke();
  if (AreaController* a = _areaController.get()) a->ActivateUnlockCameraCaller(areaNumber - 1);
}

Routine Progress::SpawnCritters(int areaIndex, float delay) {
  co_await WaitSeconds{delay};
  if (areaIndex >= 0 && static_cast<std::size_t>(areaIndex) < Critters.size())
    if (GameObject* c = Critters[static_cast<std::size_t>(areaIndex)].get()) c->SetActive(true);
}

Routine Progress::ShowClearedMessage() {
  if (GameObject* m = areaMessage.get()) m->SetActive(true);
  co_await WaitSeconds{kMessageSeconds};
  if (GameObject* m = areaMessage.get()) m->SetActive(false);
}

}  // namespace game
