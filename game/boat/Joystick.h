#pragma once

#include "engine/ui/EventInterfaces.h"
#include "game/core/Engine.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace game {

// The on-screen stick. Touching the stick's area puts its base under the finger;
// dragging moves the handle; the boat sails from base to handle, turned by the
// camera's heading.
//
// Base and handle live on the canvas plane `distance` in front of the main camera:
// their world points (what Direction and the dead zone measure) are kept here, and
// the two widgets are placed at the matching screen points for drawing.
class Joystick : public Behaviour,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
 public:
  Ref<Transform> FirstTouch;  // the child "FirstTouch": the base
  Ref<Transform> Drag;        // the child "Drag": the handle
  Ref<engine::Camera> main;
  Ref<engine::Canvas> canvas;
  float distance = 100.0f;
  Vector3 canvasNormal{0, 0, -1};

  // Squared world distance between base and handle on the canvas plane.
  float sqrMagnitude() const { return (dragPoint() - firstPoint()).sqrMagnitude(); }
  Vector2 Direction() const;

  void Awake() override;
  void Start() override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  // An ad took the screen: the handle snaps back to the base.
  void OnShownAd();

  // The world points of base and handle on the canvas plane as the camera is now: the
  // canvas moves with the camera, so they follow it.
  Vector3 firstPoint() const { return WorldPointOf(firstScreen_); }
  Vector3 dragPoint() const { return WorldPointOf(dragScreen_); }

 private:
  Vector3 WorldPointOf(const Vector2& screen) const;
  void PlaceWidget(Transform* widget, const Vector2& screen);
  Vector2 firstScreen_{0, 0};
  Vector2 dragScreen_{0, 0};
  Vector3 up_{0, 1, 0};
};

}  // namespace game
