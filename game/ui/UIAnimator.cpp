/*
 * Fades images and labels to full transparency through the graphic component found on each rect,
 * skipping null rects and those without the component.
 */
#include "game/ui/UIAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace game {

void UIAnimator::FadeOutImage(engine::RectTransform* imageRect, float duration) {
  if (!imageRect) return;
  if (auto* image = imageRect->gameObject()->GetComponent<engine::Image>())
    engine::DOFade(image, 0.0f, duration);
}

void UIAnimator::FadeOutText(engine::RectTransform* textRect, float duration) {
  if (!textRect) return;
  if (auto* text = textRect->gameObject()->GetComponent<engine::Text>())
    engine::DOFade(text, 0.0f, duration);
}

// All fades start in the same call and run side by side. No handle is returned, so a caller cannot
// wait on them here.
void UIAnimator::FadeOut(const std::vector<engine::RectTransform*>& imageRects,
                         const std::vector<engine::RectTransform*>& textRects, float duration) {
  for (auto* r : imageRects) FadeOutImage(r, duration);
  for (auto* r : textRects) FadeOutText(r, duration);
}

}  // namespace game
