/*
 * Plays the entry animations of the fail and complete screens and passes their button clicks to
 * UIProxy. Both screens use FadeInAndPunch, which stores the new tweens in the caller's members.
 * Those tweens are killed before an activation starts new ones and again on deactivation, so a
 * reopened screen does not have two of them driving one object. The complete screen also shows the
 * gained balance and the progress of the bonus cycle.
 */
#include "game/ui/EndGameUI.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/ui/UIProxy.h"

namespace game {

namespace {
Tween FadeInAndPunch(engine::CanvasGroup* group, engine::Image* image, Tween& fade, Tween& punch) {
  group->set_alpha(0.0f);
  // A punch killed halfway leaves the image at an odd scale, so it goes back to 1 before the next
  // punch starts from it.
  image->transform()->set_localScale(Vector3::one);
  fade = engine::DOFade(group, 1.0f, 1.0f).SetEase(Ease::Linear);
  punch = DOPunchScale(image->transform(), Vector3::one * 0.5f, 0.5f, 10, 1.0f);
  return fade;
}
}  // namespace

void EndGameFailUI::OnInit() {
  retryButton->onClick.AddListener([] { UIProxy::OnRetry(); });
}

void EndGameFailUI::OnActivate() {
  failedImageScaleTween.Kill();
  canvasGroupFadeTween.Kill();
  FadeInAndPunch(canvasGroup.get(), failedImage.get(), canvasGroupFadeTween, failedImageScaleTween);
}

void EndGameFailUI::OnDeactivate() {
  failedImageScaleTween.Kill();
  canvasGroupFadeTween.Kill();
}

void EndGameCompleteUI::OnInit() {
  continueButton->onClick.AddListener([] { UIProxy::OnContinue(); });
  Listen(GameManager::Instance()->OnStateChanged, [this](GameState s) {
    if (s != GameState::END_GAME_COMPLETE) return;
    // Without a current level the label keeps its previous text.
    if (BaseLevel* level = LevelManager::Instance()->CurrentLevel.get())
      gainedBalanceText->text = std::to_string(level->GainedBalance);
  });
}

// With a frequency of 5, level index 7 leaves 2 and gives 40, while index 10 leaves 0 and gives
// 100. A frequency of 0 or less counts as full, which also avoids a remainder by zero.
float EndGameCompleteUI::GiftPercent(int levelIndex, int bonusFrequency) {
  if (bonusFrequency <= 0) return 100.0f;
  const int r = levelIndex % bonusFrequency;
  return r == 0 ? 100.0f : static_cast<float>(r) / static_cast<float>(bonusFrequency) * 100.0f;
}

void EndGameCompleteUI::KillTweens() {
  canvasGroupFadeInTween.Kill();
  completedImageScaleTween.Kill();
  giftGlowRotationTween.Kill();
  giftBoxShakeTween.Kill();
}

void EndGameCompleteUI::OnActivate() {
  KillTweens();
  FadeInAndPunch(canvasGroup.get(), completedImage.get(), canvasGroupFadeInTween,
                 completedImageScaleTween);
  const GameConfig* config = GameManager::Instance()->Config();
  const float p = GiftPercent(LevelManager::Instance()->LevelIndex,
                              config ? config->bonusFrequency : GameConfig{}.bonusFrequency);
  // FastBeyond360 makes the full 360 degrees count as a turn instead of no rotation. The loop is
  // endless, so it runs until KillTweens stops it.
  giftGlowRotationTween =
      DORotate(giftGlowImage->transform(), {0, 0, 360}, kGlowTurnTime, RotateMode::FastBeyond360)
          .SetEase(Ease::Linear)
          .SetLoops(-1);
  giftImage->set_fillAmount(0.0f);
  engine::DOFillAmount(giftImage.get(), p / 100.0f, kGiftFillTime).SetEase(Ease::OutSine);
  // The shake is for a full gift, and its delay of 2.5 s lets the 2 s fill finish first.
  if (p >= 100.0f)
    giftBoxShakeTween = DOShakeRotation(giftBoxContainer.get(), 1.0f, 10.0f, 10, 90.0f, true)
                            .SetDelay(kShakeDelay)
                            .SetLoops(-1);
  giftGlowImage->color.a = p / 100.0f;
  engine::Text* label = giftPercentage.get();
  // The cast cuts the fraction off: a share of 33.3 ends as 33.
  Tweens::To(label, 0.0f, p, kGiftFillTime,
             [label](float v) { label->text = std::to_string(static_cast<int>(v)); });
}

void EndGameCompleteUI::OnDeactivate() {
  KillTweens();
}

}  // namespace game
