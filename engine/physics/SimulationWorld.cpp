/*
 * Steps a Bullet world by walking a short list of bodies, m_nonStaticRigidBodies, with a mark in
 * each body's user index 2 that stops NoteAwake from listing it twice. Within a step Bullet calls
 * predictUnconstraintMotion, then solveConstraints, then updateActivationState, so velocities are
 * damped first, islands are built and solved next, and sleepers leave the list last. Island tags
 * are scratch state of solveConstraints, which hands them out and sets them back to -1 before it
 * calls the solver.
 */
#include "engine/physics/SimulationWorld.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/ConstraintSolver/btConstraintSolver.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/physics/PhysicsHandle.h"

namespace engine::detail {

namespace {

// userIndex2 of a body: whether it is on the awake list.
constexpr int kListed = 1;

bool Dynamic(const btCollisionObject* o) {
  return o->getInternalType() == btCollisionObject::CO_RIGID_BODY &&
         !o->isStaticOrKinematicObject();
}

// The velocity tested here is the one saveKinematicState derives from the change of pose, so that
// pass has to run earlier in the step. An object without contact response wakes nothing.
bool MovingKinematic(const btCollisionObject* o) {
  if (!o->isKinematicObject() || o->getActivationState() == ISLAND_SLEEPING ||
      !o->hasContactResponse())
    return false;
  const btRigidBody* body = btRigidBody::upcast(o);
  return body &&
         (!body->getLinearVelocity().fuzzyZero() || !body->getAngularVelocity().fuzzyZero());
}

}  // namespace

void SimulationWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  // Bullet's own call has just listed a non-static body, asleep or not, and the mark must agree
  // with that. If it is asleep, updateActivationState drops it later.
  body->setUserIndex2(body->isStaticObject() ? 0 : kListed);
}

void SimulationWorld::removeRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::removeRigidBody(body);
  body->setUserIndex2(0);
}

void SimulationWorld::NoteAwake(btRigidBody* body) {
  // A duplicate entry would be damped twice per step, and a body without a broadphase proxy is not
  // in the world.
  if (body->getUserIndex2() == kListed || !body->getBroadphaseHandle() || body->isStaticObject() ||
      !body->isActive())
    return;
  body->setUserIndex2(kListed);
  m_nonStaticRigidBodies.push_back(body);
}

void SimulationWorld::UpdateAabb(btCollisionObject* object) {
  // A body without solid colliders has nothing to pair or be found with, and one that
  // detects no collisions is refused by every pair and every query.
  const auto* h = static_cast<const PhysicsHandle*>(object->getUserPointer());
  if (h && h->kind == PhysicsHandle::Kind::Body && (h->layers == 0 || !h->detect) &&
      object->getBroadphaseHandle())
    return;
  updateSingleAabb(object);
}

void SimulationWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (!body->isStaticOrKinematicObject() && body->isActive()) body->applyDamping(timeStep);
  }
}

void SimulationWorld::saveKinematicState(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isKinematicObject() && body->getActivationState() != ISLAND_SLEEPING)
      body->saveKinematicState(timeStep);
  }
}

void SimulationWorld::updateAabbs() {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isActive()) UpdateAabb(body);
  }
}

// Gives a dynamic body the next index and an island of its own. Returns true only for a newcomer,
// which keeps the growth loop in solveConstraints going. Static and kinematic bodies never join,
// so two piles on one floor stay separate islands.
bool SimulationWorld::Join(btCollisionObject* object) {
  if (!Dynamic(object) || object->getIslandTag() >= 0) return false;
  object->setIslandTag(members_.size());
  members_.push_back(object);
  parent_.push_back(static_cast<int>(parent_.size()));
  return true;
}

int SimulationWorld::Find(int i) {
  while (parent_[i] != i) {
    // Shortens the path on the way up: with parents {1, 2, 3, 3}, Find(0) relinks 0 to 2 and
    // returns 3.
    parent_[i] = parent_[parent_[i]];
    i = parent_[i];
  }
  return i;
}

