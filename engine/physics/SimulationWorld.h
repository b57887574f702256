#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <vector>

namespace engine::detail {

// Bullet's discrete dynamics world, made to cost what is awake rather than what
// exists: with thousands of resting bodies the stock passes over every body (damping,
// prediction, islands, bounds, sleep bookkeeping) dominated the step.
//
// - The list of non-static bodies Bullet walks holds only awake ones (and kinematic
//   ones). A body leaves it when it falls asleep and comes back when woken: by a
//   contact during the step, or through NoteAwake() for wakes from outside.
// - Islands (for sleeping) are built only from awake bodies and what their contacts
//   reach, and all awake bodies are solved as one group.
// - A kinematic body wakes what it touches only while it moves.
// - Bounds are refreshed for awake bodies only; whoever moves anything else updates
//   its bounds itself (PhysicsWorld does, for static and trigger objects).
// - A body without solid colliders, or one that detects no collisions (a piece riding
//   in the hold, say), keeps the bounds it had when it last joined the broadphase:
//   nothing pairs with it and no query reports it, and whatever could change that
//   (a collider turned on, detectCollisions, the layer) rebuilds its proxy with fresh
//   bounds. Without this each one moved the broadphase tree at every step.
// Joints are not supported.
class SimulationWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::addRigidBody;
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;
  void updateAabbs() override;
  void solveConstraints(btContactSolverInfo& info) override;

  // A body in the world was activated outside the step.
  void NoteAwake(btRigidBody* body);
  // updateSingleAabb, skipped for a body that can never pair (see above).
  void UpdateAabb(btCollisionObject* object);
  // The awake and kinematic bodies.
  const btAlignedObjectArray<btRigidBody*>& awakeBodies() const { return m_nonStaticRigidBodies; }

 protected:
  void saveKinematicState(btScalar timeStep) override;
  void calculateSimulationIslands() override {}
  // Damping only: the predicted pose is for continuous collision, which is off.
  void predictUnconstraintMotion(btScalar timeStep) override;
  void createPredictiveContacts(btScalar) override {}
  void updateActivationState(btScalar timeStep) override;

 private:
  bool Join(btCollisionObject* object);
  int Find(int i);

  btAlignedObjectArray<btCollisionObject*> members_;  // island tag = index here
  std::vector<int> parent_;
  std::vector<char> islandAwake_;
  btAlignedObjectArray<btCollisionObject*> solveBodies_;
  btAlignedObjectArray<btPersistentManifold*> solveManifolds_;
};

}  // namespace engine::detail
