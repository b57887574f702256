/*
 * Keeps a collider's place in the physics world in step with its state. Changes to activation,
 * enabling or destruction go through UpdateMembership, which compares what is wanted with simId_
 * and enters or leaves accordingly. Geometry changes only notify the world, and only while
 * simulated.
 */
#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Defined here because the unique_ptr members need the complete Bullet types, which the header
// only declares.
Collider::Collider() = default;

Collider::~Collider() {
  // Freed without a destroy (World::Reset): leave quietly, a reset is not a game event.
  if (simId_)
    if (auto* world = detail::PhysicsWorld::IfAlive()) world->LeaveCollider(this, false);
}

bool Collider::Wanted() const {
  return born_ && enabled_ && !removing_ && gameObject_->activeInHierarchy();
}

// Does nothing when the state already matches, so callers may invoke it freely.
void Collider::UpdateMembership() {
  const bool want = Wanted();
  if (want && !simId_)
    detail::PhysicsWorld::Get().EnterCollider(this);
  else if (!want && simId_)
    detail::PhysicsWorld::Get().LeaveCollider(this, true);
}

void Collider::OnActivation(bool) {
  UpdateMembership();
}

void Collider::OnComponentDestroy() {
  // Must be set first, as it is what makes Wanted() return false.
  removing_ = true;
  UpdateMembership();
}

void Collider::set_enabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  UpdateMembership();
}

void Collider::set_isTrigger(bool value) {
  if (isTrigger_ == value) return;
  // Leaves while the old flag still stands, so the contacts end as the kind they began;
  // UpdateMembership then enters again if still wanted.
  if (simId_) detail::PhysicsWorld::Get().LeaveCollider(this, true);
  isTrigger_ = value;
  UpdateMembership();
}

void Collider::set_center(const Vector3& c) {
  center_ = c;
  if (simId_) detail::PhysicsWorld::Get().ColliderChanged(this);
}

void Collider::ShapeChanged() {
  // Recorded even outside the simulation, so that the change is not lost before the next entry.
  needsShape_ = true;
  if (simId_) detail::PhysicsWorld::Get().ColliderChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // Until the next sync or Flush a moved or re-filed collider's owner may be stale.
  if (simId_ && dirtyIndex_ < 0 && detail::PhysicsWorld::Get().InSync(this)) return body_;
  return detail::PhysicsWorld::FindBody(this);
}

Bounds Collider::bounds() const {
  const Transform* t = transform();
  const Vector3 extents = BoundsExtents(t->rotation(), t->lossyScale());
  // BoundsExtents returns half sizes, whereas Bounds takes the full size.
  return Bounds(t->TransformPoint(center_), extents * 2.0f);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  Vector3 pos;
  Quaternion rot;
  Vector3 scale;
  // Uses the scale stored with the simulated shape, not the transform's current one; without a
  // shape the transform decides.
  if (simId_ && shape_) {
    detail::PhysicsWorld::Get().ShapePose(this, pos, rot);
    scale = shapeScale_;
  } else {
    const Transform* t = transform();
    pos = t->TransformPoint(center_);
    rot = t->rotation();
    scale = t->lossyScale();
  }
  float distance = 0.0f;
  Vector3 normal;
  // On a miss hit is left untouched.
  if (!RaycastShape(pos, rot, scale, ray, maxDistance, distance, normal)) return false;
  hit.collider = const_cast<Collider*>(this);
  hit.distance = distance;
  hit.point = ray.GetPoint(distance);
  hit.normal = normal;
  return true;
}

}  // namespace engine
