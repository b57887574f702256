#pragma once

#include <vector>

#include "game/core/Engine.h"
#include "game/core/Singleton.h"

namespace game {

class BaseLevel;
class BoosterBase;
class BoosterUI;
class QuickSellBooster;
class SpeedBooster;
class TimerUI;
class UnlimitedGarbageBooster;

// Decides when a booster pick-up pops out of the boat: now and then after a collected
// piece, as a wheel prize, or by the keys 1 to 3. The pick-ups are its children.
//
// The draws come from a stream of the manager's own, so a run in which no pick-up
// appears plays exactly as it would without boosters.
class BoosterManager : public Singleton<BoosterManager> {
 public:
  static constexpr const char* kTypeName = "BoosterManager";
  static constexpr float kOfferTime = 20.0f;        // seconds a random pick-up stays
  static constexpr float kWheelOfferTime = 120.0f;  // seconds a wheel prize stays
  static constexpr int kBoosterCount = 3;

  Ref<SpeedBooster> speedBooster;
  Ref<UnlimitedGarbageBooster> unlimitedGarbageBooster;
  Ref<QuickSellBooster> quickSellBooster;
  Ref<Transform> boosterUI;                  // one child per index, each with a BoosterUI
  std::vector<Ref<BoosterBase>> boosters;    // by index
  bool shouldNotSpawn = false;               // no random pick-ups (the tutorial map)
  std::vector<Ref<GameObject>> popupCanvas;  // the offer popup of each booster, by index
  // The HUD's timers (the game screen holds the same strip as GameUI.timerUI).
  Ref<TimerUI> timerUI;
  Ref<BaseLevel> currentLevel;  // the level the boosters work on

  void Awake() override;
  void LateUpdate() override;

  // After each collected piece: one piece in "_BoosterSpawnRate" brings a pick-up.
  void BoosterSpawnCheck();
  // A running booster gives way to the next index (one step only).
  void SpawnBooster(int boosterIndex);
  // The wheel prize: free, in place at the boat, for kWheelOfferTime.
  void SpawnBoosterWheel(int boosterIndex);
  void DisableAllBoosters();
  // The level loader's hand-over of a newly built level.
  void UpdateShipReference(BaseLevel* level);
  void EnableBoosterUI(int boosterIndex);
  void DisableBoosterUI(int boosterIndex);

  BoosterBase* Booster(int boosterIndex) const;
  BoosterUI* BoosterUIOf(int boosterIndex) const;

 private:
  float Draw();
  int DrawIndex();
  void FacePopupAway(int boosterIndex);
  Random::State stream_{};
};

}  // namespace game
