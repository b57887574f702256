/*
 * Places equal cells inside a padded rect, reports the size they need, and can fit a rect to such
 * a size. CellCounts derives the grid's limits from the constraint; ApplyLayout trims them to the
 * children present and writes each child's layout, while preferredSize works out the extent
 * without moving anything. The grid reads its own rect to align and, when Flexible, to wrap, so a
 * fitter on the same object has to run first.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <climits>
#include <cmath>
#include <stdexcept>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Rounds up for a non-negative a: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) {
  return b <= 0 ? 0 : (a + b - 1) / b;
}
// How many cells of `cell` plus `gap` fit in `space`; at least 1.
int Fit(float space, float cell, float gap) {
  if (cell + gap <= 0.0f) return INT_MAX;
  // The last cell has no gap after it, so one gap is added to the space, and 0.001 keeps rounding
  // error from losing a cell. Space 320, cell 100 and gap 10 give 330.001 / 110, so 3.
  return Mathf::Max(1, Mathf::FloorToInt((space + gap + 0.001f) / (cell + gap)));
}
}  // namespace

void GridLayoutGroup::set_constraintCount(int n) {
  if (n < 1)
    throw std::invalid_argument(
        Format("GridLayoutGroup::set_constraintCount: {0} is less than 1", n));
  constraintCount_ = n;
}

std::vector<RectTransform*> GridLayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* t : transform()->children()) {
    // Plain Transforms and inactive children take no cell; the ones after them move up.
    auto* rt = dynamic_cast<RectTransform*>(t);
    if (rt && rt->gameObject()->activeInHierarchy()) out.push_back(rt);
  }
  return out;
}

GridLayoutGroup::Cells GridLayoutGroup::CellCounts(int n) const {
  Cells c;
  const Vector2 size = RectTransform::Of(this) ? RectTransform::Of(this)->rect().size() : Vector2();
  switch (constraint) {
    case Constraint::FixedColumnCount:
      c.x = constraintCount_;
      c.y = Mathf::Max(1, CeilDiv(n, c.x));
      break;
    case Constraint::FixedRowCount:
      c.y = constraintCount_;
      c.x = Mathf::Max(1, CeilDiv(n, c.y));
      break;
    case Constraint::Flexible:
      // Here the counts come from the rect alone and may exceed the number of children, so callers
      // cut them down.
      c.x = Fit(size.x - padding.horizontal(), cellSize.x, spacing.x);
      c.y = Fit(size.y - padding.vertical(), cellSize.y, spacing.y);
      break;
  }
  return c;
}

void GridLayoutGroup::ApplyLayout() {
  RectTransform* self = RectTransform::Of(this);
  if (!self) return;
  const std::vector<RectTransform*> kids = LayoutChildren();
  const int n = static_cast<int>(kids.size());
  if (n == 0) return;
  const Cells cells = CellCounts(n);

  int perMainAxis, actualX, actualY;
  // perMainAxis is where a line wraps; the actual counts describe the block in use. If 4 columns
  // by 5 rows fit and 6 children fill rows first, the block is 4 by 2.
  if (startAxis == Axis::Horizontal) {
    perMainAxis = cells.x;
    actualX = Mathf::Clamp(cells.x, 1, n);
    actualY = Mathf::Clamp(cells.y, 1, CeilDiv(n, perMainAxis));
  } else {
    perMainAxis = cells.y;
    actualY = Mathf::Clamp(cells.y, 1, n);
    actualX = Mathf::Clamp(cells.x, 1, CeilDiv(n, perMainAxis));
  }
  const Vector2 required(actualX * cellSize.x + (actualX - 1) * spacing.x,
                         actualY * cellSize.y + (actualY - 1) * spacing.y);
  const Vector2 size = self->rect().size();
  // The block of cells sits inside the padding where childAlignment says.
  const float alignX = AnchorX(childAlignment);
  const float alignY = 1.0f - AnchorY(childAlignment);  // 0 top .. 1 bottom
  // Alignment shares out the spare room: width 500, no padding, 320 required and alignX 0.5 start
  // at 90. The spare room is negative when the cells need more than there is, and the block then
  // overflows the padded area.
  const float startX = padding.left + (size.x - required.x - padding.horizontal()) * alignX;
  const float startY = padding.top + (size.y - required.y - padding.vertical()) * alignY;
  const bool flipX = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  const bool flipY = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

  for (int i = 0; i < n; ++i) {
    int col = startAxis == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
    int row = startAxis == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
    // Mirrors within the block in use, so the block stays where the alignment put it and only the
    // order of the children turns round.
    if (flipX) col = actualX - 1 - col;
    if (flipY) row = actualY - 1 - row;
    const float left = startX + (cellSize.x + spacing.x) * static_cast<float>(col);
    const float top = startY + (cellSize.y + spacing.y) * static_cast<float>(row);
    RectTransform* child = kids[static_cast<std::size_t>(i)];
    RectLayout l = child->layout();
    // With both anchors on one point the parent's size drops out, so sizeDelta is the child's
    // whole size.
    l.anchorMin = l.anchorMax = Vector2(0.0f, 1.0f);
    l.sizeDelta = cellSize;
    // Positions refer to the pivot and y grows upward, hence the minus: left 110, width 100 and
    // pivot 0.5 give x 160.
    l.anchoredPosition =
        Vector2(left + cellSize.x * l.pivot.x, -top - cellSize.y * (1.0f - l.pivot.y));
    child->SetLayout(l);
  }
}

Vector2 GridLayoutGroup::preferredSize() const {
  const int n = static_cast<int>(LayoutChildren().size());
  int cols, rows;
  switch (constraint) {
    case Constraint::FixedColumnCount:
      cols = constraintCount_;
      rows = CeilDiv(n, cols);
      break;
    case Constraint::FixedRowCount:
      rows = constraintCount_;
      cols = CeilDiv(n, rows);
      break;
    case Constraint::Flexible:
    default:
      // The width sets the columns and the rows follow, so a narrower rect asks for more height: 7
      // children where 3 columns fit need 3 rows.
      cols = Mathf::Min(CellCounts(n).x, Mathf::Max(n, 1));
      rows = CeilDiv(n, cols);
      break;
  }
  auto span = [](int count, float cell, float gap) {
    // An empty grid has zero rows or columns; without this case the gap term would count as minus
    // one gap.
    return count <= 0 ? 0.0f : count * cell + (count - 1) * gap;
  };
  return Vector2(padding.horizontal() + span(cols, cellSize.x, spacing.x),
                 padding.vertical() + span(rows, cellSize.y, spacing.y));
}

// Uses the first element in component order that is not a disabled Behaviour. The size is read
// once, before either axis changes, so a Flexible grid's height belongs to the width it had on
// entry.
void ContentSizeFitter::ApplyLayout() {
  RectTransform* self = RectTransform::Of(this);
  if (!self) return;
  const ILayoutElement* element = nullptr;
  for (auto& c : gameObject()->components()) {
    auto* e = dynamic_cast<const ILayoutElement*>(c.get());
    auto* b = dynamic_cast<const Behaviour*>(c.get());
    if (e && (!b || b->isActiveAndEnabled())) {
      element = e;
      break;
    }
  }
  if (!element) return;
  const Vector2 size = element->preferredSize();
  if (horizontalFit == FitMode::PreferredSize)
    self->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
  if (verticalFit == FitMode::PreferredSize)
    self->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

}  // namespace engine
