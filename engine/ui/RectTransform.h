#pragma once

#include <array>

#include "engine/core/Transform.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vector2.h"

namespace engine {

class GameObject;

// All of a RectTransform's layout inputs at once (see RectTransform::SetLayout).
struct RectLayout {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0.0f, 0.0f};
  Vector2 sizeDelta{100.0f, 100.0f};
};

// The transform of a widget: a rectangle laid out against its parent's rectangle.
// With the parent rect P (its own space), anchors a0..a1 and pivot p:
//   size              = (a1 - a0) * P.size + sizeDelta
//   localPosition.xy  = P.min + P.size * lerp(a0, a1, p) + anchoredPosition
//   rect()            = (-p * size, size), in this transform's own space
// A parent that is not a RectTransform counts as an empty rect at its origin.
//
// localPosition and anchoredPosition always agree: the layout setters move
// localPosition (and re-lay out every RectTransform below, whose rects depend on
// this one), and a move through the Transform API (set_position, SetParent, ...) is
// taken as a new anchoredPosition at the next read. A new object keeps its
// localPosition: its anchoredPosition is derived from it until set.
class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal, Vertical };

  Vector2 anchorMin() const { return anchorMin_; }
  void set_anchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchorMax_; }
  void set_anchorMax(Vector2 v);
  Vector2 pivot() const { return pivot_; }
  void set_pivot(Vector2 v);
  Vector2 anchoredPosition() const;
  void set_anchoredPosition(Vector2 v);
  Vector3 anchoredPosition3D() const;
  void set_anchoredPosition3D(const Vector3& v);
  Vector2 sizeDelta() const { return sizeDelta_; }  // = (100, 100)
  void set_sizeDelta(Vector2 v);

  // The lower-left and upper-right corners relative to the anchors.
  Vector2 offsetMin() const;
  void set_offsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void set_offsetMax(Vector2 v);

  Rect rect() const;
  // Bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;

  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Sets everything at once with one re-layout; does nothing when nothing differs.
  void SetLayout(const RectLayout& layout);
  RectLayout layout() const;

  // The RectTransform of an object or component's object; null for a plain Transform.
  static RectTransform* Of(const GameObject* go);
  static RectTransform* Of(const Component* c);

 protected:
  void OnTransformParentChanged() override;

 private:
  Rect ParentRect() const;
  Vector2 ReferencePoint() const;
  void SyncFromTransform() const;
  void Apply();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  mutable Vector2 anchoredPosition_{0.0f, 0.0f};
  mutable Vector3 applied_{0.0f, 0.0f, 0.0f};  // the localPosition last written or seen
  mutable bool derive_ = true;                 // anchoredPosition still comes from it
};

}  // namespace engine
