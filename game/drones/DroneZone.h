#pragma once

#include <vector>

#include "game/core/Engine.h"

namespace engine {
class Button;
}

namespace game {

class Drone;
class Rent;

// The drone pad. Sailing onto it opens the rental popup (coins or a video); a rental
// sends the pad's drone to the first area of the map still to clear (or the last one
// open when all are clean), selling at the "GarbageZone" nearest to that area.
class DroneZone : public Behaviour {
 public:
  Ref<Drone> _drone;  // set in the scene
  Ref<Transform> _sellPoint;
  Ref<Transform> _spawnManager;  // the area of the current rental
  std::vector<Ref<Transform>> areas;
  bool flying = false;  // the drone is out
  Ref<Rent> droneRental;
  Ref<GameObject> popupCanvas;     // carries a Popup; set in the scene
  Ref<engine::Button> coinButton;  // set in the scene

  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

  void BuyWithCoin();
  void WatchAd();
  void FlyDrone();
  void Landed();
  void TimerEnd();
  // The rental ended with the map: the drone is back on the pad at once.
  void RecallDrone();

  // The area a rental would send the drone to now (an index into areas), and the sell
  // point nearest to `area` (null when the scene has none).
  int AreaIndex() const;
  static Transform* NearestGarbageZone(const Vector3& area);

 private:
  void ClosePopup();
  Connection landed_;
};

}  // namespace game
