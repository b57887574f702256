#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/core/Engine.h"

namespace game {

// Sits on a button holder; the button on its first child pops back to full size each
// time the holder is switched on.
class UIButton : public Behaviour {
 public:
  static constexpr float kScaleTime = 0.6f;  // seconds of the pop
  Ease easeType = Ease::OutBack;             // set in the scene
  Ref<engine::Button> currentButton;         // the button on the first child

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void ResetScale();
  void PlayScaleAnimation();

 private:
  Tween scaleTween_;
};

}  // namespace game
