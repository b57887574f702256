#pragma once

#include <cstdint>
#include <vector>

#include "game/core/Singleton.h"

namespace game {

// The speed and capacity upgrade tracks.
class UpgradeManager : public Singleton<UpgradeManager>, public IManager {
 public:
  static constexpr const char* kTypeName = "UpgradeManager";

  std::vector<int32_t> collectorSizePrices;
  std::vector<int32_t> shipSpeedPrices;
  std::vector<int32_t> collectorSizes = std::vector<int32_t>(16);  // length set in the scene
  std::vector<int32_t> shipSpeeds = std::vector<int32_t>(16);      // length set in the scene

  Ref<GameObject> pickerUI;  // the capacity panel, set in the scene
  Ref<GameObject> speedUI;   // the speed panel, set in the scene

  static inline Event<> OnUpgradeCollector;
  static inline Event<> OnUpgradeShip;

  void Init() override;
  void EndInit() override {}

  // Open or close a panel; the boat calls them at the upgrade spots.
  void PickerUI(bool show);
  void SpeedUI(bool show);
};

}  // namespace game
