#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace engine::detail {

// Bullet's sequential impulse solver, with each body's push out of penetration
// (the split-impulse velocity) capped at its Rigidbody::maxDepenetrationVelocity.
class DepenetrationSolver final : public btSequentialImpulseConstraintSolver {
 protected:
  btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                         const btContactSolverInfo& info) override;
};

}  // namespace engine::detail
