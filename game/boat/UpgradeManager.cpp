#include "game/boat/UpgradeManager.h"

#include "game/core/TuningKeys.h"

namespace game {

void UpgradeManager::Init() {
  collectorSizePrices = Tuning::List(TuningKey::CapacityCosts);
  shipSpeedPrices = Tuning::List(TuningKey::SpeedCosts);
  // Odd ranks get one unit less than the plain line: 10, 12, 16, 18, ... by default.
  const int32_t s = Tuning::Int(TuningKey::CapacityStart);
  const int32_t d = Tuning::Int(TuningKey::CapacityIncrement);
  for (std::size_t i = 0; i < collectorSizes.size(); ++i) {
    const auto k = static_cast<int32_t>(i);
    collectorSizes[i] = s + k * d - (k % 2);
  }
  const int32_t speedStart = Tuning::Int(TuningKey::SpeedStart);
  const int32_t speedStep = Tuning::Int(TuningKey::SpeedIncrement);
  for (std::size_t i = 0; i < shipSpeeds.size(); ++i)
    shipSpeeds[i] = speedStart + static_cast<int32_t>(i) * speedStep;
}

}  // namespace game

namespace game {

void UpgradeManager::PickerUI(bool show) {
  if (GameObject* p = pickerUI.get()) p->SetActive(show);
}

void UpgradeManager::SpeedUI(bool show) {
  if (GameObject* p = speedUI.get()) p->SetActive(show);
}

}  // namespace game
