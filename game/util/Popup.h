#pragma once

#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace game {

// The open and close animation of a popup panel (boosters, chests, the drone zone,
// mini-game entries, quests). The panel's object carries a canvas group: opening
// grows it from half size and fades it in; Disable() shrinks and fades it, then
// deactivates it.
class Popup : public engine::Behaviour {
 public:
  static constexpr float kClosedScale = 0.5f;  // scale a popup opens from and closes to
  static constexpr float kTweenTime = 0.3f;    // seconds of either animation

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Closes the panel: once the shrink ends it is deactivated (DisableThis).
  void Disable();
  void DisableThis();

 private:
  void KillTweens();
  engine::Ref<engine::CanvasGroup> group_;
  engine::Tween scale_;
  engine::Tween fade_;
};

}  // namespace game
