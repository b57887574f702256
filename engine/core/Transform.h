#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale in a hierarchy. World values are cached and
// recomputed lazily; a change marks the subtree dirty. A part of the subtree that is
// dirty already and that no journal watches is left alone: everything under a dirty
// transform is dirty, and the change stamps below are derived from the ancestors'.
class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  Vector3 localPosition() const { return localPosition_; }
  void set_localPosition(const Vector3& p);
  Quaternion localRotation() const { return localRotation_; }
  void set_localRotation(const Quaternion& q);
  Vector3 localScale() const { return localScale_; }
  void set_localScale(const Vector3& s);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void set_localEulerAngles(const Vector3& e) { set_localRotation(Quaternion::Euler(e)); }

  Vector3 position() const;
  void set_position(const Vector3& p);
  Quaternion rotation() const;
  void set_rotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void set_eulerAngles(const Vector3& e) { set_rotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const { return rotation() * Vector3::forward; }
  Vector3 right() const { return rotation() * Vector3::right; }
  Vector3 up() const { return rotation() * Vector3::up; }
  void set_forward(const Vector3& f) { set_rotation(Quaternion::LookRotation(f)); }

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  void Translate(const Vector3& delta, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
  void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float angle);
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
  void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up);

  Transform* parent() const { return parent_; }
  void set_parent(Transform* p) { SetParent(p, true); }
  // Keeps the world position, rotation and scale unless told otherwise.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* ancestor) const;
  // A child by name, or a path of names separated by '/'. Inactive children count.
  Transform* Find(std::string_view path) const;
  void DetachChildren();

  // Set on every change of the world transform; clear it yourself when read.
  bool hasChanged() const { return changeStamp() != unchangedAt_; }
  void set_hasChanged(bool changed) { unchangedAt_ = changed ? kNever : changeStamp(); }
  // Moves on at every change of this transform's world values: the newest stamp of
  // its own changes and its ancestors'.
  uint64_t changeStamp() const;

  // Change journals, for a subsystem that must learn which of many transforms changed
  // without looking at them all: a transform watched on journal j goes on that
  // journal's list at its first change (its own or an ancestor's) after the list was
  // last taken. Watches are counted; each journal has one reader.
  static constexpr int kJournals = 2;
  static constexpr int kPhysicsJournal = 0;
  void Watch(int journal);
  void Unwatch(int journal);
  // The transforms changed since the last call, each once, destroyed ones left out.
  static std::vector<Transform*> TakeChanged(int journal);

 protected:
  friend class GameObject;
  friend class World;
  virtual void OnTransformParentChanged() {}
  void MarkDirty();

 private:
  static constexpr uint64_t kNever = ~uint64_t{0};
  void Recompute() const;
  // This transform and what lies below it: world values stale, watchers told.
  void Invalidate();
  // Adds `delta` watches to the counts of every ancestor from `from` up.
  static void CountWatchesUp(Transform* from, int64_t delta);

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_ = Quaternion::identity;
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t ownStamp_ = 0;            // at this transform's own latest change or re-parenting
  mutable uint64_t cleanStamp_ = 0;  // the change stamp when the world values were computed
  uint64_t unchangedAt_ = kNever;    // the change stamp when hasChanged was cleared
  uint32_t watchedBelow_ = 0;        // watches on this transform and its descendants
  uint16_t watches_[kJournals] = {};
  int32_t journalIndex_[kJournals] = {-1, -1};  // place on the journal's list, if listed

  mutable bool dirty_ = true;
  mutable Vector3 worldPosition_{0, 0, 0};
  mutable Quaternion worldRotation_ = Quaternion::identity;
  mutable Vector3 worldScale_{1, 1, 1};
};

}  // namespace engine
