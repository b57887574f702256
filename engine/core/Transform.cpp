/*
 * Keeps local position, rotation and scale as the source and derives world values from them on
 * demand. A change ends in MarkDirty, which takes a new stamp and walks down the subtree marking
 * it stale; a world read calls Recompute, which climbs to the nearest clean ancestor and fills the
 * caches on the way back. The downward walk also puts watched transforms on per-journal lists,
 * which TakeChanged empties. SetParent keeps child lists, scene roots and watch counts in step
 * with the links.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// A zero scale has no inverse, so that axis becomes 0 instead of infinity or NaN.
float SafeDiv(float a, float b) {
  return b == 0.0f ? 0.0f : a / b;
}
Vector3 DivideScale(const Vector3& v, const Vector3& s) {
  return {SafeDiv(v.x, s.x), SafeDiv(v.y, s.y), SafeDiv(v.z, s.z)};
}
}  // namespace

namespace {
std::vector<Transform*>& Journal(int j) {
  static std::vector<Transform*> lists[Transform::kJournals];
  return lists[j];
}
}  // namespace

// The slot is blanked, not erased: erasing would shift the places other transforms hold in
// journalIndex_.
Transform::~Transform() {
  for (int j = 0; j < kJournals; ++j)
    if (journalIndex_[j] >= 0) Journal(j)[static_cast<std::size_t>(journalIndex_[j])] = nullptr;
}

void Transform::Watch(int journal) {
  ++watches_[journal];
  CountWatchesUp(this, 1);
}

void Transform::Unwatch(int journal) {
  // An unmatched call is ignored, which keeps the unsigned counts from wrapping below zero.
  if (watches_[journal] == 0) return;
  --watches_[journal];
  CountWatchesUp(this, -1);
}

void Transform::CountWatchesUp(Transform* from, int64_t delta) {
  for (Transform* t = from; t; t = t->parent_)
    t->watchedBelow_ = static_cast<uint32_t>(static_cast<int64_t>(t->watchedBelow_) + delta);
}

std::vector<Transform*> Transform::TakeChanged(int journal) {
  std::vector<Transform*> out;
  // The swap leaves an empty journal, so changes made while the caller works through the result go
  // on a new list. Resetting the indexes to -1 is what lets these transforms be listed again.
  out.swap(Journal(journal));
  std::erase(out, nullptr);
  for (Transform* t : out) t->journalIndex_[journal] = -1;
  return out;
}

namespace {
// One counter serves all transforms, so a larger stamp is always the later change; 0 means no
// change yet.
uint64_t NextStamp() {
  static uint64_t last = 0;
  return ++last;
}
}  // namespace

uint64_t Transform::changeStamp() const {
  // A clean transform's stamp was taken with its world values, and nothing above it has
  // changed since (that would have made it dirty); a dirty one's is the newest of its
  // own and those up to the first clean ancestor.
  uint64_t s = 0;
  // With own stamp 5 here, 9 on a dirty parent and a clean root stamped 3, the result is 9.
  for (const Transform* t = this; t; t = t->parent_) {
    if (!t->dirty_) return std::max(s, t->cleanStamp_);
    s = std::max(s, t->ownStamp_);
  }
  return s;
}

void Transform::MarkDirty() {
  // The newest stamp of all: every descendant's derived stamp moves on with it.
  ownStamp_ = NextStamp();
  Invalidate();
}

void Transform::Invalidate() {
  dirty_ = true;
  for (int j = 0; j < kJournals; ++j) {
    // A transform already listed keeps its one slot until TakeChanged, however often it changes.
    if (watches_[j] == 0 || journalIndex_[j] >= 0) continue;
    std::vector<Transform*>& list = Journal(j);
    journalIndex_[j] = static_cast<int32_t>(list.size());
    list.push_back(this);
  }
  // Below a dirty transform everything is dirty already; only watched transforms there
  // still have to be told.
  for (Transform* c : children_)
    if (!c->dirty_ || c->watchedBelow_ > 0) c->Invalidate();
}

void Transform::Recompute() const {
  if (!dirty_) return;
  if (parent_) {
    parent_->Recompute();
    // Scale combines per axis, and the parent's scale and rotation both act on the local position:
    // an unrotated parent at x = 10 with scale 2 puts a local x of 3 at 16.
    const Vector3 ps = parent_->worldScale_;
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    worldScale_ = Vector3(ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z);
    worldPosition_ =
        parent_->worldPosition_ + parent_->worldRotation_ * Vector3(ps.x * localPosition_.x,
                                                                    ps.y * localPosition_.y,
                                                                    ps.z * localPosition_.z);
  } else {
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
    worldPosition_ = localPosition_;
  }
  // The parent is clean by now, so its cleanStamp_ already covers everything above it.
  cleanStamp_ = parent_ ? std::max(ownStamp_, parent_->cleanStamp_) : ownStamp_;
  dirty_ = false;
}

void Transform::set_localPosition(const Vector3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::set_localRotation(const Quaternion& q) {
  // Normalizing keeps repeated products from drifting away from unit length.
  localRotation_ = Quaternion::Normalize(q);
  MarkDirty();
}
void Transform::set_localScale(const Vector3& s) {
  localScale_ = s;
  MarkDirty();
}

Vector3 Transform::position() const {
  Recompute();
  return worldPosition_;
}
Quaternion Transform::rotation() const {
  Recompute();
  return worldRotation_;
}
Vector3 Transform::lossyScale() const {
  Recompute();
  return worldScale_;
}

void Transform::set_position(const Vector3& p) {
  set_localPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::set_rotation(const Quaternion& q) {
  set_localRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

// Both fields are written before a single MarkDirty, so the subtree is walked and stamped once.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  localRotation_ =
      Quaternion::Normalize(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
  MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
  localPosition_ = p;
  localRotation_ = Quaternion::Normalize(q);
  MarkDirty();
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Recompute();
  return Matrix4x4::TRS(worldPosition_, worldRotation_, worldScale_);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  Recompute();
  return worldPosition_ +
         worldRotation_ * Vector3(p.x * worldScale_.x, p.y * worldScale_.y, p.z * worldScale_.z);
}

// Undoes TransformPoint in reverse order: offset, then rotation, then scale. On an axis with zero
// world scale the result is 0.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  Recompute();
  Vector3 local = Quaternion::Inverse(worldRotation_) * (p - worldPosition_);
  return DivideScale(local, worldScale_);
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return Quaternion::Inverse(rotation()) * d;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
  Recompute();
  return worldRotation_ * Vector3(v.x * worldScale_.x, v.y * worldScale_.y, v.z * worldScale_.z);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  Recompute();
  return DivideScale(Quaternion::Inverse(worldRotation_) * v, worldScale_);
}

// A Self delta is turned into world space but not scaled, so its length is in world units.
void Transform::Translate(const Vector3& delta, Space relativeTo) {
  if (relativeTo == Space::World)
    set_position(position() + delta);
  else
    set_position(position() + TransformDirection(delta));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
  Quaternion q = Quaternion::Euler(eulers);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  if (relativeTo == Space::Self)
    set_localRotation(localRotation_ * q);
  else
    set_rotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
  Quaternion q = Quaternion::AngleAxis(angle, axis);
  if (relativeTo == Space::Self)
    set_localRotation(localRotation_ * q);
  else
    set_rotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
  Quaternion q = Quaternion::AngleAxis(angle, axis);
  // The offset from the point is turned, then the rotation by the same amount: a half turn about y
  // through the origin takes (3, 0, 0) to (-3, 0, 0).
  Vector3 pos = point + q * (position() - point);
  SetPositionAndRotation(pos, q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  Vector3 dir = worldPosition - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (dir.sqrMagnitude() < 1e-12f) return;
  set_rotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
  if (target) LookAt(target->position(), worldUp);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // A cycle would make every upward walk, such as root() or changeStamp(), run forever.
  if (newParent && (newParent == this || newParent->IsChildOf(this))) {
    Debug::LogError("SetParent would make a transform its own ancestor; the call is ignored.");
    return;
  }
  Vector3 wp, ws;
  Quaternion wr;
  // World values must be read before the links change; afterwards they would be derived through
  // the new parent.
  if (worldPositionStays) {
    wp = position();
    wr = rotation();
    ws = lossyScale();
  }
  GameObject* go = gameObject();
  // Taken before unlinking, because a parented object holds no scene_ of its own and this is the
  // scene it joins if it becomes a root.
  Scene* scene = go->scene();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The whole subtree leaves the old ancestors, so its watches come off their totals and are
    // added above the new place below.
    CountWatchesUp(parent_, -static_cast<int64_t>(watchedBelow_));
  } else if (go->scene_) {
    go->scene_->RemoveRoot(go);
  }
  parent_ = newParent;
  if (parent_) {
    parent_->children_.push_back(this);
    CountWatchesUp(parent_, watchedBelow_);
    go->scene_ = nullptr;
  } else if (scene) {
    scene->AddRoot(go);
  }
  // The fields are set directly, since the MarkDirty below covers them all.
  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = parent_->InverseTransformPoint(wp);
      localRotation_ = Quaternion::Normalize(Quaternion::Inverse(parent_->rotation()) * wr);
      localScale_ = DivideScale(ws, parent_->lossyScale());
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  // Needed even when the local values are unchanged: the ancestors differ, so cached world values
  // are stale, and nothing under a dirty parent may stay clean.
  MarkDirty();
  go->RefreshActiveInHierarchy();
  OnTransformParentChanged();
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Debug::LogError("Transform child out of bounds");
    return nullptr;
  }
  return children_[static_cast<std::size_t>(index)];
}

// A root is looked up in its scene's root list, a child in its parent's list; 0 is also the answer
// when it is in neither.
int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>* list = nullptr;
  if (parent_) {
    list = &parent_->children_;
  } else if (Scene* s = gameObject()->scene()) {
    const auto& roots = s->GetRootGameObjects();
    for (std::size_t i = 0; i < roots.size(); ++i)
      if (roots[i] == gameObject()) return static_cast<int>(i);
    return 0;
  }
  if (!list) return 0;
  for (std::size_t i = 0; i < list->size(); ++i)
    if ((*list)[i] == this) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // The clamp comes after the removal: with three siblings two remain, so index 3 becomes 2, the
  // last place. SetAsLastSibling relies on this.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->childCount());
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

// Walks one name per step: "arm/hand" looks for "arm" here, then "hand" below it. The first child
// with a matching name is taken with no backtracking, so a second "arm" is not searched. An empty
// path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->children_) {
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(current);
}

void Transform::DetachChildren() {
  // A copy, because each SetParent removes the child from children_.
  std::vector<Transform*> kids = children_;
  for (Transform* c : kids) c->SetParent(nullptr, true);
}

}  // namespace engine
