#pragma once

#include <string>

#include "engine/tween/Tween.h"
#include "game/core/Engine.h"

namespace engine {
class Button;
class SphereCollider;
class Text;
}  // namespace engine

namespace game {

class AreaController;
class BaseLevel;
class BoosterManager;
class BoosterTimer;
class PlayerShip;
class TimerUI;

// What the three boosters share: the pick-up on the water with its offer popup and
// countdown, the payment (free the first time, then coins or a video), the start or
// restart of the booster's timer and the end of the booster. Each kind adds its
// effect, its key-value entry, its label and its timer.
//
// The pick-up's root stays active (its countdown runs in Update); the model and the
// trigger are what show and hide.
class BoosterBase : public Behaviour {
 public:
  static constexpr int32_t kCoinPrice = 10;      // coins for a paid activation
  static constexpr float kColliderDelay = 1.0f;  // seconds before a new pick-up can be met
  static constexpr float kJumpDistance = 5.0f;   // units ahead of the boat a pick-up lands
  static constexpr float kJumpHeight = 3.0f;     // units
  static constexpr float kJumpTime = 0.4f;       // seconds

  // Raised with the booster's index each time one starts (paid, free or by video,
  // restarts included), after its effect is applied.
  static inline Event<int> OnBoosterStarted;

  bool activated = false;  // the booster is running
  Ref<BoosterTimer> boosterTimer;
  Ref<GameObject> model;  // the pick-up's visible model, set in the scene
  int boosterIndex = 0;   // 0 speed, 1 unlimited hold, 2 quick sell; set in the scene
  Ref<PlayerShip> _playerShip;
  Ref<BaseLevel> _level;                // the current level
  Ref<AreaController> _areaController;  // its areas
  Ref<TimerUI> _timerUI;
  Ref<engine::SphereCollider> _sphereCollider;
  Ref<BoosterManager> _boosterManager;

  // The offer popup, set in the scene.
  Ref<GameObject> popupCanvas;      // carries a Popup
  Ref<engine::Button> _coinButton;  // interactable with kCoinPrice coins or more
  Ref<GameObject> freeButton, coinButton, adButton;
  Ref<engine::Text> _timerText;  // the offer countdown
  float timer = 0.0f;            // seconds the pick-up stays on the water

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

  // The key-value entry of this booster: 0 while its next activation is free.
  virtual const char* KeyName() const = 0;
  // The popup's countdown text before the number.
  virtual const char* OfferLabel() const = 0;

  // The boat and the areas of `level` (null: keep the current ones).
  virtual void UpdatePlayerShip(BaseLevel* level);
  // The free and coin buttons call it with false, WatchAd with true after a video.
  virtual void ActivateBooster(bool ad);
  void WatchAd();
  void SetButtons();
  virtual void Spawn();
  virtual void AccurateSpawn();
  virtual void DisableBooster();
  virtual void DisableVisualsAndColliders();
  virtual void EnableVisualsAndColliders();
  virtual void EnableVisuals();
  virtual void EnableColliders();
  virtual void DisableColliders();

  // The pick-up is on the water with its countdown running.
  bool offered() const;
  // The entry as stored (0 when it is missing).
  int Entry() const;

 protected:
  // The booster's timer on the HUD strip.
  virtual BoosterTimer* TimerOf(TimerUI& ui) const = 0;
  // The effect and its undoing; the base has run the steps both kinds share.
  virtual void ApplyEffect() = 0;
  virtual void UndoEffect() = 0;
  virtual void OnShipChanged() {}

  int SpeedRank() const;
  int CapacityRank() const;

 private:
  // False when a paid activation lacks coins (the notice is shown).
  bool BoosterCheck(bool ad);
  void Activation();
  void SetBoosterButtons();
  void ClosePopup();
  void Place(bool inPlace);
  void ShowNotEnoughMoney(bool show);
};

}  // namespace game
