#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Tween.h"
#include "game/core/Engine.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class MiniGameBalance;
class MiniGameEnd;
class MiniGameMenu;
class UIMoneySpawner;

// The reward multiplier of the end panel: an arrow swings to and fro over five zones;
// the claim button freezes it and plays a rewarded video that tops the earnings up to
// the zone's multiple of them. A failed video leaves at once with the plain earnings.
class AdMiniGame : public Behaviour {
 public:
  static constexpr float kArcHalfWidth = 263.0f;  // panel units from the centre to either end
  static constexpr float kArcHeight = 23.0f;      // panel units of the ends above the centre
  static constexpr float kTilt = 12.0f;           // degrees of the arrow at either end
  static constexpr float kSwingTime = 1.0f;       // seconds from one end to the other
  static constexpr float kVideoDelay = 1.0f;      // seconds from the claim to the video
  static constexpr float kPaidLeaveDelay = 2.0f;  // seconds from the payout to leaving
  static constexpr int kTopUpBills = 30;          // bills that fly with a top-up

  float t = 0.0f;  // the arrow's place on the arc, 0 to 1
  Ref<engine::RectTransform> Arrow;
  Vector3 center{0, 0, 0};  // the arc's centre in the panel's units; set in the scene
  Ref<engine::Button> claim_button;
  engine::Tween _tweener;
  engine::Ease curve = engine::Ease::InOutSine;  // the swing's easing; set in the scene
  Ref<engine::Text> money;                       // "+" and the multiplied amount
  Ref<engine::Text> multiplier;                  // "x" and the multiplier
  Ref<UIMoneySpawner> uIMoneySpawner;
  Ref<MiniGameEnd> miniGameEnd;
  Ref<MiniGameMenu> miniGameMenu;
  std::function<void()> onStateChange;  // whenever the multiplier under the arrow changes
  int32_t totalMoney = 0;               // the game's earnings, from the balance at the stop
  Ref<MiniGameBalance> miniGameBalance;
  bool claimed = false;
  bool finished = false;
  int currentState = 0;  // the multiplier last shown

  // The multiplier of the zone at arc place `place` (0 to 1): 5 in the middle, 2 at
  // the ends.
  static int ZoneMultiplier(float place);

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  void SetArrowPosition(float x);
  void Claim();
  // The video paid: tops the earnings up to `amount` more, then leaves after 2 s.
  void Gain(int32_t amount);
  void AddFailed();

 private:
  Routine Video(int m);
  Routine GoBack(float seconds, bool fromAd);
};

}  // namespace game
