#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <cstdint>

#include "engine/physics/PhysicsHandle.h"

class btCollisionShape;

namespace engine::detail {

// The layer collision matrix: bit b of Row(a) is set when layers a and b collide.
// Symmetric; every pair collides until told otherwise.
class LayerMatrix {
 public:
  static uint32_t Row(int layer) { return rows_[layer]; }
  static bool Collide(int a, int b) { return (rows_[a] >> b) & 1u; }
  static void Set(int a, int b, bool collide);
  // Union of the rows of every layer in `layers`.
  static uint32_t RowsOf(uint32_t layers);

 private:
  static inline uint32_t rows_[32] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
                                      ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
                                      ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
};

// Which pairs of collision objects get a contact at all:
// - never two objects without a rigidbody, nor two parts of the same body;
// - never across layers the matrix keeps apart, nor with a body that does not
//   detect collisions;
// - two solids only when one of them is a simulated (non-kinematic) body, as
//   kinematic or static solids neither push nor report each other;
// - a trigger meets anything else, as long as one side has a rigidbody.
bool PairAllowed(const PhysicsHandle& a, const PhysicsHandle& b);

class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

// Narrow-phase check between the children of a compound body: a body's colliders
// may sit on different layers, which the broadphase sees only as a union.
bool ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b);

}  // namespace engine::detail
