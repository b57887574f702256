#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// An oriented box, `size` edge lengths in the transform's local space.
class BoxCollider : public Collider {
 public:
  Vector3 size() const { return size_; }
  // Default (1, 1, 1). Negative lengths are an error; they are taken as positive.
  void set_size(const Vector3& s);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
  bool RaycastShape(const Vector3& pos, const Quaternion& rot, const Vector3& scale, const Ray& ray,
                    float maxDistance, float& distance, Vector3& normal) const override;
  bool OverlapsSphere(const Vector3& pos, const Quaternion& rot, const Vector3& scale,
                      const Vector3& sphereCenter, float sphereRadius) const override;
  Vector3 BoundsExtents(const Quaternion& rot, const Vector3& scale) const override;

 private:
  Vector3 HalfExtents(const Vector3& scale) const;
  Vector3 size_{1, 1, 1};
};

}  // namespace engine
