/*
 * Implements a box for both Bullet and the engine's own geometric queries. The queries work in the
 * box's frame: they undo the rotation and position, after which the box is just the range -h to h
 * on each axis, and results are rotated back where needed. HalfExtents supplies h to all of them.
 */
#include "engine/physics/BoxCollider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/physics/BulletMath.h"

namespace engine {

namespace {
// Bullet cannot work with flat boxes.
constexpr float kMinHalfExtent = 1e-4f;

Vector3 Abs(const Vector3& v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
}  // namespace

void BoxCollider::set_size(const Vector3& s) {
  if (s.x < 0 || s.y < 0 || s.z < 0) Debug::LogError("BoxCollider size must not be negative.");
  size_ = Abs(s);
  ShapeChanged();
}

// Abs drops the sign of a mirrored scale: size (2, 1, 1) at scale (-3, 1, 1) gives (3, 0.5, 0.5).
Vector3 BoxCollider::HalfExtents(const Vector3& scale) const {
  return Abs(Vector3::Scale(size_, scale)) * 0.5f;
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale) const {
  // The minimum applies only to the Bullet shape; the queries below use the true, possibly flat,
  // extents.
  const Vector3 h = HalfExtents(scale);
  return std::make_unique<btBoxShape>(btVector3(
      std::max(h.x, kMinHalfExtent), std::max(h.y, kMinHalfExtent), std::max(h.z, kMinHalfExtent)));
}

bool BoxCollider::RaycastShape(const Vector3& pos, const Quaternion& rot, const Vector3& scale,
                               const Ray& ray, float maxDistance, float& distance,
                               Vector3& normal) const {
  const Vector3 h = HalfExtents(scale);
  const Quaternion inv = Quaternion::Inverse(rot);
  const Vector3 o = inv * (ray.origin - pos);
  const Vector3 d = inv * ray.direction;
  // An origin inside the box or on its surface counts as no hit.
  if (std::fabs(o.x) <= h.x && std::fabs(o.y) <= h.y && std::fabs(o.z) <= h.z) return false;
  // Slabs: the ray is inside all three between the latest entry and earliest exit.
  float enter = -Mathf::Infinity, leave = Mathf::Infinity;
  int axis = -1;
  float axisSign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    // Nearly parallel to this pair of faces: dividing would blow up, so the ray either misses
    // outright or the axis sets no limit.
    if (std::fabs(d[i]) < 1e-12f) {
      if (std::fabs(o[i]) > h[i]) return false;
      continue;
    }
    // With h = 1, o = -5 and d = 1 this gives t0 = 4 and t1 = 6: entry at 4 through the -h face,
    // normal -1 on this axis.
    float t0 = (-h[i] - o[i]) / d[i];
    float t1 = (h[i] - o[i]) / d[i];
    float sign = -1.0f;  // entering through the -h face
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1.0f;
    }
    if (t0 > enter) {
      enter = t0;
      axis = i;
      axisSign = sign;
    }
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  // A negative entry means the box lies behind the origin. The axis stays -1 if the direction is
  // practically zero.
  if (axis < 0 || enter < 0.0f || enter > maxDistance) return false;
  Vector3 local;
  local[axis] = axisSign;
  distance = enter;
  normal = rot * local;
  return true;
}

bool BoxCollider::OverlapsSphere(const Vector3& pos, const Quaternion& rot, const Vector3& scale,
                                 const Vector3& sphereCenter, float sphereRadius) const {
  const Vector3 h = HalfExtents(scale);
  const Vector3 c = Quaternion::Inverse(rot) * (sphereCenter - pos);
  // Clamping yields the box point nearest the centre, or the centre itself when inside. Touching
  // counts as overlap.
  const Vector3 closest = Vector3::Min(Vector3::Max(c, -h), h);
  return (c - closest).sqrMagnitude() <= sphereRadius * sphereRadius;
}

Vector3 BoxCollider::BoundsExtents(const Quaternion& rot, const Vector3& scale) const {
  const Vector3 h = HalfExtents(scale);
  // Sums how far each rotated half edge reaches along the world axes. A half extent of 1 turned 45
  // degrees about z reaches about 1.414 in x.
  return Abs(rot * Vector3(h.x, 0, 0)) + Abs(rot * Vector3(0, h.y, 0)) +
         Abs(rot * Vector3(0, 0, h.z));
}

}  // namespace engine
