#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;

// A component that sets rects during the layout pass. Lower priority runs first on
// the same object: size fitters (0) size their own rect before layout groups (1)
// arrange the children in it.
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void ApplyLayout() = 0;
  virtual int layoutPriority() const { return 1; }
};

// Something with a preferred size (a layout group's content).
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual Vector2 preferredSize() const = 0;
};

// The layout pass. UISystem runs it over every root canvas each frame (before the
// event system hit-tests and again before rendering); call it yourself to read
// positions right after changing a layout.
class LayoutRebuilder {
 public:
  // From root down, on every active object: its enabled layout controllers by
  // priority, then its children in order.
  static void ForceRebuildLayoutImmediate(RectTransform* root);
};

}  // namespace engine
