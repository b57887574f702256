#include "game/map/AreaController.h"

#include "engine/ui/Text.h"
#include "game/core/SaveLoadManager.h"
#include "game/core/TuningKeys.h"
#include "game/map/MapData.h"
#include "game/map/SpawnManager.h"

namespace game {

void AreaController::Init() {
  areaPaidAmounts = MapData::AreaPaidAmounts(MapData::mapId);
  SetAreaPrices();
  AreaUnlockedAtStart();
  if (!areas.empty())
    if (GameObject* first = areas[0].get())
      if (auto* s = first->GetComponent<SpawnManager>()) s->Init();
}

void AreaController::SetAreaPrices() {
  areaPrices = Tuning::List(TuningKey::AreaCosts);
  for (std::size_t j = 0; j < areaPriceTexts.size() && j < areaPrices.size(); ++j) {
    engine::Text* label = areaPriceTexts[j].get();
    if (!label) continue;
    const int32_t paid = j < areaPaidAmounts.size() ? areaPaidAmounts[j] : 0;
    label->text = std::to_string(areaPrices[j] - paid);
  }
}

void AreaController::AreaUnlockedAtStart() {
  std::optional<game::Save> save;
  if (!SaveLoadManager::Exists() || !SaveLoadManager::Load(save)) return;
  std::vector<bool> u = MapData::AreasUnlocked(MapData::mapId);
  for (std::size_t k = 1; k < u.size(); ++k) {
    if (!u[k]) continue;
    if (k - 1 < areaObjectsOnWater.size())
      if (GameObject* o = areaObjectsOnWater[k - 1].get()) o->SetActive(false);
    if (k - 1 < areaUnlockColliders.size())
      if (GameObject* o = areaUnlockColliders[k - 1].get()) o->SetActive(true);
    if (k < areas.size())
      if (GameObject* a = areas[k].get()) {
        a->SetActive(true);
        if (auto* s = a->GetComponent<SpawnManager>()) s->Init();
      }
  }
}

}  // namespace game
