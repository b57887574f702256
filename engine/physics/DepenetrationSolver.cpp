/*
 * Scales down excessive split-impulse push velocities just before Bullet's finishing stage applies
 * them to the bodies.
 */
#include "engine/physics/DepenetrationSolver.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/physics/PhysicsHandle.h"

namespace engine::detail {

btScalar DepenetrationSolver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies,
                                                            int numBodies,
                                                            const btContactSolverInfo& info) {
  if (info.m_splitImpulse) {
    for (int i = 0; i < m_tmpSolverBodyPool.size(); ++i) {
      btSolverBody& sb = m_tmpSolverBodyPool[i];
      // Solver bodies without an original stand for fixed objects.
      if (!sb.m_originalBody) continue;
      auto* handle = static_cast<const PhysicsHandle*>(sb.m_originalBody->getUserPointer());
      // An infinite limit means no cap, and the negated test also skips NaN.
      if (!handle || !(handle->maxDepenetration < SIMD_INFINITY)) continue;
      const btScalar limit = handle->maxDepenetration;
      const btScalar speed2 = sb.m_pushVelocity.length2();
      // Keeps the direction: a push of (3, 4, 0) with limit 2 is scaled by 2/5 to (1.2, 1.6, 0).
      if (speed2 > limit * limit) sb.m_pushVelocity *= limit / btSqrt(speed2);
    }
  }
  return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies,
                                                                            info);
}

}  // namespace engine::detail
