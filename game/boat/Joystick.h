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
// Keys (W A S D, the arrows) and a game controller's left stick hold the same stick
// while no finger does: the handle goes from the base towards the key direction at full
// tilt (a world unit on the canvas plane, so the direction's magnitude is 1) or by the
// controller's tilt; releasing them puts the handle back on the base. The handle is
// drawn on the base's ring by the same tilt.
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
  void Update() override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  // An ad took the screen: the handle snaps back to the base.
  void OnShownAd();

  // The world points of base and handle on the canvas plane as the camera is now: the
  // canvas moves with the camera, so they follow it.
  Vector3 firstPoint() const { return WorldPointOf(firstScreen_); }
  Vector3 dragPoint() const { return WorldPointOf(dragScreen_); }

  // The keys' or controller's tilt this frame: keys at full tilt in their screen
  // direction (x right, y up; diagonals normalised), else the controller's stick.
  static Vector2 DeviceTilt();
  // Screen pixels from the base for a full tilt: one world unit on the canvas plane.
  float FullTiltPixels() const;
  // A key or the controller holds the stick now.
  bool heldByDevice() const { return deviceHeld_; }
  static constexpr float kRingPixels = 70.0f;  // where a full tilt draws the handle

 private:
  Vector3 WorldPointOf(const Vector2& screen) const;
  void PlaceWidget(Transform* widget, const Vector2& screen);
  Vector2 firstScreen_{0, 0};
  Vector2 dragScreen_{0, 0};
  Vector3 up_{0, 1, 0};
  bool dragging_ = false;    // a finger or the mouse holds the stick
  bool deviceHeld_ = false;  // keys or the controller hold it
};

}  // namespace game
