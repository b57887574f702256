#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BehaviourList.h"
#include "engine/physics/PhysicsHandle.h"
#include "engine/physics/RaycastHit.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class Rigidbody;
namespace detail {
class ContactTracker;
class PhysicsQueries;
class PhysicsWorld;
}  // namespace detail

// A shape that takes part in physics. It belongs to the nearest Rigidbody on its own
// object or up the hierarchy and moves with it; without one it is static. A solid
// collider is pushed and reports OnCollision*; a trigger only reports OnTrigger*.
//
// It simulates while enabled on an active object. Moving its transform moves it at
// the next step (or Physics::SyncTransforms). Leaving the simulation (disabled,
// deactivated, destroyed) ends its contacts at once with the exit messages.
class Collider : public Component {
 public:
  ~Collider() override;

  // Offset of the shape in the transform's local space (scaled with it).
  Vector3 center() const { return center_; }
  void set_center(const Vector3& c);
  bool isTrigger() const { return isTrigger_; }
  // Switching ends the current contacts (exit messages) and starts afresh.
  void set_isTrigger(bool value);
  bool enabled() const { return enabled_; }
  void set_enabled(bool value);

  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape at its transform as it is now.
  Bounds bounds() const;
  // The ray against this collider alone (a ray starting inside it does not hit).
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

 protected:
  Collider();
  void OnActivation(bool active) override;
  void OnComponentDestroy() override;
  // A subclass calls this when its dimensions change.
  void ShapeChanged();

  // The Bullet shape for this collider under the transform's lossy scale.
  virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const = 0;
  // The shape placed at (pos, rot), the center already applied, at `scale`.
  virtual bool RaycastShape(const Vector3& pos, const Quaternion& rot, const Vector3& scale,
                            const Ray& ray, float maxDistance, float& distance,
                            Vector3& normal) const = 0;
  virtual bool OverlapsSphere(const Vector3& pos, const Quaternion& rot, const Vector3& scale,
                              const Vector3& sphereCenter, float sphereRadius) const = 0;
  // Half the size of the world box around the shape turned by rot.
  virtual Vector3 BoundsExtents(const Quaternion& rot, const Vector3& scale) const = 0;

 private:
  friend class detail::ContactTracker;
  friend class detail::PhysicsQueries;
  friend class detail::PhysicsWorld;

  // Enabled on an active object and not on its way out.
  bool Wanted() const;
  void UpdateMembership();

  Vector3 center_;
  bool isTrigger_ = false;
  bool enabled_ = true;
  bool removing_ = false;

  // ---- simulation state, kept by detail::PhysicsWorld ----
  uint32_t simId_ = 0;      // non-zero while simulated; fresh at every entry
  uint32_t pairCount_ = 0;  // entries in the contact table
  int32_t listIndex_ = -1;
  int32_t dirtyIndex_ = -1;
  bool needsShape_ = true;
  bool inShape_ = false;  // part of body_'s shape
  Rigidbody* body_ = nullptr;
  Vector3 shapeScale_{1, 1, 1};
  // Pose of the shape relative to body_ (only with a body).
  Vector3 localPosition_;
  Quaternion localRotation_;
  std::unique_ptr<btCollisionShape> shape_;
  // Its own Bullet object when static or a trigger on a body; a solid on a body is
  // part of the body's shape instead.
  std::unique_ptr<btCollisionObject> object_;
  detail::PhysicsHandle handle_;
  detail::BehaviourList receivers_;  // on this object, for contact messages
};

}  // namespace engine
