/*
 * Wraps one Bullet body as a component and decides when it takes part in the simulation. Setters
 * keep their value in a field and push a converted form into Bullet, often through the shared
 * PhysicsWorld, which also handles joining, leaving, waking and pose changes. Two flags steer most
 * methods: inSim_ covers a body that has been entered, perhaps still waiting to be built in, while
 * inWorld_ means its Bullet pose can be used. Outside the world the Transform holds the pose;
 * inside, pose setters write both and mark them as synced.
 */
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Bullet damps by v *= (1 - b)^dt; drag means v /= 1 + drag * dt per step of dt.
btScalar BulletDamping(float drag, float dt) {
  if (drag <= 0.0f || dt <= 0.0f) return 0;
  // Solves (1 - b)^dt = 1 / (1 + drag * dt) for b. With drag 1 and dt 0.02, b = 1 - 1.02^-50,
  // about 0.63, and one step then scales velocity by 1 / 1.02. The result depends on dt.
  return btScalar(1) - std::pow(1.0f + drag * dt, -1.0f / dt);
}

bool Frozen(RigidbodyConstraints c, RigidbodyConstraints flag) {
  return (c & flag) != RigidbodyConstraints::None;
}

}  // namespace

Rigidbody::Rigidbody() {
  detail::PhysicsWorld& world = detail::PhysicsWorld::Get();
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, world.emptyShape(),
                                                btVector3(0, 0, 0));
  info.m_friction = 0.6f;
  info.m_restitution = 0.0f;
  body_ = std::make_unique<btRigidBody>(info);
  handle_.kind = detail::PhysicsHandle::Kind::Body;
  handle_.dynamic = true;
  handle_.body = this;
  // Bullet keeps this raw pointer, so handle_ must stay at a fixed address for as long as body_
  // lives.
  body_->setUserPointer(&handle_);
  // Spinning boxes need no gyroscopic precession, and it costs a solve per body.
  body_->setFlags(body_->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  ApplyDamping(world.dampingStep());
  ApplySleepThresholds();
  ApplyGravity();
}

Rigidbody::~Rigidbody() {
  // IfAlive rather than Get, because at process exit the world may be torn down before the last
  // components.
  if (inSim_)
    if (auto* world = detail::PhysicsWorld::IfAlive()) world->LeaveBody(this);
}

bool Rigidbody::Wanted() const {
  return born_ && !removing_ && gameObject_->activeInHierarchy();
}

// Acts only when the wanted state differs from inSim_, so activation and destruction can both call
// it in any order.
void Rigidbody::UpdateMembership() {
  const bool want = Wanted();
  if (want && !inSim_)
    detail::PhysicsWorld::Get().EnterBody(this);
  else if (!want && inSim_)
    detail::PhysicsWorld::Get().LeaveBody(this);
}

void Rigidbody::OnActivation(bool) {
  UpdateMembership();
}

void Rigidbody::OnComponentDestroy() {
  // Set first so that Wanted() turns false even though the object may still be active in the
  // hierarchy.
  removing_ = true;
  UpdateMembership();
}

// ---- settings ------------------------------------------------------------------

void Rigidbody::set_mass(float mass) {
  // The negated comparison also rejects NaN, which fails every ordering test; infinity needs the
  // separate check.
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    Debug::LogError("Rigidbody mass must be positive and finite; the value is ignored.");
    return;
  }
  mass_ = mass;
  detail::PhysicsWorld::Get().UpdateMassProps(this);
  // Bullet stores gravity as a force scaled by the body's mass, so it is applied again once the
  // mass has been updated.
  ApplyGravity();
}

void Rigidbody::set_drag(float drag) {
  if (!(drag >= 0.0f)) {
    Debug::LogError("Rigidbody drag must not be negative; the value is ignored.");
    return;
  }
  drag_ = drag;
  ApplyDamping(detail::PhysicsWorld::Get().dampingStep());
}

void Rigidbody::set_angularDrag(float drag) {
  if (!(drag >= 0.0f)) {
    Debug::LogError("Rigidbody angularDrag must not be negative; the value is ignored.");
    return;
  }
  angularDrag_ = drag;
  ApplyDamping(detail::PhysicsWorld::Get().dampingStep());
}

