/*
 * Converts screen pixels into a widget's own space and back by shooting a ray along +z at the
 * widget's plane. The point tests are stacked: containment asks for the local point, which asks
 * for the world point, which first requires a screen-space canvas, so a refusal at the bottom
 * comes out as false at the top. No state is kept between calls.
 */
#include "engine/ui/RectTransformUtility.h"

#include <stdexcept>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::IsOnScreenSpaceCanvas(const RectTransform* rt) {
  if (!rt) return false;
  const Canvas* c = Canvas::RootCanvasOf(rt);
  return c && c->isScreenSpace();
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rt,
                                                              Vector2 screenPoint,
                                                              Vector3& worldPoint) {
  if (!IsOnScreenSpaceCanvas(rt)) return false;
  // A ray into the screen along +z, met with the rect's plane.
  const Vector3 origin(screenPoint.x, screenPoint.y, 0.0f);
  const Vector3 dir = Vector3::forward;
  const Vector3 normal = rt->rotation() * Vector3::forward;
  const float facing = Vector3::Dot(normal, dir);
  // Edge-on, the normal is at right angles to the ray and the division below would blow up.
  // worldPoint stays unwritten on this path.
  if (Mathf::Abs(facing) < 1e-6f) return false;
  // For an unrotated rect at z = 5, facing is 1 and t is 5, so the hit keeps the screen x and y
  // and takes z = 5.
  const float t = Vector3::Dot(normal, rt->position() - origin) / facing;
  worldPoint = origin + dir * t;
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rt,
                                                              Vector2 screenPoint,
                                                              Vector2& localPoint) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rt, screenPoint, world)) return false;
  localPoint = Vector2(rt->InverseTransformPoint(world));
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rt,
                                                        Vector2 screenPoint) {
  Vector2 local;
  return ScreenPointToLocalPointInRectangle(rt, screenPoint, local) && rt->rect().Contains(local);
}

Rect RectTransformUtility::WorldRectOf(const RectTransform* rt) {
  if (!rt) return Rect();
  auto corners = rt->GetWorldCorners();
  // Seeded from a real corner, since starting at zero would stretch the bounds to the origin.
  Vector2 lo(corners[0]), hi(corners[0]);
  for (const Vector3& c : corners) {
    lo = Vector2::Min(lo, Vector2(c));
    hi = Vector2::Max(hi, Vector2(c));
  }
  return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

Vector2 ScreenPointOf(const RectTransform* rt) {
  if (!rt) throw std::invalid_argument("ScreenPointOf: the widget is null");
  if (!RectTransformUtility::IsOnScreenSpaceCanvas(rt))
    throw std::invalid_argument(
        Format("ScreenPointOf: '{0}' is not on a screen-space canvas", rt->name()));
  return Vector2(rt->TransformPoint(Vector3(rt->rect().center())));
}

}  // namespace engine
