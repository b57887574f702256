#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere; the transform's largest scale axis scales the radius.
class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  // Default 0.5. A negative radius is an error; it is taken as positive.
  void set_radius(float r);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
  bool RaycastShape(const Vector3& pos, const Quaternion& rot, const Vector3& scale, const Ray& ray,
                    float maxDistance, float& distance, Vector3& normal) const override;
  bool OverlapsSphere(const Vector3& pos, const Quaternion& rot, const Vector3& scale,
                      const Vector3& sphereCenter, float sphereRadius) const override;
  Vector3 BoundsExtents(const Quaternion& rot, const Vector3& scale) const override;

 private:
  float ScaledRadius(const Vector3& scale) const;
  float radius_ = 0.5f;
};

}  // namespace engine
