/*
 * Runs a scale tween on the first child's button whenever the holder is enabled, and kills it when
 * the holder is disabled.
 */
#include "game/ui/UIButton.h"

#include "engine/tween/TransformTweens.h"

namespace game {

void UIButton::Awake() {
  Transform* t = transform();
  if (t->childCount() > 0)
    currentButton = t->GetChild(0)->gameObject()->GetComponent<engine::Button>();
  ResetScale();
}

void UIButton::OnEnable() {
  PlayScaleAnimation();
}

void UIButton::OnDisable() {
  scaleTween_.Kill();
}

void UIButton::ResetScale() {
  if (engine::Button* b = currentButton.get()) b->transform()->set_localScale(Vector3::one);
}

void UIButton::PlayScaleAnimation() {
  engine::Button* b = currentButton.get();
  if (!b) return;
  // Two live tweens would both write the button's scale.
  scaleTween_.Kill();
  scaleTween_ = DOScale(b->transform(), 1.0f, kScaleTime).SetEase(easeType);
}

}  // namespace game
