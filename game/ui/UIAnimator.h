#pragma once

#include <vector>

#include "engine/ui/RectTransform.h"

namespace game {

// Fades of the images and labels found on the given rects.
struct UIAnimator {
  static void FadeOutImage(engine::RectTransform* imageRect, float duration);
  static void FadeOutText(engine::RectTransform* textRect, float duration);
  // Every image rect first, then every text rect.
  static void FadeOut(const std::vector<engine::RectTransform*>& imageRects,
                      const std::vector<engine::RectTransform*>& textRects, float duration);
};

}  // namespace game
