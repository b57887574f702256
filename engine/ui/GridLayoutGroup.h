#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

// Space kept free inside a rect, in canvas units.
struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

// Arranges the active children (RectTransforms, in sibling order) in a grid of equal
// cells. Each child is anchored to the top left and sized to cellSize; its pivot is
// kept.
class GridLayoutGroup : public Behaviour, public ILayoutController, public ILayoutElement {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  RectOffset padding;
  Vector2 cellSize{100.0f, 100.0f};
  Vector2 spacing{0.0f, 0.0f};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;                  // Horizontal fills a row before the next
  TextAnchor childAlignment = TextAnchor::UpperLeft;  // where a smaller grid sits
  // Flexible fits as many columns (or rows) as the rect allows.
  Constraint constraint = Constraint::Flexible;

  int constraintCount() const { return constraintCount_; }
  // Columns or rows for the Fixed constraints; throws std::invalid_argument below 1.
  void set_constraintCount(int n);

  std::vector<RectTransform*> LayoutChildren() const;
  void ApplyLayout() override;
  // Padding plus the cells and spacing the children need (columns from the current
  // width when Flexible).
  Vector2 preferredSize() const override;

 private:
  struct Cells {
    int x = 1, y = 1;
  };
  Cells CellCounts(int children) const;
  int constraintCount_ = 2;
};

// Sizes its own rect to the preferred size of a layout element (a grid) on the same
// object, axis by axis; the usual content of a ScrollRect.
class ContentSizeFitter : public Behaviour, public ILayoutController {
 public:
  enum class FitMode { Unconstrained, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void ApplyLayout() override;
  int layoutPriority() const override { return 0; }
};

}  // namespace engine
