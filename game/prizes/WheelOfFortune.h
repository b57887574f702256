#pragma once

#include <array>
#include <vector>

#include "engine/tween/Tween.h"
#include "game/core/CurrencyManager.h"
#include "game/core/Engine.h"
#include "game/util/OwnRandom.h"

namespace engine {
class Button;
}

namespace game {

class UIMoneySpawner;

// The wheel panel of the game screen: a spin costs one rewarded video; the sector is
// drawn by weight before the wheel turns, and the wheel then comes to rest inside it.
// The sector under the pointer pays: cash, coins (with their icons), or a booster
// dropped free next to the boat.
class WheelOfFortune : public Behaviour {
 public:
  static constexpr int kSectors = 8;
  static constexpr float kSectorDegrees = 45.0f;
  static constexpr float kMinOffset =
      2.0f;  // degrees into the sector, so it never rests on a border
  static constexpr float kMaxOffset = 44.0f;   // degrees
  static constexpr float kMinSpin = 4.0f;      // seconds of a spin
  static constexpr float kMaxSpin = 5.0f;      // seconds
  static constexpr float kArrowSwing = 25.0f;  // degrees the pointer flicks per sector
  static constexpr const char* kSpinEvent = "RW_Wheel_of_Fortune";

  // What a sector pays.
  enum class PrizeKind { Cash, Coins, Booster };
  struct SectorPrize {
    PrizeKind kind;
    int amount;  // cash or coins; the booster index for a booster
    int icons;   // money or coin icons shown
  };
  static constexpr std::array<int, kSectors> kChance{60, 22, 9, 45, 6, 9, 1, 12};
  static constexpr std::array<SectorPrize, kSectors> kPrizes{{
      {PrizeKind::Cash, 250, 20},
      {PrizeKind::Coins, 10, 10},
      {PrizeKind::Booster, 1, 0},
      {PrizeKind::Cash, 150, 10},
      {PrizeKind::Cash, 1000, 30},
      {PrizeKind::Booster, 0, 0},
      {PrizeKind::Coins, 50, 30},
      {PrizeKind::Booster, 2, 0},
  }};

  // Raised with the drawn sector when the wheel starts turning.
  static inline Event<int> OnSpinStarted;
  // Around the payout of a sector, both in the same call: nothing else runs between
  // them, so a listener can compare the balances.
  static inline Event<int> OnPrizePaying;
  static inline Event<int> OnPrizePaid;

  Ref<engine::Button> SpinButton;  // set in the scene
  Ref<engine::Button> ExitButton;  // set in the scene
  Ref<Transform> Wheel;            // turned about its local z axis, set in the scene
  Ref<Transform> Arrow;            // the pointer, set in the scene
  // The game screen's icon spawner; the screens hand it over when they build the panel.
  Ref<UIMoneySpawner> moneySpawner;
  std::array<int, kSectors> chance = kChance;
  std::vector<float> angles;  // the weighted draw list: 45·i, chance[i] times each

  // The draw list is there from creation, before the panel is first shown.
  WheelOfFortune() { BuildAngles(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The spin button: a rewarded video, and the spin once it has finished.
  void OnClick();
  void Spin();
  // Pays the sector under the pointer.
  void Prize();
  // The exit button.
  void Close();

  bool spinning() const { return spinning_; }
  // The wheel's local z angle as it turns (beyond 360 while spinning).
  float wheelAngle() const { return wheelAngle_; }
  int lastDrawn() const { return lastDrawn_; }
  int lastSector() const { return lastSector_; }
  int spins() const { return spins_; }

  // The sector under the pointer at wheel angle `degrees` (any sign, any turn).
  static int SectorAt(float degrees);
  // The pointer's local z angle for wheel angle `degrees`: 0 between sectors, down to
  // -kArrowSwing as a border passes.
  static float ArrowAngle(float degrees);

 private:
  void BuildAngles();
  void SetButtons(bool interactable);
  void SetWheel(float degrees);
  Tween spin_;
  // Its own draws, so a spin leaves the rest of a seeded game as it was.
  OwnRandom random_{0x5171e1u};
  float wheelAngle_ = 0.0f;
  bool spinning_ = false;
  int lastDrawn_ = -1;
  int lastSector_ = -1;
  int spins_ = 0;
};

// The spot on the water: the boat has to stay on it for kOpenDelay before the wheel
// panel opens; leaving closes the panel (a spin under way still runs to its prize).
class WheelOfFortuneZone : public Behaviour {
 public:
  static constexpr float kOpenDelay = 0.5f;  // seconds on the spot

  bool playerOnSpot = false;
  Ref<GameObject> WheelOfFortunePanel;  // the game screen's wheel panel; found at start when unset

  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

 private:
  Routine OpenAfterStay();
  Coroutine opening_;
};

}  // namespace game
