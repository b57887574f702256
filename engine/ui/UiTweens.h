#pragma once

// Tween shortcuts for widgets, on top of the tween library's getter/setter tweens.
// Each is bound to its widget: it dies quietly with it and KillTweensOf(widget)
// stops it.

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

inline Tween DOFade(CanvasGroup* group, float endAlpha, float duration) {
  return Tweens::To(
      group, [group] { return group->alpha(); }, [group](float a) { group->set_alpha(a); },
      endAlpha, duration);
}

inline Tween DOFade(Graphic* graphic, float endAlpha, float duration) {
  return Tweens::To(
      graphic, [graphic] { return graphic->color.a; }, [graphic](float a) { graphic->color.a = a; },
      endAlpha, duration);
}

inline Tween DOColor(Graphic* graphic, const Color& end, float duration) {
  return Tweens::To(
      graphic, [graphic] { return graphic->color; }, [graphic](Color c) { graphic->color = c; },
      end, duration);
}

inline Tween DOFillAmount(Image* image, float end, float duration) {
  return Tweens::To(
      image, [image] { return image->fillAmount(); },
      [image](float f) { image->set_fillAmount(f); }, end, duration);
}

inline Tween DOAnchorPos(RectTransform* rt, const Vector2& end, float duration) {
  return Tweens::To(
      rt, [rt] { return rt->anchoredPosition(); }, [rt](Vector2 p) { rt->set_anchoredPosition(p); },
      end, duration);
}

}  // namespace engine
