#pragma once

#include <array>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;
class Graphic;

// One graphic as the renderer and the raycaster see it.
struct UIGraphicEntry {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;  // the root canvas
  int depth = 0;             // position in draw order, 0 first (back)
  // Bottom-left, top-left, top-right, bottom-right in world space: screen pixels on a
  // screen-space canvas.
  std::array<Vector3, 4> worldCorners{};
  Rect screenRect;  // bounds of the corners (meaningful on screen-space canvases)
  Color color;      // graphic colour x tint, alpha x groupAlpha
  float groupAlpha = 1.0f;
  bool clipped = false;  // a RectMask2D above clips it to clipRect (pixels)
  Rect clipRect;
  bool raycastable = false;  // raycastTarget and every CanvasGroup above blocks raycasts
};

// Walks the widget trees: root canvases in draw order (world-space canvases, then
// camera canvases, then overlay canvases, each by sortingOrder then creation), and in
// each canvas the hierarchy depth first, parents before children, later siblings on
// top. Inactive objects, disabled graphics and graphics without a RectTransform are
// left out.
class UIGraphics {
 public:
  // Every graphic the walk reaches, back to front.
  static std::vector<UIGraphicEntry> CollectAll();
  // What to draw: CollectAll without graphics that are fully transparent, have an
  // empty rect, or are clipped away entirely.
  static std::vector<UIGraphicEntry> CollectDrawList();
  // Raycastable graphics on screen-space canvases under the point, front to back.
  static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
};

}  // namespace engine
