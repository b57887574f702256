/*
 * Animates the end screens: EndSlides moves each piece off its place, then tweens it back with
 * staggered delays while the whole group fades in. Both screens share this code and differ in when
 * the buttons rise. The tween handles are kept in one list, so that closing the screen or playing
 * again can stop them all.
 */
#include "game/ui/AnimatedEndGameUI.h"

#include <cctype>

#include "engine/core/Screen.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/LevelManager.h"

namespace game {

std::string EndSlides::LevelLabel(int levelIndex) {
  std::string s = Format("level {0}", levelIndex);
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

void EndSlides::Kill() {
  for (Tween& t : tweens) t.Kill();
  tweens.clear();
}

void EndSlides::Play(engine::CanvasGroup* group, float buttonDelay) {
  // Slides left from an earlier run would fight the new ones over the same positions.
  Kill();
  if (engine::Text* t = LevelText.get()) t->text = LevelLabel(LevelManager::Instance()->LevelIndex);
  if (group) {
    group->set_alpha(0.0f);
    tweens.push_back(engine::DOFade(group, 1.0f, kFadeTime).SetEase(engine::Ease::Linear));
  }
  const float halfScreen = static_cast<float>(engine::Screen::width()) * 0.5f;
  // Each piece starts `offset` away from its rest position and slides to x = `to`.
  auto slideX = [this](engine::RectTransform* rt, float offset, float to, float delay,
                       bool outBack) {
    if (!rt) return;
    const Vector2 rest = rt->anchoredPosition();
    rt->set_anchoredPosition(Vector2(rest.x + offset, rest.y));
    // The slide ends at `to`, not at the x read above; only y is kept. A banner 600 wide resting
    // at x = 0 with offset -600 starts at -600 and ends at 0.
    Tween t = engine::DOAnchorPos(rt, Vector2(to, rest.y), kSlideTime).SetDelay(delay);
    if (outBack) t.SetEase(engine::Ease::OutBack);
    tweens.push_back(t);
  };
  if (auto* b = levelBanner.get()) slideX(b, -b->rect().width, 0, 0.0f, true);
  if (auto* b = resultBanner.get()) slideX(b, b->rect().width, 0, 0.2f, true);
  // Half the screen is added to clear its edge: on a screen 1080 wide, a banner of 400 starts 540
  // + 400 = 940 to the left.
  if (auto* b = rewardBanner.get()) slideX(b, -(halfScreen + b->rect().width), 0, 0.6f, true);
  if (auto* b = rewardText.get())
    slideX(b, halfScreen + b->rect().width, kRewardTextX, 0.8f, false);
  if (auto* c = buttonContainer.get()) {
    const Vector2 rest = c->anchoredPosition();
    // Starts one container height lower: from y = 256 with height 200 it starts at 56 and rises to
    // 256.
    c->set_anchoredPosition(Vector2(rest.x, rest.y - c->rect().height));
    tweens.push_back(engine::DOAnchorPos(c, Vector2(rest.x, 256), kSlideTime)
                         .SetDelay(buttonDelay)
                         .SetEase(engine::Ease::OutBack));
  }
}

void AnimatedEndGameFailUI::OnActivate() {
  slides.Play(canvasGroup.get(), 0.6f);
}
void AnimatedEndGameFailUI::OnDeactivate() {
  slides.Kill();
}
void AnimatedEndGameCompleteUI::OnActivate() {
  // The reward text starts at 0.8 s and slides for 0.4 s, so the buttons rise as it arrives.
  slides.Play(canvasGroup.get(), 1.2f);
}
void AnimatedEndGameCompleteUI::OnDeactivate() {
  slides.Kill();
}

}  // namespace game
