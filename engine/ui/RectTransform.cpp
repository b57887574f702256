/*
 * Keeps anchors, pivot, size and anchored position in step with the local position held by the
 * base Transform. The setters end in SetLayout, which stores the values and calls Apply to
 * reposition this transform and the RectTransforms below it. The local position can also be
 * changed directly, so SyncFromTransform compares it with applied_, the last position accounted
 * for, and derives the anchored position again when they differ. That sync has to come before
 * layout fields change, or the move would be measured from the wrong reference point.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ComponentKind.h"

namespace engine {

namespace {
// Compares exactly, so even a tiny change counts as a move.
bool Same(const Vector3& a, const Vector3& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool Same(const Vector2& a, const Vector2& b) {
  return a.x == b.x && a.y == b.y;
}
}  // namespace

RectTransform* RectTransform::Of(const GameObject* go) {
  if (!go) return nullptr;
  Transform* t = go->transform();
  return detail::KindOf(t) & detail::kRectTransformKind ? static_cast<RectTransform*>(t) : nullptr;
}
RectTransform* RectTransform::Of(const Component* c) {
  return c ? Of(c->gameObject()) : nullptr;
}

// rect() calls back into this, so a lookup climbs the chain until a parent is not a RectTransform.
Rect RectTransform::ParentRect() const {
  if (const RectTransform* p = Of(parent())) return p->rect();
  return Rect();
}

Vector2 RectTransform::ReferencePoint() const {
  Rect pr = ParentRect();
  // The pivot picks the point between the anchors: a parent spanning -100 to 100 with anchors 0
  // and 1 and pivot 0.5 gives 0.
  Vector2 a(Mathf::LerpUnclamped(anchorMin_.x, anchorMax_.x, pivot_.x),
            Mathf::LerpUnclamped(anchorMin_.y, anchorMax_.y, pivot_.y));
  return pr.min() + Vector2::Scale(pr.size(), a);
}

// Const getters call this, so a read may update the cached fields. A local x of 30 with the
// reference at 10 gives an anchored x of 20.
void RectTransform::SyncFromTransform() const {
  Vector3 lp = localPosition();
  if (!derive_ && Same(lp, applied_)) return;
  Vector2 ref = ReferencePoint();
  anchoredPosition_ = Vector2(lp.x - ref.x, lp.y - ref.y);
  applied_ = lp;
  derive_ = false;
}

void RectTransform::Apply() {
  // A child moved directly since its last sync keeps its local position here, as its anchored
  // position is derived from the parent's new rect; an unmoved child keeps its anchored position
  // and shifts instead.
  SyncFromTransform();
  Vector2 ref = ReferencePoint();
  Vector3 lp(ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, localPosition().z);
  if (!Same(lp, localPosition())) Transform::set_localPosition(lp);
  applied_ = lp;
  for (Transform* child : children())
    if (RectTransform* rt = Of(child)) rt->Apply();
}

void RectTransform::OnTransformParentChanged() {
  // The local position stays as SetParent left it; the anchored position follows.
  derive_ = true;
  // Needs derive_ set first: the local position may still equal applied_ although the new parent
  // has changed the reference point.
  Apply();
}

void RectTransform::set_anchorMin(Vector2 v) {
  RectLayout l = layout();
  l.anchorMin = v;
  SetLayout(l);
}
void RectTransform::set_anchorMax(Vector2 v) {
  RectLayout l = layout();
  l.anchorMax = v;
  SetLayout(l);
}
void RectTransform::set_pivot(Vector2 v) {
  RectLayout l = layout();
  l.pivot = v;
  SetLayout(l);
}
void RectTransform::set_sizeDelta(Vector2 v) {
  RectLayout l = layout();
  l.sizeDelta = v;
  SetLayout(l);
}

Vector2 RectTransform::anchoredPosition() const {
  SyncFromTransform();
  return anchoredPosition_;
}
void RectTransform::set_anchoredPosition(Vector2 v) {
  RectLayout l = layout();
  l.anchoredPosition = v;
  SetLayout(l);
}
Vector3 RectTransform::anchoredPosition3D() const {
  Vector2 a = anchoredPosition();
  return {a.x, a.y, localPosition().z};
}
void RectTransform::set_anchoredPosition3D(const Vector3& v) {
  // Picks up a pending x or y move before applied_ is overwritten below, which would hide it.
  SyncFromTransform();
  Vector3 lp = localPosition();
  if (lp.z != v.z) {
    lp.z = v.z;
    Transform::set_localPosition(lp);
    applied_ = lp;
  }
  set_anchoredPosition(Vector2(v.x, v.y));
}

Vector2 RectTransform::offsetMin() const {
  return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}
void RectTransform::set_offsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  RectLayout l = layout();
  l.sizeDelta -= offset;
  // Holds the upper right corner still: moving the left edge by 10 with pivot 0.5 takes 10 off the
  // width and shifts the anchored x by 5.
  l.anchoredPosition += Vector2::Scale(offset, Vector2::one - pivot_);
  SetLayout(l);
}
Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one - pivot_);
}
void RectTransform::set_offsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  RectLayout l = layout();
  l.sizeDelta += offset;
  l.anchoredPosition += Vector2::Scale(offset, pivot_);
  SetLayout(l);
}

Rect RectTransform::rect() const {
  Rect pr = ParentRect();
  // Anchors spanning half of a 400 wide parent with sizeDelta -20 give 180; pivot 0.5 then puts
  // the left edge at -90.
  Vector2 size = Vector2::Scale(anchorMax_ - anchorMin_, pr.size()) + sizeDelta_;
  return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0),
          Vector3(r.xMax(), r.yMax(), 0), Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  std::array<Vector3, 4> c = GetLocalCorners();
  for (Vector3& p : c) p = TransformPoint(p);
  return c;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = axis == Axis::Horizontal ? 0 : 1;
  Vector2 sd = sizeDelta_;
  // Solves the size formula in rect() for sizeDelta: 300 wanted in a 400 wide parent with anchors
  // 0 and 1 gives -100.
  sd[i] = size - ParentRect().size()[i] * (anchorMax_[i] - anchorMin_[i]);
  set_sizeDelta(sd);
}

RectLayout RectTransform::layout() const {
  return {anchorMin_, anchorMax_, pivot_, anchoredPosition(), sizeDelta_};
}

void RectTransform::SetLayout(const RectLayout& l) {
  SyncFromTransform();
  // Equal values stop here, which spares repeated layout passes the walk through the children.
  if (Same(l.anchorMin, anchorMin_) && Same(l.anchorMax, anchorMax_) && Same(l.pivot, pivot_) &&
      Same(l.anchoredPosition, anchoredPosition_) && Same(l.sizeDelta, sizeDelta_))
    return;
  anchorMin_ = l.anchorMin;
  anchorMax_ = l.anchorMax;
  pivot_ = l.pivot;
  anchoredPosition_ = l.anchoredPosition;
  sizeDelta_ = l.sizeDelta;
  Apply();
}

}  // namespace engine
