#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"

namespace engine {
class Animator;
}

namespace game {

class BaseLevel;
class PlayerMovement;
class PlayerShip;
class TrashController;

// The speed and capacity upgrade tracks: the tables, the two panels at the upgrade
// spots and the purchases with cash or a rewarded video.
//
// A track is fully upgraded once its next rank would leave the price list or the
// table of that track. An upgrade is locked while the rank runs ahead of the map
// progress: 7 x map + 2 x unlocked areas < rank (the tutorial map counts as map 0);
// a locked or fully upgraded track takes no purchase.
class UpgradeManager : public Singleton<UpgradeManager>, public IManager {
 public:
  static constexpr const char* kTypeName = "UpgradeManager";
  static constexpr float kRankStep = 0.0625f;  // rank bar fill per rank (16 ranks)
  static constexpr int32_t kCheatCash = 10000;

  std::vector<int32_t> collectorSizePrices;
  std::vector<int32_t> shipSpeedPrices;
  std::vector<int32_t> collectorSizes = std::vector<int32_t>(16);  // length set in the scene
  std::vector<int32_t> shipSpeeds = std::vector<int32_t>(16);      // length set in the scene

  // Panel elements, set in the scene.
  Ref<GameObject> upgradeCanvas;
  Ref<GameObject> pickerUI;  // the capacity panel
  Ref<engine::Button> sizeButton, sizeButtonAd;
  Ref<engine::Text> sizePriceText;
  Ref<GameObject> sizeFullyUpgradeButton, sizeUpgradeButton;
  Ref<GameObject> speedUI;  // the speed panel
  Ref<engine::Button> speedButton, speedButtonAd;
  Ref<engine::Text> speedPriceText;
  Ref<GameObject> speedFullyUpgradeButton, speedUpgradeButton;
  Ref<GameObject> lock;  // shared by both panels

  // The current boat, found at each level build.
  Ref<PlayerShip> playerShip;
  Ref<engine::Animator> playerBoat;
  Ref<TrashController> trashController;
  Ref<PlayerMovement> playerMovement;

  static inline Event<> OnUpgradeCollector;
  static inline Event<> OnUpgradeShip;

  Ref<engine::Image> pickerUpgradeImage, speedUpgradeImage;  // rank bars

  void Init() override;
  void EndInit() override {}

  // Open or close a panel; the boat calls them at the upgrade spots.
  void PickerUI(bool show);
  void SpeedUI(bool show);
  void ConfigCollectorButton();
  void ConfigSpeedButton();

  // Button handlers.
  void UpgradeCollectorSize();
  void UpgradeShipSpeed();
  void UpgradeCollectorSizeWithAd();
  void UpgradeShipSpeedWithAd();
  void CheatButton();

  // Takes the ranks in the game data (a loaded record's) into their tables, 0 to the
  // last rank of the track's table, with a warning naming each member changed; the
  // ship's rank to 0 up to the two track ranks together. Each level build runs it
  // before the boat reads the ranks.
  void ClampRanks();

  bool CollectorFullyUpgraded() const;
  bool SpeedFullyUpgraded() const;
  // The lock rule for a track at `rank` on the current map.
  static bool Locked(int32_t rank);

 private:
  void OnBuildLevel(BaseLevel* level);
  void PickerUpgrade(bool withAd);
  void ShipUpgrade(bool withAd);
  // The collector takes the new capacity and re-lays out its stack.
  void ApplyCollectorSize(int32_t size);
  void ConfigPanel(int32_t rank, const std::vector<int32_t>& prices, bool fullyUpgraded,
                   engine::Text* priceText, engine::Image* bar, engine::Button* cash,
                   engine::Button* ad, GameObject* full, GameObject* upgrade);
};

}  // namespace game
