/*
 * Builds planes from three points, intersects rays with planes and prints rectangles and boxes.
 */
#include "engine/math/Geometry.h"

#include <ostream>

#include "engine/math/detail/FixedPrecision.h"

namespace engine {

// distance reads normal, so normal must stay declared first in Plane.
Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c)
    : normal(Vector3::Cross(b - a, c - a).normalized()), distance(-Vector3::Dot(normal, a)) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
  float along = Vector3::Dot(ray.direction, normal);
  float toPlane = -GetDistanceToPoint(ray.origin);
  if (Mathf::Approximately(along, 0.0f)) {
    enter = 0.0f;
    return false;
  }
  // From 5 units above, heading straight down, toPlane is -5 and along is -1, so enter is 5.
  enter = toPlane / along;
  return enter > 0.0f;
}

std::ostream& operator<<(std::ostream& os, const Rect& r) {
  detail::FixedPrecision fixed(os, 2);
  return os << "(x:" << r.x << ", y:" << r.y << ", width:" << r.width << ", height:" << r.height
            << ')';
}

std::ostream& operator<<(std::ostream& os, const Bounds& b) {
  return os << "Center: " << b.center << ", Extents: " << b.extents;
}

}  // namespace engine
