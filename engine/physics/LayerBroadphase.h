#pragma once

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <cstdint>
#include <memory>

namespace engine::detail {

// A bounding-volume-tree broadphase that keeps the objects of each layer that ignores
// itself in a tree of their own, never tested against itself. Bullet's own tree
// broadphase re-tests a moved object against every overlapping neighbour, so a crowd
// of mutually ignoring bodies moving together (trash pushed along by a hull) costs
// the square of its size each step; here it costs a look into the other trees.
//
// A proxy's group is its layer bits and its mask the layers it may touch (see
// PhysicsWorld). Proxies of one self-ignoring layer share that layer's tree, proxies
// that can never pair (no layers, or an empty mask) an inert tree, and everything
// else one mixed tree. Pairs are found where fattened bounds overlap, when a proxy
// is made or moves out of its fattened bounds, and dropped once those stop
// overlapping.
class LayerBroadphase final : public btBroadphaseInterface {
 public:
  LayerBroadphase();
  ~LayerBroadphase() override;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                 void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                 btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin = btVector3(0, 0, 0),
               const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  btOverlappingPairCache* getOverlappingPairCache() override { return pairs_.get(); }
  const btOverlappingPairCache* getOverlappingPairCache() const override { return pairs_.get(); }
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void printStats() override {}

 private:
  struct Proxy : btBroadphaseProxy {
    using btBroadphaseProxy::btBroadphaseProxy;
    btDbvtNode* leaf = nullptr;
    int tree = 0;
  };
  static constexpr int kMixedTree = 32;
  static constexpr int kInertTree = 33;
  static constexpr int kTrees = 34;

  static int TreeFor(int group, int mask);
  void FindPairs(Proxy* proxy);
  void NoteTree(int tree);

  btDbvt trees_[kTrees];
  uint64_t filled_ = 0;  // bit t: tree t has leaves
  std::unique_ptr<btHashedOverlappingPairCache> pairs_;
  int nextUid_ = 1;
  btAlignedObjectArray<const btDbvtNode*> rayStack_;
};

}  // namespace engine::detail
