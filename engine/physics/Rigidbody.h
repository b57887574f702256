#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BehaviourList.h"
#include "engine/physics/PhysicsHandle.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
namespace detail {
class ContactTracker;
class PhysicsQueries;
class PhysicsWorld;
}  // namespace detail

// How AddForce/AddTorque change the motion: Force and Acceleration act over the
// next step (Acceleration ignores the mass), Impulse and VelocityChange at once
// (VelocityChange ignores the mass).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// World axes a body may not move along or turn about.
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<uint32_t>(a) &
                                           static_cast<uint32_t>(RigidbodyConstraints::FreezeAll));
}
constexpr RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b) {
  return a = a | b;
}
constexpr RigidbodyConstraints& operator&=(RigidbodyConstraints& a, RigidbodyConstraints b) {
  return a = a & b;
}
// True when every flag of `flags` is set in `c`.
constexpr bool HasAll(RigidbodyConstraints c, RigidbodyConstraints flags) {
  return (c & flags) == flags;
}

// Makes its object (and the colliders on it and below it, up to the next Rigidbody)
// one simulated body. A dynamic body's pose is written back to its transform after
// each step; moving the transform teleports it. A kinematic body is moved by the
// game (MovePosition/MoveRotation or its transform) and pushes dynamic bodies with
// the velocity of that motion. The centre of mass is the transform's origin.
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void set_mass(float mass);  // default 1; must be positive
  // Linear and angular drag: each step of dt divides the velocity by 1 + drag * dt.
  // Defaults 0 and 0.05 (per second); must not be negative.
  float drag() const { return drag_; }
  void set_drag(float drag);
  float angularDrag() const { return angularDrag_; }
  void set_angularDrag(float drag);
  bool isKinematic() const { return kinematic_; }
  void set_isKinematic(bool value);
  bool useGravity() const { return useGravity_; }
  void set_useGravity(bool value);  // default true
  // False keeps the body moving but out of every contact and trigger.
  bool detectCollisions() const { return detectCollisions_; }
  void set_detectCollisions(bool value);
  RigidbodyConstraints constraints() const { return constraints_; }
  void set_constraints(RigidbodyConstraints c);
  // Caps the speed at which the solver pushes this body out of an overlap
  // (units/s; default unlimited). Must be positive.
  float maxDepenetrationVelocity() const { return handle_.maxDepenetration; }
  void set_maxDepenetrationVelocity(float speed);

  Vector3 velocity() const;
  void set_velocity(const Vector3& v);  // frozen axes are dropped
  Vector3 angularVelocity() const;      // radians per second
  void set_angularVelocity(const Vector3& w);

  // The body's pose. Setting it teleports the body and its transform at once.
  Vector3 position() const;
  void set_position(const Vector3& p);
  Quaternion rotation() const;
  void set_rotation(const Quaternion& q);
  // Moves the body there during the next step: a kinematic body travels (and
  // pushes what is in the way), a dynamic one is placed there.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  // A sleeping body is not simulated until something touches, moves or wakes it. A body
  // put to sleep before it has joined the simulation joins asleep.
  bool IsSleeping() const;
  void WakeUp();
  void Sleep();
  // For a body not yet in the simulation that nothing can meet for a while (asleep, out
  // of everything's reach): it joins within the next steps rather than at the next one,
  // so a crowd of them does not all join in one, as it is then. A query or a wake takes
  // it in at once.
  void JoinLate();

 protected:
  void OnActivation(bool active) override;
  void OnComponentDestroy() override;

 private:
  friend class detail::ContactTracker;
  friend class detail::PhysicsQueries;
  friend class detail::PhysicsWorld;

  bool Wanted() const;
  void UpdateMembership();
  void ApplyFactors();
  void ApplyDamping(float dt);
  void ApplyGravity();
  void ApplySleepThresholds();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  bool detectCollisions_ = true;
  bool removing_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

  // ---- simulation state, kept by detail::PhysicsWorld ----
  bool inSim_ = false;    // registered with the world
  bool inWorld_ = false;  // its Bullet body is in the Bullet world
  bool shapeDirty_ = false;
  bool sleepOnEntry_ = false;  // Sleep() before the body was in the Bullet world
  bool joinLate_ = false;      // waits on the world's late list
  bool movePending_ = false;
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  int32_t listIndex_ = -1;
  int32_t dirtyIndex_ = -1;
  Vector3 movePosition_;
  Quaternion moveRotation_;
  Vector3 preStepVelocity_;  // at the start of step preStepSerial_
  uint32_t preStepSerial_ = 0;
  std::vector<Collider*> colliders_;  // attached and simulated
  std::vector<Collider*> solids_;     // the solid ones, in the order of the shape's children
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCompoundShape> compound_;
  detail::PhysicsHandle handle_;
  detail::BehaviourList receivers_;  // on this object, for contact messages
};

}  // namespace engine
