/*
 * Animates a panel open whenever it is enabled and closed through Disable(), which deactivates the
 * object once the shrink completes. Every path kills both tweens before it starts new ones.
 */
#include "game/util/Popup.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

namespace game {

using namespace engine;

void Popup::Awake() {
  group_ = GetComponent<CanvasGroup>();
  if (!group_)
    Debug::LogError(Format("Popup '{0}' has no canvas group on its object; it will only scale",
                           gameObject()->name()));
  RegisterInvokable("DisableThis", [this] { DisableThis(); });
}

void Popup::OnEnable() {
  KillTweens();
  transform()->set_localScale(Vector3::one * kClosedScale);
  scale_ = DOScale(transform(), 1.0f, kTweenTime).SetEase(Ease::OutBack);
  if (CanvasGroup* g = group_.get()) {
    g->set_alpha(0.0f);
    fade_ = DOFade(g, 1.0f, kTweenTime).SetEase(Ease::OutQuart);
  }
}

void Popup::OnDisable() {
  // The panel can also be switched off directly in mid-animation, and no tween should run on after
  // that.
  KillTweens();
}

void Popup::Disable() {
  if (!gameObject()->activeInHierarchy()) return;
  KillTweens();
  if (CanvasGroup* g = group_.get()) {
    // Closing during the opening fade jumps to full alpha first, while the scale shrinks from
    // wherever it is.
    g->set_alpha(1.0f);
    fade_ = DOFade(g, 0.0f, kTweenTime).SetEase(Ease::OutQuart);
  }
  // Deactivation hangs on the scale tween because the fade does not exist without a canvas group.
  scale_ = DOScale(transform(), kClosedScale, kTweenTime).SetEase(Ease::OutBack).OnComplete([this] {
    DisableThis();
  });
}

void Popup::DisableThis() {
  gameObject()->SetActive(false);
}

void Popup::KillTweens() {
  scale_.Kill();
  fade_.Kill();
}

}  // namespace game
