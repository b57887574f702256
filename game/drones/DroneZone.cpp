/*
 * Turns contact with a drone pad into a popup, a rental request and one drone flight. Entering
 * hands this pad to the shared Rent, whose StartRental calls back into FlyDrone; the buy and ad
 * handlers only ask Rent and do not launch the drone themselves. FlyDrone picks the area, loads
 * and sends the drone, and flying then stays true until OnLand reaches Landed. Rent needs its
 * droneZone set before a rental starts, which OnTriggerEnter does.
 */
#include "game/drones/DroneZone.h"

#include <algorithm>
#include <limits>

#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "game/core/BaseLevel.h"
#include "game/core/CurrencyManager.h"
#include "game/core/MapData.h"
#include "game/core/Tags.h"
#include "game/drones/Drone.h"
#include "game/drones/Rent.h"
#include "game/map/AreaController.h"
#include "game/services/AdManager.h"
#include "game/util/Popup.h"

namespace game {

void DroneZone::Start() {
  // The game screen holds the one rental component.
  if (!droneRental) droneRental = FindObjectOfType<Rent>(true);
  if (areas.empty())
    if (BaseLevel* level = GetComponentInParent<BaseLevel>())
      if (AreaController* ac = level->GetComponentInChildren<AreaController>(true))
        for (const Ref<GameObject>& a : ac->areas)
          if (a) areas.emplace_back(a->transform());
}

void DroneZone::OnTriggerEnter(engine::Collider* other) {
  if (!other->gameObject()->CompareTag(Tags::Interactable)) return;
  Rent* rent = droneRental.get();
  if (!rent) return;
  // Stored before the popup opens, since Rent::StartRental flies the drone of whichever pad is
  // held here.
  rent->droneZone = this;
  if (!rent->droneActive)
    if (GameObject* p = popupCanvas.get()) p->SetActive(true);
  // With a price of 10, a balance of 10 passes (10 > 9) and 9 does not. Cash is tested later, by
  // Rent::CanAfford.
  if (engine::Button* b = coinButton.get())
    b->set_interactable(CurrencyManager::Instance()->BalanceCoin() > Rent::kCoinPrice - 1);
}

void DroneZone::OnTriggerExit(engine::Collider* other) {
  if (!other->gameObject()->CompareTag(Tags::Interactable)) return;
  ClosePopup();
}

void DroneZone::BuyWithCoin() {
  if (Rent* rent = droneRental.get()) rent->RentDrone();
  ClosePopup();
}

void DroneZone::WatchAd() {
  // The callback holds the Rent reference, not this pad, and checks it again when it runs, as the
  // component may be gone by then.
  AdManager::Instance()->PlayRewarded([rent = droneRental] {
    if (Rent* r = rent.get()) r->RentDroneWithAd();
  });
  ClosePopup();
}

int DroneZone::AreaIndex() const {
  // The first open area still dirty (areas may be cleared in any order after a
  // refresh), else the last open one.
  const std::vector<bool> cleared = MapData::AreasCleared(MapData::mapId);
  const int unlocked = MapData::UnlockProgress(MapData::mapId);
  const int last = static_cast<int>(areas.size()) - 1;
  int k = 0;
  // With 3 areas open and cleared {true, false, true}, k stops at 1; with all three cleared it
  // stops at 2, because the loop ends at unlocked - 1.
  while (k < unlocked - 1 && static_cast<std::size_t>(k) < cleared.size() &&
         cleared[static_cast<std::size_t>(k)])
    ++k;
  // Keeps k inside areas if the map data counts more of them. An empty list still gives 0, so a
  // caller must test for that first, as FlyDrone does.
  return std::clamp(k, 0, std::max(0, last));
}

Transform* DroneZone::NearestGarbageZone(const Vector3& area) {
  Transform* best = nullptr;
  float bestSqr = std::numeric_limits<float>::infinity();
  for (GameObject* go : GameObject::FindGameObjectsWithTag(Tags::GarbageZone)) {
    if (!go->activeInHierarchy()) continue;
    const float d = (go->transform()->position() - area).sqrMagnitude();
    if (d < bestSqr) {
      bestSqr = d;
      best = go->transform();
    }
  }
  return best;
}

void DroneZone::FlyDrone() {
  Drone* drone = _drone.get();
  if (!drone || areas.empty()) return;
  Transform* area = areas[static_cast<std::size_t>(AreaIndex())].get();
  if (!area) return;
  _spawnManager = area;
  _sellPoint = NearestGarbageZone(area->position());
  drone->LoadGarbage(_sellPoint.get());
  drone->Fly(area);
  flying = true;
  landed_ = drone->OnLand.Connect([this] { Landed(); });
}

void DroneZone::Landed() {
  landed_.Disconnect();
  flying = false;
}

void DroneZone::TimerEnd() {
  // Only flags the drone; flying stays true until it lands.
  if (Drone* d = _drone.get()) d->outOfBattery = true;
}

void DroneZone::RecallDrone() {
  if (Drone* d = _drone.get(); d && flying) d->Recall();
}

void DroneZone::ClosePopup() {
  GameObject* p = popupCanvas.get();
  if (!p || !p->activeSelf()) return;
  if (Popup* popup = p->GetComponent<Popup>())
    popup->Disable();
  else
    p->SetActive(false);
}

}  // namespace game
