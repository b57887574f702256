#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/BaseUI.h"

namespace game {

// The end-of-level screens. They fill their view slots, but this game's flow never
// enters their states.
class EndGameFailUI : public BaseUI {
 public:
  Ref<engine::Button> retryButton;
  Ref<engine::Image> failedImage;
  Ref<engine::CanvasGroup> canvasGroup;
  Tween failedImageScaleTween, canvasGroupFadeTween;

  void SetUIState() override { instanceState = GameState::END_GAME_FAIL; }
  void OnInit() override;
  void OnActivate() override;
  void OnDeactivate() override;
};

class EndGameCompleteUI : public BaseUI {
 public:
  static constexpr float kGiftFillTime = 2.0f;   // seconds of the gift's fill
  static constexpr float kGlowTurnTime = 12.0f;  // seconds of one turn of the glow
  static constexpr float kShakeDelay = 2.5f;     // seconds before a full gift shakes

  Ref<engine::Button> continueButton;
  Ref<engine::Text> gainedBalanceText, giftPercentage;
  Ref<engine::Image> completedImage, giftImage, giftGlowImage;
  Ref<engine::CanvasGroup> canvasGroup;
  Ref<Transform> giftBoxContainer;
  Tween canvasGroupFadeInTween, completedImageScaleTween, giftGlowRotationTween, giftBoxShakeTween;

  void SetUIState() override { instanceState = GameState::END_GAME_COMPLETE; }
  void OnInit() override;
  void OnActivate() override;
  void OnDeactivate() override;
  // The gift's share of the bonus cycle in percent: 100 on the cycle's last level.
  static float GiftPercent(int levelIndex, int bonusFrequency);

 private:
  void KillTweens();
};

}  // namespace game
