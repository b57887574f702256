/*
 * Models a sphere whose world radius comes from ScaledRadius, which the Bullet shape, the ray
 * test, the overlap test and the bounds all share.
 */
#include "engine/physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"

namespace engine {

namespace {
// Keeps the Bullet sphere from having no size when radius or scale is zero; the ray and overlap
// tests use the unclamped radius.
constexpr float kMinRadius = 1e-4f;
}

void SphereCollider::set_radius(float r) {
  if (r < 0) Debug::LogError("SphereCollider radius must not be negative.");
  radius_ = std::fabs(r);
  ShapeChanged();
}

float SphereCollider::ScaledRadius(const Vector3& scale) const {
  // Absolute values let a mirrored scale work: radius 0.5 with scale (1, -3, 2) gives 1.5.
  return radius_ * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& scale) const {
  return std::make_unique<btSphereShape>(std::max(ScaledRadius(scale), kMinRadius));
}

// Solves the ray-sphere quadratic with its leading term taken as 1, so ray.direction must be of
// unit length. From 5 units away, straight at a radius of 1: b = -5, c = 24, disc = 1 and t = 4.
// The outputs are written only on a hit.
bool SphereCollider::RaycastShape(const Vector3& pos, const Quaternion&, const Vector3& scale,
                                  const Ray& ray, float maxDistance, float& distance,
                                  Vector3& normal) const {
  const float r = ScaledRadius(scale);
  const Vector3 m = ray.origin - pos;
  const float c = m.sqrMagnitude() - r * r;
  if (c <= 0.0f) return false;  // starts inside
  const float b = Vector3::Dot(m, ray.direction);
  if (b > 0.0f) return false;  // outside and pointing away
  const float disc = b * b - c;
  if (disc < 0.0f) return false;
  const float t = -b - std::sqrt(disc);
  if (t > maxDistance) return false;
  distance = std::max(t, 0.0f);
  normal = (ray.GetPoint(distance) - pos).normalized();
  return true;
}

bool SphereCollider::OverlapsSphere(const Vector3& pos, const Quaternion&, const Vector3& scale,
                                    const Vector3& sphereCenter, float sphereRadius) const {
  const float reach = ScaledRadius(scale) + sphereRadius;
  return (sphereCenter - pos).sqrMagnitude() <= reach * reach;
}

Vector3 SphereCollider::BoundsExtents(const Quaternion&, const Vector3& scale) const {
  const float r = ScaledRadius(scale);
  return {r, r, r};
}

}  // namespace engine
