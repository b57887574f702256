#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

// Scrolls `content` inside `viewport` by dragging. Put a RectMask2D on the viewport to
// clip the content, and a raycast-target graphic on it (or on the content) so drags
// that start between items land on the scroll rect; drags that start on buttons in
// the content bubble up to it too, and cancel the button's click.
//
// Normalised positions come from the content's rect against the viewport's: 0 is the
// left / bottom end, 1 the right / top end. Content smaller than the viewport counts
// as the viewport's size, grown from the content's pivot.
class ScrollRect : public Behaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // null: the scroll rect's own rect
  bool horizontal = true;
  bool vertical = true;
  // Clamped keeps the viewport inside the content (checked every LateUpdate too, so
  // shrinking content snaps back).
  MovementType movementType = MovementType::Clamped;
  UIEvent<Vector2> onValueChanged;  // the normalised position after each move

  Vector2 normalizedPosition() const;
  void set_normalizedPosition(Vector2 v);
  float horizontalNormalizedPosition() const;
  void set_horizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const;
  void set_verticalNormalizedPosition(float v);
  bool isDragging() const { return dragging_; }

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override { dragging_ = false; }

 private:
  struct Box {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
  };
  RectTransform* ViewRect() const;
  Box ViewBounds() const;
  Box ContentBounds() const;
  Vector2 CalculateOffset(Vector2 viewDelta) const;
  Vector2 ViewToContentParent(Vector2 v) const;
  Vector2 ContentParentToView(Vector2 v) const;
  void MoveContent(Vector2 viewDelta, bool restrictAxes);
  float NormalizedAxis(int axis) const;
  void SetNormalizedAxis(int axis, float value);

  bool dragging_ = false;
  Vector2 pointerStartLocal_;
  Vector2 contentStartPosition_;
};

}  // namespace engine
