#pragma once

#include <cstdint>

#include "game/core/Engine.h"

namespace engine {
class BoxCollider;
}

namespace game {

class AreaController;
class SpawnManager;

// A pay zone inside the area that must be cleared first. While the boat stays in it,
// after 1.5 s, cash flows into the next area's price in growing instalments.
class AreaUnlocker : public Behaviour {
 public:
  static constexpr float kWait = 1.5f;  // seconds in the zone before paying begins
  int32_t areaNumber = 2;               // the 1-based number of the area this zone opens

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

  void UnlockChild(bool active);
  void OnClear(int areaNumber);
  bool playerOnSpot() const { return playerOnSpot_; }
  // The zone takes payments (its area before was cleared).
  bool usable() const;

 private:
  bool playerOnSpot_ = false;
  float timer = kWait;
  Ref<AreaController> areaController;
  Ref<SpawnManager> _parent;
  Ref<engine::BoxCollider> boxCollider;
  Connection cleared_;
};

// A boundary piece that goes away when a collider tagged "RemoveBounds" enters it.
class Area : public Behaviour {
 public:
  void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
