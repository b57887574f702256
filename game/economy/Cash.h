#pragma once

#include <cstdint>

#include "engine/tween/Tween.h"
#include "game/core/Engine.h"
#include "game/core/GameData.h"

namespace game {

// A cash bundle on the water, handed out by the object pool. The boat's collector
// credits it and then calls CollectCash, which takes the "Cash" tag away so a second
// contact during the same flight cannot credit it again.
//
// A new bundle's colliders join the physics only once it has started: until then the
// cash value may still be the class's first one, and a bundle made after a frame's
// physics step could otherwise be touched (and credited) before its first frame.
class Cash : public Behaviour {
 public:
  static constexpr float kCollectTime = 0.25f;  // seconds to fly into the collector
  static constexpr float kDespawnDelay = 2.0f;  // seconds the effect plays before re-use

  // Raised with the value of each bundle as it is collected.
  static inline Event<int32_t> OnCashCollect;
  // Cash per bundle: 6 until a bundle has started, then the tuning value "_CashValue".
  static inline int32_t& _cashValue = gameData.cashValue;

  bool collected = false;
  Ref<GameObject> model;            // the visible bundle, set on the template
  Ref<GameObject> collectParticle;  // the pick-up effect, set on the template
  Ref<Transform> collectPosition;   // the collector that took it

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  // The collector has just credited _cashValue: fly into it, then go back to the pool.
  void CollectCash(Transform* t);

 private:
  Routine FinishCollect();
  engine::Tween move_;
};

}  // namespace game
