/*
 * Turns drags and normalised positions into changes of the content's anchoredPosition. Bounds and
 * limits are worked out in the view's local space, while the move itself is applied in the content
 * parent's space, so the two conversion helpers sit between them. A drag records its starting
 * point, then each drag event and each clamped LateUpdate passes through MoveContent, which limits
 * the step and fires onValueChanged. The normalised setters write the position directly.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

RectTransform* ScrollRect::ViewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return RectTransform::Of(this);
}

ScrollRect::Box ScrollRect::ViewBounds() const {
  Rect r = ViewRect()->rect();
  return {r.min(), r.max()};
}

ScrollRect::Box ScrollRect::ContentBounds() const {
  RectTransform* view = ViewRect();
  RectTransform* c = content.get();
  auto corners = c->GetWorldCorners();
  // Going through world space makes the content's scale and rotation relative to the view count in
  // the box.
  Vector2 lo(view->InverseTransformPoint(corners[0])), hi = lo;
  for (const Vector3& w : corners) {
    Vector2 p(view->InverseTransformPoint(w));
    lo = Vector2::Min(lo, p);
    hi = Vector2::Max(hi, p);
  }
  // Content smaller than the view grows to the view's size about its pivot, so a
  // short list pinned at the top (pivot y = 1) stays pinned there.
  const Box v = ViewBounds();
  const Vector2 pivot = c->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    // With a view 300 high, content 100 high and pivot y = 1, excess is 200: the bottom drops by
    // 200 and the top stays put.
    float excess = v.size()[axis] - (hi[axis] - lo[axis]);
    if (excess <= 0) continue;
    lo[axis] -= excess * pivot[axis];
    hi[axis] += excess * (1.0f - pivot[axis]);
  }
  return {lo, hi};
}

// Returns the correction to add to d so that the moved content still covers the view; an axis that
// is switched off gets none.
Vector2 ScrollRect::CalculateOffset(Vector2 d) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  const Box v = ViewBounds();
  const Box c = ContentBounds();
  const Vector2 lo = c.min + d, hi = c.max + d;
  if (horizontal) {
    // A negative minOff is a gap at the left: with the view starting at 0 and the content at 20,
    // it is -20, which pulls the content back. ContentBounds is never smaller than the view, so
    // both edges cannot show a real gap at once.
    float minOff = v.min.x - lo.x, maxOff = v.max.x - hi.x;
    if (minOff < -0.001f)
      offset.x = minOff;
    else if (maxOff > 0.001f)
      offset.x = maxOff;
  }
  if (vertical) {
    float minOff = v.min.y - lo.y, maxOff = v.max.y - hi.y;
    if (maxOff > 0.001f)
      offset.y = maxOff;
    else if (minOff < -0.001f)
      offset.y = minOff;
  }
  return offset;
}

Vector2 ScrollRect::ViewToContentParent(Vector2 v) const {
  Vector3 world = ViewRect()->TransformVector(Vector3(v));
  Transform* p = content->parent();
  return Vector2(p ? p->InverseTransformVector(world) : world);
}

Vector2 ScrollRect::ContentParentToView(Vector2 v) const {
  Transform* p = content->parent();
  Vector3 world = p ? p->TransformVector(Vector3(v)) : Vector3(v);
  return Vector2(ViewRect()->InverseTransformVector(world));
}

void ScrollRect::MoveContent(Vector2 viewDelta, bool restrictAxes) {
  if (restrictAxes) {
    if (!horizontal) viewDelta.x = 0;
    if (!vertical) viewDelta.y = 0;
  }
  viewDelta += CalculateOffset(viewDelta);
  // At rest the correction is zero, so the LateUpdate check neither moves the content nor fires
  // the event.
  if (viewDelta.sqrMagnitude() == 0.0f) return;
  content->set_anchoredPosition(content->anchoredPosition() + ViewToContentParent(viewDelta));
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left || !content || !isActiveAndEnabled()) return;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), e.position,
                                                                pointerStartLocal_))
    return;
  contentStartPosition_ = content->anchoredPosition();
  // Set only after the press point resolved, because OnDrag measures from both stored start
  // values.
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != PointerButton::Left || !content || !isActiveAndEnabled()) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), e.position, local))
    return;
  // From where the content started, so rounding never accumulates over a long drag.
  Vector2 target = contentStartPosition_ + ViewToContentParent(local - pointerStartLocal_);
  // The target is absolute but MoveContent takes a step: if the pointer has moved 30 in total and
  // the content 20 so far, the step is 10.
  MoveContent(ContentParentToView(target - content->anchoredPosition()), true);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  dragging_ = false;
}

void ScrollRect::LateUpdate() {
  if (!content || dragging_ || movementType != MovementType::Clamped) return;
  MoveContent(Vector2::zero, false);
}

float ScrollRect::NormalizedAxis(int axis) const {
  if (!content) return 0.0f;
  const Box v = ViewBounds();
  const Box c = ContentBounds();
  const float hidden = c.size()[axis] - v.size()[axis];
  // With nothing hidden there is no range to divide by, so the answer is one end or the other.
  if (hidden <= 0.001f) return v.min[axis] > c.min[axis] + 0.001f ? 1.0f : 0.0f;
  // A view of 0..300 over content of -200..300 hides 200, giving 200 / 200 = 1, the top end.
  return (v.min[axis] - c.min[axis]) / hidden;
}

void ScrollRect::SetNormalizedAxis(int axis, float value) {
  if (!content) return;
  const Box v = ViewBounds();
  const Box c = ContentBounds();
  const float hidden = c.size()[axis] - v.size()[axis];
  // The inverse of NormalizedAxis: in that same example, value 0.5 wants the content's low edge at
  // -100, so the offset is +100. The value is not limited to 0..1 here; in Clamped mode LateUpdate
  // pulls back an overshoot on an enabled axis.
  const float offset = (v.min[axis] - value * hidden) - c.min[axis];
  if (Mathf::Abs(offset) <= 0.01f) return;
  Vector2 d;
  d[axis] = offset;
  content->set_anchoredPosition(content->anchoredPosition() + ViewToContentParent(d));
  onValueChanged.Invoke(normalizedPosition());
}

Vector2 ScrollRect::normalizedPosition() const {
  return {NormalizedAxis(0), NormalizedAxis(1)};
}
void ScrollRect::set_normalizedPosition(Vector2 v) {
  // Each axis moves and notifies by itself, so a change of both fires onValueChanged twice, the
  // first time with the old y.
  SetNormalizedAxis(0, v.x);
  SetNormalizedAxis(1, v.y);
}
float ScrollRect::horizontalNormalizedPosition() const {
  return NormalizedAxis(0);
}
void ScrollRect::set_horizontalNormalizedPosition(float v) {
  SetNormalizedAxis(0, v);
}
float ScrollRect::verticalNormalizedPosition() const {
  return NormalizedAxis(1);
}
void ScrollRect::set_verticalNormalizedPosition(float v) {
  SetNormalizedAxis(1, v);
}

}  // namespace engine