void Rigidbody::set_isKinematic(bool value) {
  if (kinematic_ == value) return;
  kinematic_ = value;
  // Mirrors kinematic_ for code that reaches the body through its handle, and is set before the
  // world is told of the change.
  handle_.dynamic = !value;
  if (value) {
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
  }
  detail::PhysicsWorld::Get().BodyKindChanged(this);
  // Reads kinematic_, so it has to run after the flag changes: a kinematic body gets zero gravity,
  // a dynamic one regains the world's if useGravity_ is set.
  ApplyGravity();
}

void Rigidbody::set_useGravity(bool value) {
  useGravity_ = value;
  ApplyGravity();
  // A sleeping body would not respond to the new gravity until something else woke it.
  if (!kinematic_) detail::PhysicsWorld::Get().Wake(this);
}

void Rigidbody::set_detectCollisions(bool value) {
  if (detectCollisions_ == value) return;
  detectCollisions_ = value;
  handle_.detect = value;
  detail::PhysicsWorld::Get().BodyKindChanged(this);
}

void Rigidbody::set_constraints(RigidbodyConstraints c) {
  constraints_ = c & RigidbodyConstraints::FreezeAll;
  ApplyFactors();
  // The factors only filter later forces and impulses, so motion already under way on a newly
  // frozen axis is removed here. With FreezePositionY, a velocity of (3, -2, 1) becomes (3, 0, 1).
  body_->setLinearVelocity(body_->getLinearVelocity() * body_->getLinearFactor());
  body_->setAngularVelocity(body_->getAngularVelocity() * body_->getAngularFactor());
}

void Rigidbody::set_maxDepenetrationVelocity(float speed) {
  if (!(speed > 0.0f)) {
    Debug::LogError("Rigidbody maxDepenetrationVelocity must be positive; the value is ignored.");
    return;
  }
  handle_.maxDepenetration = speed;
}

void Rigidbody::ApplyFactors() {
  using RC = RigidbodyConstraints;
  const RigidbodyConstraints c = constraints_;
  body_->setLinearFactor(btVector3(Frozen(c, RC::FreezePositionX) ? 0 : 1,
                                   Frozen(c, RC::FreezePositionY) ? 0 : 1,
                                   Frozen(c, RC::FreezePositionZ) ? 0 : 1));
  body_->setAngularFactor(btVector3(Frozen(c, RC::FreezeRotationX) ? 0 : 1,
                                    Frozen(c, RC::FreezeRotationY) ? 0 : 1,
                                    Frozen(c, RC::FreezeRotationZ) ? 0 : 1));
}

void Rigidbody::ApplyDamping(float dt) {
  body_->setDamping(BulletDamping(drag_, dt), BulletDamping(angularDrag_, dt));
}

void Rigidbody::ApplyGravity() {
  const int flags = body_->getFlags();
  if (useGravity_ && !kinematic_) {
    body_->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(detail::ToBt(detail::PhysicsWorld::Get().gravity()));
  } else {
    // Without this flag Bullet would overwrite the zero with the world's gravity when the body is
    // added or the world's gravity changes.
    body_->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(btVector3(0, 0, 0));
  }
}

void Rigidbody::ApplySleepThresholds() {
  // Kinetic energy per unit mass e = v^2 / 2.
  const btScalar speed = std::sqrt(2.0f * detail::PhysicsWorld::Get().sleepThreshold());
  // One limit serves both linear and angular speed. The default threshold of 0.005 gives
  // sqrt(0.01) = 0.1.
  body_->setSleepingThresholds(speed, speed);
}

// ---- motion --------------------------------------------------------------------

Vector3 Rigidbody::velocity() const {
  return detail::FromBt(body_->getLinearVelocity());
}

void Rigidbody::set_velocity(const Vector3& v) {
  // Bullet does not apply the factor in its velocity setter, so frozen axes are masked here.
  body_->setLinearVelocity(detail::ToBt(v) * body_->getLinearFactor());
  if (!kinematic_) detail::PhysicsWorld::Get().Wake(this);
}

Vector3 Rigidbody::angularVelocity() const {
  return detail::FromBt(body_->getAngularVelocity());
}

void Rigidbody::set_angularVelocity(const Vector3& w) {
  body_->setAngularVelocity(detail::ToBt(w) * body_->getAngularFactor());
  if (!kinematic_) detail::PhysicsWorld::Get().Wake(this);
}

