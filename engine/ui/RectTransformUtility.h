#pragma once

#include "engine/math/Geometry.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RectTransform;

// Screen <-> widget maths for screen-space canvases, whose world space is screen
// pixels (origin bottom left): a canvas unit is scaleFactor pixels.
class RectTransformUtility {
 public:
  // Where the screen point falls on rt's plane, in rt's local space. False when rt is
  // null, not on a screen-space canvas, or seen edge-on.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rt, Vector2 screenPoint,
                                                 Vector2& localPoint);
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rt, Vector2 screenPoint,
                                                 Vector3& worldPoint);
  // Whether the point is inside rt's rect (min edges in, max edges out).
  static bool RectangleContainsScreenPoint(const RectTransform* rt, Vector2 screenPoint);
  // A world point under a screen-space canvas to pixels: its x and y.
  static Vector2 WorldToScreenPoint(const Vector3& worldPoint) {
    return {worldPoint.x, worldPoint.y};
  }
  // The axis-aligned bounds of rt's world corners: pixels on a screen-space canvas.
  static Rect WorldRectOf(const RectTransform* rt);
  // True when rt is below an enabled root canvas in a screen-space mode.
  static bool IsOnScreenSpaceCanvas(const RectTransform* rt);
};

// The centre of rt's rect in screen pixels, where a finger would press it. Throws
// std::invalid_argument when rt is null or not on a screen-space canvas.
Vector2 ScreenPointOf(const RectTransform* rt);

}  // namespace engine
