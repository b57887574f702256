/*
 * Decides which pairs of objects may make contacts, from the cheapest test to the finest. The
 * broadphase compares layer bits on the proxies, then PairAllowed looks at the handles behind
 * them, and ChildShapesCollide settles the layers of single shapes within a compound.
 */
#include "engine/physics/PhysicsFilter.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine::detail {

// Writes both rows to keep the matrix symmetric; PairAllowed relies on that when it tests the
// layers in one direction only.
void LayerMatrix::Set(int a, int b, bool collide) {
  if (collide) {
    rows_[a] |= 1u << b;
    rows_[b] |= 1u << a;
  } else {
    rows_[a] &= ~(1u << b);
    rows_[b] &= ~(1u << a);
  }
}

uint32_t LayerMatrix::RowsOf(uint32_t layers) {
  uint32_t rows = 0;
  for (int l = 0; l < 32; ++l)
    if ((layers >> l) & 1u) rows |= rows_[l];
  return rows;
}

bool PairAllowed(const PhysicsHandle& a, const PhysicsHandle& b) {
  if (!a.detect || !b.detect) return false;
  if (!a.body && !b.body) return false;
  // The null test matters: two colliders without a body must not count as parts of the same one.
  if (a.body && a.body == b.body) return false;
  if ((a.collidesWith & b.layers) == 0) return false;
  if (!a.trigger && !b.trigger) {
    const bool aSimulated = a.kind == PhysicsHandle::Kind::Body && a.dynamic;
    const bool bSimulated = b.kind == PhysicsHandle::Kind::Body && b.dynamic;
    if (!aSimulated && !bSimulated) return false;
  }
  return true;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
  // Layer bits and detectCollisions, as kept on the proxies.
  if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
      (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0)
    return false;
  auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
  auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
  auto* h0 = static_cast<const PhysicsHandle*>(o0->getUserPointer());
  auto* h1 = static_cast<const PhysicsHandle*>(o1->getUserPointer());
  // An object without a handle is left out of all pairs.
  return h0 && h1 && PairAllowed(*h0, *h1);
}

bool ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
  auto* ca = static_cast<const Collider*>(a->getUserPointer());
  auto* cb = static_cast<const Collider*>(b->getUserPointer());
  // A shape with no collider attached has no layer to test, so the pair goes on.
  if (!ca || !cb) return true;
  return LayerMatrix::Collide(ca->gameObject()->layer(), cb->gameObject()->layer());
}

}  // namespace engine::detail