void SimulationWorld::solveConstraints(btContactSolverInfo& info) {
  btDispatcher* dispatcher = getDispatcher();
  const int manifolds = dispatcher->getNumManifolds();
  members_.resize(0);
  parent_.clear();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) Join(m_nonStaticRigidBodies[i]);

  // Islands: awake bodies and whatever their contacts reach, until nothing new joins.
  // A moving kinematic body wakes what it touches.
  for (bool grew = true; grew;) {
    // One pass is not enough, since a manifold may come before the one that brings its body in.
    // With A awake and manifolds (B,C), (A,B), the first pass joins B, the second C, and the third
    // adds nothing and ends the loop.
    grew = false;
    for (int m = 0; m < manifolds; ++m) {
      btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
      auto* o0 = const_cast<btCollisionObject*>(manifold->getBody0());
      auto* o1 = const_cast<btCollisionObject*>(manifold->getBody1());
      const bool touching = manifold->getNumContacts() > 0;
      if (touching && MovingKinematic(o0) && Dynamic(o1)) {
        o1->activate();
        grew |= Join(o1);
      }
      if (touching && MovingKinematic(o1) && Dynamic(o0)) {
        o0->activate();
        grew |= Join(o0);
      }
      if (o0->getIslandTag() < 0 && o1->getIslandTag() < 0) continue;
      // Leaves out static, kinematic and trigger objects. A manifold without contact points still
      // links its two bodies; only the kinematic wake above asks for a touch.
      if (!o0->mergesSimulationIslands() || !o1->mergesSimulationIslands()) continue;
      grew |= Join(o0);
      grew |= Join(o1);
      const int a = Find(o0->getIslandTag()), b = Find(o1->getIslandTag());
      if (a != b) parent_[a] = b;
    }
  }

  // An island sleeps once none of it is fully awake; otherwise all of it wakes.
  const int n = members_.size();
  islandAwake_.assign(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    const int state = members_[i]->getActivationState();
    // The flag is kept at the island's root, so one active member speaks for all of them.
    // WANTS_DEACTIVATION does not count as awake.
    if (state == ACTIVE_TAG || state == DISABLE_DEACTIVATION) islandAwake_[Find(i)] = 1;
  }
  solveBodies_.resize(0);
  for (int i = 0; i < n; ++i) {
    btCollisionObject* o = members_[i];
    if (!islandAwake_[Find(i)]) {
      o->setActivationState(ISLAND_SLEEPING);
      continue;
    }
    if (o->getActivationState() == ISLAND_SLEEPING) {
      // WANTS_DEACTIVATION makes the body active without letting it hold the island awake by
      // itself. It must be set before NoteAwake, which refuses an inactive body.
      o->setActivationState(WANTS_DEACTIVATION);
      o->setDeactivationTime(0);
    }
    NoteAwake(static_cast<btRigidBody*>(o));
    solveBodies_.push_back(o);
  }

  // Every awake body goes through the solver, which also applies its forces.
  solveManifolds_.resize(0);
  for (int m = 0; m < manifolds; ++m) {
    btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    const bool awake0 = o0->getIslandTag() >= 0 && o0->isActive();
    const bool awake1 = o1->getIslandTag() >= 0 && o1->isActive();
    // One awake side is enough, so contacts with the floor are kept while those between two
    // sleepers are dropped. This relies on the tags, so it has to come before they are reset.
    if ((awake0 || awake1) && dispatcher->needsResponse(o0, o1))
      solveManifolds_.push_back(manifold);
  }
  // Join takes any tag of 0 or more as already joined, so a leftover one would keep the body out
  // of the next step's islands.
  for (int i = 0; i < n; ++i) members_[i]->setIslandTag(-1);

  m_constraintSolver->prepareSolve(solveBodies_.size(), solveManifolds_.size());
  if (solveBodies_.size() > 0 || solveManifolds_.size() > 0) {
    m_constraintSolver->solveGroup(
        solveBodies_.size() ? &solveBodies_[0] : nullptr, solveBodies_.size(),
        solveManifolds_.size() ? &solveManifolds_[0] : nullptr, solveManifolds_.size(), nullptr, 0,
        info, m_debugDrawer, dispatcher);
  }
  m_constraintSolver->allSolved(info, m_debugDrawer);
}

void SimulationWorld::updateActivationState(btScalar timeStep) {
  // The list is compacted in place: A, B (asleep), C becomes A, C. As kept never exceeds i, no
  // unread entry is overwritten.
  int kept = 0;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->getActivationState() == ISLAND_SLEEPING) {
      // Asleep: at rest and off the list until something wakes it.
      body->setLinearVelocity(btVector3(0, 0, 0));
      body->setAngularVelocity(btVector3(0, 0, 0));
      body->clearForces();
      body->setUserIndex2(0);
      continue;
    }
    body->updateDeactivation(timeStep);
    // A dynamic body only asks for sleep here, and its island decides in the next
    // solveConstraints. A kinematic body belongs to no island, so it is put to sleep directly and
    // leaves the list on the next call.
    if (body->wantsSleeping()) {
      if (body->isStaticOrKinematicObject())
        body->setActivationState(ISLAND_SLEEPING);
      else if (body->getActivationState() == ACTIVE_TAG)
        body->setActivationState(WANTS_DEACTIVATION);
    } else if (body->getActivationState() != DISABLE_DEACTIVATION) {
      body->setActivationState(ACTIVE_TAG);
    }
    m_nonStaticRigidBodies[kept++] = body;
  }
  m_nonStaticRigidBodies.resize(kept);
}

}  // namespace engine::detail
