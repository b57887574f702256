#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {
class Button;
class Camera;
}  // namespace engine

namespace game {

// Taps on the buttons of world-space canvases (the popups that float over the
// water), which the screen's event system does not hit-test. A press and a release
// inside the same button, as the main camera sees it, click it; the button nearest to
// the camera wins.
class WorldButtons : public engine::Behaviour {
 public:
  void Update() override;

  // The active, interactable button of a world-space canvas under a screen point.
  static engine::Button* ButtonAt(engine::Vector2 screenPoint, const engine::Camera& camera);

 private:
  engine::Vector2 down_{0, 0};
  bool pressed_ = false;
};

}  // namespace game
