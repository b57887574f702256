/*
 * Gives trigger pairs of boxes and spheres a yes-or-no overlap test in place of Bullet's contact
 * generation. findAlgorithm picks the pairs and builds a TriggerOverlapAlgorithm for them, whose
 * processCollision runs Overlap on each call and reports the answer through a contact manifold. An
 * empty manifold means apart, and a single made-up point means overlapping.
 */
#include "engine/physics/TriggerDispatcher.h"

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <new>

namespace engine::detail {

namespace {

// Overlap depends on this check: it treats whatever is not a box as a sphere and casts
// accordingly.
bool Primitive(const btCollisionShape* s) {
  const int type = s->getShapeType();
  return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE;
}

// Separating-axis test of two oriented boxes (face normals and edge crossings).
bool BoxesOverlap(const btTransform& ta, const btVector3& a, const btTransform& tb,
                  const btVector3& b) {
  const btMatrix3x3& ra = ta.getBasis();
  const btMatrix3x3 r = ra.transposeTimes(tb.getBasis());  // b's axes in a's frame
  // The offset between the centres, also in a's frame, so that a's face axes become plain
  // coordinates.
  const btVector3 t = ra.transpose() * (tb.getOrigin() - ta.getOrigin());
  btScalar absR[3][3];
  const btScalar eps = btScalar(1e-6);  // keeps parallel edges from a false gap
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) absR[i][j] = btFabs(r[i][j]) + eps;
  for (int i = 0; i < 3; ++i) {
    // The reach of b along a's axis i. For two aligned boxes of half size 1 with centres 3 apart
    // on x, 3 > 1 + 1 shows a gap; at a distance of 2 they touch, which counts as overlapping.
    const btScalar rb = b[0] * absR[i][0] + b[1] * absR[i][1] + b[2] * absR[i][2];
    if (btFabs(t[i]) > a[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar ra2 = a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j];
    const btScalar tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (btFabs(tj) > ra2 + b[j]) return false;
  }
  // The nine cross products of an edge of a with an edge of b. Such an axis is perpendicular to
  // a's axis i and b's axis j, so only the other two half extents of each box add to its reach.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar ra2 = a[i1] * absR[i2][j] + a[i2] * absR[i1][j];
      const btScalar rb = b[j1] * absR[i][j2] + b[j2] * absR[i][j1];
      const btScalar d = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (btFabs(d) > ra2 + rb) return false;
    }
  }
  return true;
}

bool BoxSphereOverlap(const btTransform& box, const btVector3& half, const btVector3& center,
                      btScalar radius) {
  // Clamps the centre to the box in the box's own frame. With half extents of 1 and a local centre
  // of (3, 0, 0) the closest point is (1, 0, 0), so a radius of 2 just touches. A centre inside
  // the box is its own closest point, at distance 0.
  const btVector3 local = box.invXform(center);
  btVector3 closest = local;
  closest.setMax(-half);
  closest.setMin(half);
  return (local - closest).length2() <= radius * radius;
}

bool Overlap(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) {
  const btCollisionShape* sa = a->getCollisionShape();
  const btCollisionShape* sb = b->getCollisionShape();
  const btTransform& ta = a->getWorldTransform();
  const btTransform& tb = b->getWorldTransform();
  const bool boxA = sa->getShapeType() == BOX_SHAPE_PROXYTYPE;
  const bool boxB = sb->getShapeType() == BOX_SHAPE_PROXYTYPE;
  if (boxA && boxB)
    return BoxesOverlap(ta, static_cast<const btBoxShape*>(sa)->getHalfExtentsWithMargin(), tb,
                        static_cast<const btBoxShape*>(sb)->getHalfExtentsWithMargin());
  if (boxA)
    return BoxSphereOverlap(ta, static_cast<const btBoxShape*>(sa)->getHalfExtentsWithMargin(),
                            tb.getOrigin(), static_cast<const btSphereShape*>(sb)->getRadius());
  if (boxB)
    return BoxSphereOverlap(tb, static_cast<const btBoxShape*>(sb)->getHalfExtentsWithMargin(),
                            ta.getOrigin(), static_cast<const btSphereShape*>(sa)->getRadius());
  const btScalar reach = static_cast<const btSphereShape*>(sa)->getRadius() +
                         static_cast<const btSphereShape*>(sb)->getRadius();
  return (ta.getOrigin() - tb.getOrigin()).length2() <= reach * reach;
}

class TriggerOverlapAlgorithm final : public btCollisionAlgorithm {
 public:
  TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                          const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
      : btCollisionAlgorithm(ci), manifold_(ci.m_manifold) {
    // Without a shared manifold the algorithm takes one from the dispatcher and must give it back
    // in the destructor. A shared one belongs to the caller and is neither released nor cleared
    // here.
    if (!manifold_) {
      manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
      ownsManifold_ = true;
    }
  }
  ~TriggerOverlapAlgorithm() override {
    if (ownsManifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        const btDispatcherInfo&, btManifoldResult* result) override {
    result->setPersistentManifold(manifold_);
    // Contact points persist between steps, so without this an overlap that has ended would still
    // be reported.
    if (ownsManifold_) manifold_->clearManifold();
    if (!Overlap(a, b)) return;
    const btVector3 pa = a->getWorldTransform().getOrigin();
    const btVector3 pb = b->getWorldTransform().getOrigin();
    btVector3 normal = pa - pb;
    // Objects with the same origin have no direction between them and normalizing would divide by
    // zero, so up is used.
    if (normal.fuzzyZero())
      normal.setValue(0, 1, 0);
    else
      normal.normalize();
    // Position and depth are nominal: the point lies midway between the two origins and the depth
    // is a constant, so neither measures the real overlap.
    result->addContactPoint(normal, (pa + pb) * btScalar(0.5), btScalar(-1e-3));
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    // A fraction of 1 reports no impact before the end of the motion.
    return 1;
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (ownsManifold_) manifolds.push_back(manifold_);
  }

 private:
  btPersistentManifold* manifold_;
  bool ownsManifold_ = false;
};

}  // namespace

btCollisionAlgorithm* TriggerDispatcher::findAlgorithm(const btCollisionObjectWrapper* body0Wrap,
                                                       const btCollisionObjectWrapper* body1Wrap,
                                                       btPersistentManifold* sharedManifold,
                                                       ebtDispatcherQueryType queryType) {
  const bool trigger = !body0Wrap->getCollisionObject()->hasContactResponse() ||
                       !body1Wrap->getCollisionObject()->hasContactResponse();
  // Closest-point queries need real distances, so they stay with Bullet's algorithms.
  if (queryType == BT_CONTACT_POINT_ALGORITHMS && trigger &&
      Primitive(body0Wrap->getCollisionShape()) && Primitive(body1Wrap->getCollisionShape())) {
    btCollisionAlgorithmConstructionInfo ci;
    ci.m_dispatcher1 = this;
    ci.m_manifold = sharedManifold;
    // The memory has to come from the dispatcher, because Bullet destroys an algorithm by calling
    // its destructor and handing the block back to the dispatcher.
    void* memory = allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
    return new (memory) TriggerOverlapAlgorithm(ci, body0Wrap, body1Wrap);
  }
  // Compound shapes also go this way; Bullet's compound algorithm then asks this dispatcher again
  // for each child, and box or sphere children get the plain test after all.
  return btCollisionDispatcher::findAlgorithm(body0Wrap, body1Wrap, sharedManifold, queryType);
}

}  // namespace engine::detail