Vector3 Rigidbody::position() const {
  if (!inWorld_) return transform()->position();
  return detail::FromBt(body_->getWorldTransform().getOrigin());
}

Quaternion Rigidbody::rotation() const {
  if (!inWorld_) return transform()->rotation();
  return detail::FromBt(body_->getWorldTransform().getRotation());
}

void Rigidbody::set_position(const Vector3& p) {
  Transform* t = transform();
  t->set_position(p);
  if (!inWorld_) return;
  btTransform pose = body_->getWorldTransform();
  pose.setOrigin(detail::ToBt(p));
  detail::PhysicsWorld::Get().SetBodyPose(this, pose, true);
  // Must follow both writes: it records the transform's change as already known, so the next sync
  // does not take it for an outside move.
  detail::PhysicsWorld::Get().MarkSynced(this);
}

void Rigidbody::set_rotation(const Quaternion& q) {
  Transform* t = transform();
  t->set_rotation(q);
  if (!inWorld_) return;
  btTransform pose = body_->getWorldTransform();
  pose.setRotation(detail::ToBt(Quaternion::Normalize(q)));
  detail::PhysicsWorld::Get().SetBodyPose(this, pose, true);
  detail::PhysicsWorld::Get().MarkSynced(this);
}

void Rigidbody::MovePosition(const Vector3& p) {
  // Tests inSim_, not inWorld_, so a body still waiting to join queues its move too. A second call
  // before the move is applied replaces the target, while a pending rotation is kept separately.
  if (!inSim_) {
    transform()->set_position(p);
    return;
  }
  movePosition_ = p;
  hasMovePosition_ = true;
  detail::PhysicsWorld::Get().AddMover(this);
}

void Rigidbody::MoveRotation(const Quaternion& q) {
  if (!inSim_) {
    transform()->set_rotation(q);
    return;
  }
  moveRotation_ = Quaternion::Normalize(q);
  hasMoveRotation_ = true;
  detail::PhysicsWorld::Get().AddMover(this);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (kinematic_) return;  // the game moves kinematic bodies, forces do not
  const btVector3 f = detail::ToBt(force);
  // For mass 2, f = (10, 0, 0) and one step of 0.02, the speed gained is 0.1 with Force, 0.2 with
  // Acceleration, 5 with Impulse and 10 with VelocityChange. The first two accumulate until the
  // step; the last two change velocity at once.
  switch (mode) {
    case ForceMode::Force:
      body_->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      body_->applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      body_->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
      break;
  }
  detail::PhysicsWorld::Get().Wake(this);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (kinematic_) return;
  // The inertia comes from the colliders, which may not be built into the body yet.
  if (inSim_) detail::PhysicsWorld::Get().Flush();
  const btVector3 t = detail::ToBt(torque);
  // Force and Impulse are divided by the inertia, whereas the other two modes write angular
  // velocity directly. Acceleration takes effect immediately: a torque of 5 with a fixed step of
  // 0.02 adds 0.1.
  switch (mode) {
    case ForceMode::Force:
      body_->applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // Over the coming step, whatever the inertia.
      body_->setAngularVelocity(body_->getAngularVelocity() +
                                t * body_->getAngularFactor() * Time::fixedDeltaTime());
      break;
    case ForceMode::Impulse:
      body_->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
      break;
  }
  detail::PhysicsWorld::Get().Wake(this);
}

// ---- sleep ---------------------------------------------------------------------

bool Rigidbody::IsSleeping() const {
  // A body that Bullet has merely marked as ready to deactivate still counts as awake.
  return body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  detail::PhysicsWorld::Get().Wake(this);
}

void Rigidbody::JoinLate() {
  // Has no effect once the body is in the world.
  if (!inWorld_) joinLate_ = true;
}

void Rigidbody::Sleep() {
  // Outside the world the request is also remembered for when the body joins.
  if (!inWorld_) sleepOnEntry_ = true;
  // The forced form takes effect even in states where Bullet's ordinary setter refuses the change.
  body_->forceActivationState(ISLAND_SLEEPING);
  // Written straight to Bullet because set_velocity would wake the body again. Clearing velocities
  // and forces keeps old motion from resuming on the next wake.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->clearForces();
}

}  // namespace engine
