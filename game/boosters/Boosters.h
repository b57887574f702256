#pragma once

#include "engine/tween/Tween.h"
#include "game/boat/PlayerMovement.h"
#include "game/boosters/BoosterBase.h"

namespace game {

class PlayerMovement;
class TrashController;

// 0: the boat sails faster, up to kSpeedCap.
class SpeedBooster : public BoosterBase {
 public:
  static constexpr float kSpeedCap = PlayerMovement::kTopSpeed;  // whatever the multiplier

  float speedBoost = 1.5f;  // speed multiplier, set in the scene

  const char* KeyName() const override { return "SpeedBooster"; }
  const char* OfferLabel() const override { return "Speed Boost! ("; }

 protected:
  BoosterTimer* TimerOf(TimerUI& ui) const override;
  void ApplyEffect() override;
  void UndoEffect() override;

 private:
  PlayerMovement* Movement() const;
};

// 1: the hold takes kBoostedCapacity.
class UnlimitedGarbageBooster : public BoosterBase {
 public:
  static constexpr int kBoostedCapacity = 250;  // weight units

  Ref<TrashController> _trashController;

  const char* KeyName() const override { return "UnlimitedGarbageBooster"; }
  const char* OfferLabel() const override { return "Picker Boost! ("; }

 protected:
  BoosterTimer* TimerOf(TimerUI& ui) const override;
  void ApplyEffect() override;
  void UndoEffect() override;
  void OnShipChanged() override;
};

// 2: a sell can drives out from the pick-up towards the nearest open area; the boat
// unloads into it as at a bin.
class QuickSellBooster : public BoosterBase {
 public:
  static constexpr float kDriveDistance = 15.0f;  // units towards the area
  static constexpr float kDriveTime = 3.0f;       // seconds
  static constexpr float kDriveOvershoot = 3.0f;  // OutBack overshoot

  Ref<Transform> garbageCan;  // the mobile sell zone, set in the scene
  engine::Sequence sequence;  // the can's drive, made when the booster starts

  const char* KeyName() const override { return "QuickSellBooster"; }
  const char* OfferLabel() const override { return "Activate Sell Zone! ("; }

  void Spawn() override;

 protected:
  BoosterTimer* TimerOf(TimerUI& ui) const override;
  void ApplyEffect() override;
  void UndoEffect() override;
};

}  // namespace game
