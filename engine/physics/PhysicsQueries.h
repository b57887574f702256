#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/physics/RaycastHit.h"

class btCollisionObject;

namespace engine {
class Collider;
}

namespace engine::detail {

// Ray and overlap queries: Bullet's broadphase finds the candidates, then each
// collider's exact shape test decides.
class PhysicsQueries {
 public:
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      bool triggers);
  static void OverlapSphere(const Vector3& center, float radius, uint32_t layerMask, bool triggers,
                            std::vector<Collider*>& out);

 private:
  // The colliders a broadphase object stands for.
  template <typename F>
  static void ForEachCollider(const btCollisionObject* object, F&& f);
  static bool Accepts(const Collider* c, uint32_t layerMask, bool triggers);
};

}  // namespace engine::detail
