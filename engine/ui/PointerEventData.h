#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Canvas;
class Graphic;

// One graphic under a screen point.
struct RaycastResult {
  Ref<GameObject> gameObject;  // the graphic's object; empty: nothing was hit
  Ref<Graphic> graphic;
  Ref<Canvas> canvas;
  Vector2 screenPosition;  // pixels
  Vector3 worldPosition;   // on the graphic's plane
  int depth = -1;          // draw position: higher is in front
  int sortingOrder = 0;    // of the canvas

  bool isValid() const { return gameObject.get() != nullptr; }
};

enum class PointerButton { Left, Right, Middle };

// The state of one pointer (the mouse, or a finger) handed to every handler.
struct PointerEventData {
  int pointerId = -1;  // -1: the mouse; otherwise the finger id
  PointerButton button = PointerButton::Left;
  Vector2 position;       // pixels, now
  Vector2 delta;          // pixels moved since the previous frame
  Vector2 pressPosition;  // where the press began

  Ref<GameObject> pointerEnter;  // the object under the pointer
  Ref<GameObject>
      pointerPress;  // the object that took the press (null once a drag starts elsewhere)
  Ref<GameObject> rawPointerPress;       // the object actually hit by the press
  Ref<GameObject> pointerClick;          // the click handler chosen at the press
  Ref<GameObject> pointerDrag;           // the drag handler chosen at the press
  std::vector<Ref<GameObject>> hovered;  // pointerEnter and its ancestors that got Enter

  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;  // false: a drag begins at the first move after the press
  int clickCount = 0;
  float clickTime = 0.0f;  // unscaled seconds of the last click

  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
};

}  // namespace engine
