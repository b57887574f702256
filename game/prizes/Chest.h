#pragma once

#include "game/core/Engine.h"
#include "game/util/OwnRandom.h"

namespace engine {
class Animator;
}

namespace game {

// A chest floating on the water: when the boat reaches it, a popup offers to open it
// for a rewarded video. An opened chest plays its "Open" animation and spills a stream
// of pick-ups (cash bundles or coins) that jump towards the boat, which collects and
// credits them. It opens once per build of its level: the opened state is not saved.
class Chest : public Behaviour {
 public:
  static constexpr float kJumpHeight = 7.0f;  // units
  static constexpr float kJumpTime = 0.5f;    // seconds
  static constexpr const char* kOpenTrigger = "Open";

  // Raised when a chest has spilled its last pick-up (and saved), with the number it
  // spilled.
  static inline Event<Chest*, int> OnEmptied;

  bool containsCoin = false;  // coins rather than cash; set in the scene
  int currencyAmount = 0;     // pick-ups to spill, set in the scene; 0 once emptied
  bool chestOpened = false;   // its popup no longer opens
  Ref<GameObject> coinModel, coinGlowParticle;    // the coin look and its glow
  Prefab coinPrefab;                              // the coin pick-up (pooled)
  Ref<GameObject> moneyModel, moneyGlowParticle;  // the cash look and its glow
  Prefab moneyPrefab;                             // the cash-bundle pick-up (pooled)
  Ref<engine::Animator> animator;
  Ref<Transform> playerPosition;  // the boat, found at start
  Ref<GameObject> popupCanvas;    // the offer, with a Popup; set in the scene

  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

  // The popup's button: a rewarded video, and the opening once it has finished.
  void OpenChestWithAd();
  void ChestOpening();

  // Pick-ups spilled so far.
  int spilled() const { return spilled_; }
  bool emptied() const { return chestOpened && !spilling_ && currencyAmount == 0; }
  int amountAtStart() const { return amountAtStart_; }

 private:
  Routine HandleReward(Prefab currency);
  void ClosePopup();
  // Waits between two pick-ups: large rewards stream faster.
  static int FramesBetween(int amount);
  OwnRandom random_{0xc4e57u};  // the pieces' turns, apart from the game's draws
  int spilled_ = 0;
  int amountAtStart_ = 0;
  bool spilling_ = false;
};

}  // namespace game
