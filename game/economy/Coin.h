#pragma once

#include <cstdint>

#include "engine/tween/Tween.h"
#include "game/core/Engine.h"
#include "game/core/GameData.h"

namespace game {

// A coin on the water. It shares the "Cash" tag with the bundles (the collector tells
// them apart by component); a collected coin is destroyed, never re-used.
class Coin : public Behaviour {
 public:
  static constexpr float kCollectTime = 0.25f;  // seconds to fly into the collector
  static constexpr float kDestroyDelay = 3.0f;  // seconds the effect plays

  static inline Event<> OnCoinCollect;
  // Coins per coin pick-up.
  static inline int32_t& _cashValue = gameData.coinValue;

  bool collected = false;
  Ref<GameObject> model;
  Ref<GameObject> collectParticle;
  Ref<Transform> collectPosition;

  void OnEnable() override;

  // Called by the collector, which then credits one coin.
  void CollectCoin(Transform* t);

 private:
  Routine FinishCollect();
  engine::Tween move_;
};

}  // namespace game
