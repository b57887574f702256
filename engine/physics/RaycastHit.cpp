/*
 * Looks up the body and transform through the hit's collider on each call, so a hit without a
 * collider yields null for both.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
  if (!collider) return nullptr;
  if (Rigidbody* body = collider->attachedRigidbody()) return body->transform();
  return collider->transform();
}

}  // namespace engine
