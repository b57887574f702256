/*
 * Looks up a drawable's rect, root canvas and default hit test afresh on each call, so no pointer
 * kept here can go stale when the object moves to another parent.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
  return RectTransform::Of(this);
}

Canvas* Graphic::canvas() const {
  return Canvas::RootCanvasOf(transform());
}

bool Graphic::Raycast(Vector2 screenPoint) const {
  return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint);
}

void Graphic::Awake() {
  // Logging is the only consequence: the component stays, and rectTransform() keeps returning
  // null.
  if (!rectTransform())
    Debug::LogError(
        Format("'{0}' has a graphic but no RectTransform; create it with "
               "GameObject::CreateWith<RectTransform>",
               name()));
}

}  // namespace engine
