#pragma once

#include <cstdint>

#include "game/core/Engine.h"

namespace game {

class DroneTimer;
class DroneZone;

// The drone rental, on the game screen: 60 s of a drone for kCoinPrice coins and
// kCashPrice cash, or for a rewarded video. The HUD's drone timer counts it down; at
// zero the pad's drone finishes its load and flies home. A map change ends it at once.
class Rent : public Behaviour {
 public:
  static constexpr int32_t kCoinPrice = 10;   // coins per rental
  static constexpr int32_t kCashPrice = 100;  // cash per rental

  // Raised at each rental, paid or by video.
  static inline Event<> OnRent;

  Ref<DroneZone> droneZone;     // the pad the boat last entered
  Ref<GameObject> counter;      // the rental indicator, shown while a drone is rented
  Ref<GameObject> droneUI;      // the rental panel, hidden when a rental starts
  Ref<GameObject> notEnoughUI;  // the notice of a rental refused for want of money
  bool droneActive = false;     // a rental is running
  Ref<DroneTimer> _droneTimer;  // the HUD's drone timer, set by the game screen

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // Coins and cash are both tested: a rental the balances cannot pay is refused with
  // the not-enough notice and takes nothing. False when refused, or when a rental runs
  // already (a second press as the popup closes, a second video).
  bool RentDrone();
  void RentDroneWithAd();
  // The drone timer's stop.
  void DroneTimeOut();
  // Ends a running rental at once (the map is changing).
  void OnChangeLevel();
  void CloseDroneUI(GameObject* panel);

  bool CanAfford() const;

 private:
  void StartRental();
  // Joins the drone timer's stop (when the component starts, or at the first rental
  // if that comes first).
  void JoinTimer();
  void ShowNotEnough(bool show);
  Connection timeOut_;
  Connection changeLevel_;
};

}  // namespace game
