/*
 * Runs the single rental from payment to its end. RentDrone and RentDroneWithAd share StartRental,
 * which wakes the timer and launches the stored pad's drone, and droneActive then refuses a second
 * start. The rental ends through the timer's OnTimeOut, where the drone is told its battery is
 * out, or through a map change, where it is recalled. Both endings clear droneZone, so the next
 * flight needs a pad to be stored again.
 */
#include "game/drones/Rent.h"

#include "game/boosters/Timer.h"
#include "game/core/CurrencyManager.h"
#include "game/core/MapData.h"
#include "game/core/SaveLoadManager.h"
#include "game/drones/DroneZone.h"
#include "game/map/MapManager.h"
#include "game/services/AnalyticsManager.h"

namespace game {

void Rent::Start() {
  JoinTimer();
}

void Rent::JoinTimer() {
  // Start and each rental come through here; the guard keeps a single connection, so one timeout
  // runs DroneTimeOut once.
  if (timeOut_.Connected()) return;
  if (DroneTimer* t = _droneTimer.get())
    timeOut_ = t->OnTimeOut.Connect([this] { DroneTimeOut(); });
}

void Rent::OnEnable() {
  changeLevel_ = MapManager::OnChangeLevel.Connect([this](int) { OnChangeLevel(); });
}

void Rent::OnDisable() {
  changeLevel_.Disconnect();
}

bool Rent::CanAfford() const {
  const CurrencyManager* money = CurrencyManager::Instance();
  // Both balances must cover their price: 10 coins with 99 cash is refused.
  return money->BalanceCoin() >= kCoinPrice && money->Balance() >= kCashPrice;
}

bool Rent::RentDrone() {
  // A second press while the popup fades out must not pay for the running rental again.
  if (droneActive) return false;
  if (!CanAfford()) {
    ShowNotEnough(true);
    return false;
  }
  StartRental();
  CurrencyManager* money = CurrencyManager::Instance();
  money->Spend(kCashPrice, CurrencyType::Cash);
  money->Spend(kCoinPrice, CurrencyType::Coin);
  // Saved after both deductions, so this save holds the whole payment.
  SaveLoadManager::Save();
  if (GameObject* c = counter.get()) c->SetActive(true);
  if (GameObject* ui = droneUI.get()) ui->SetActive(false);
  AnalyticsManager::SendCustomEvent("Drone_Rent", MapData::mapId);
  droneActive = true;
  return true;
}

void Rent::RentDroneWithAd() {
  if (droneActive) return;
  StartRental();
  if (GameObject* c = counter.get()) c->SetActive(true);
  if (GameObject* ui = droneUI.get()) ui->SetActive(false);
  AnalyticsManager::SendCustomEvent("RW_Drone_Rent", MapData::mapId);
  droneActive = true;
}

void Rent::StartRental() {
  // Joined before StartTimer, so the timer's stop is heard even if Start has not run yet.
  JoinTimer();
  ShowNotEnough(false);
  OnRent.Invoke();
  if (DroneTimer* t = _droneTimer.get()) {
    t->gameObject()->SetActive(true);
    t->SetCurrentTimer(DroneTimer::kRentalTime);
    t->StartTimer();
  }
  if (DroneZone* zone = droneZone.get()) zone->FlyDrone();
}

void Rent::DroneTimeOut() {
  droneActive = false;
  if (DroneZone* zone = droneZone.get()) zone->TimerEnd();
  droneZone = nullptr;
  if (GameObject* c = counter.get()) c->SetActive(false);
  if (DroneTimer* t = _droneTimer.get()) t->gameObject()->SetActive(false);
}

void Rent::OnChangeLevel() {
  // The drone comes home at once; it goes with its map.
  if (DroneZone* zone = droneZone.get()) zone->RecallDrone();
  droneZone = nullptr;
  // The pad is forgotten first, so the timer's stop (DroneTimeOut) finds no drone to
  // send home a second time.
  if (DroneTimer* t = _droneTimer.get()) {
    t->SetCurrentTimer(0.0f);
    t->StopTimer();
    t->gameObject()->SetActive(false);
  }
  // Cleared here as well, because without a timer DroneTimeOut is not reached and a flag left set
  // would refuse every later rental.
  droneActive = false;
  if (GameObject* c = counter.get()) c->SetActive(false);
}

void Rent::CloseDroneUI(GameObject* panel) {
  if (panel) panel->SetActive(false);
}

void Rent::ShowNotEnough(bool show) {
  if (GameObject* n = notEnoughUI.get()) n->SetActive(show);
}

}  // namespace game
