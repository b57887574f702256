/*
 * Sorts proxies into bounding-volume trees by layer and maintains the cache of overlapping pairs.
 * Creating a proxy, or moving it out of its fattened bounds, searches the trees it may touch and
 * adds pairs; calculateOverlappingPairs later removes those whose fattened bounds have parted. The
 * filled_ mask has to follow each insertion and removal, because searches and queries visit only
 * the trees whose bit is set.
 */
#include "engine/physics/LayerBroadphase.h"

#include <bit>

namespace engine::detail {

namespace {

// How far bounds are fattened in the tree (units), so small moves do not re-insert.
constexpr btScalar kMargin = 0.05f;
// How many steps of motion the bounds are fattened by ahead of a moving object.
constexpr btScalar kLookahead = 4.0f;

// Passes each leaf's proxy to a Bullet callback. The callback's return value is ignored, so it
// can't stop the walk.
struct LeafVisitor : btDbvt::ICollide {
  explicit LeafVisitor(btBroadphaseAabbCallback& cb) : callback(cb) {}
  void Process(const btDbvtNode* leaf) override {
    callback.process(static_cast<const btBroadphaseProxy*>(leaf->data));
  }
  btBroadphaseAabbCallback& callback;
};

}  // namespace

LayerBroadphase::LayerBroadphase() : pairs_(std::make_unique<btHashedOverlappingPairCache>()) {}

LayerBroadphase::~LayerBroadphase() = default;

// Picks a proxy's tree from its filter bits. Group 0b100 with mask 0b011 ignores itself and goes
// to tree 2; with mask 0b111 it goes to the mixed tree, as does a group of several bits. The
// unsigned casts let bit 31 count as an ordinary layer.
int LayerBroadphase::TreeFor(int group, int mask) {
  const auto layers = static_cast<uint32_t>(group);
  const auto touches = static_cast<uint32_t>(mask);
  if (layers == 0 || touches == 0) return kInertTree;
  if (std::has_single_bit(layers) && (layers & touches) == 0) return std::countr_zero(layers);
  return kMixedTree;
}

// Call after a leaf is added or removed. The shift is 64-bit because tree numbers go past 31.
void LayerBroadphase::NoteTree(int tree) {
  if (trees_[tree].m_leaves > 0)
    filled_ |= uint64_t{1} << tree;
  else
    filled_ &= ~(uint64_t{1} << tree);
}

btBroadphaseProxy* LayerBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                int /*shapeType*/, void* userPtr,
                                                int collisionFilterGroup, int collisionFilterMask,
                                                btDispatcher* /*dispatcher*/) {
  auto* proxy = new Proxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
  proxy->m_uniqueId = nextUid_++;
  proxy->tree = TreeFor(collisionFilterGroup, collisionFilterMask);
  btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  volume.Expand(btVector3(kMargin, kMargin, kMargin));
  proxy->leaf = trees_[proxy->tree].insert(volume, proxy);
  NoteTree(proxy->tree);
  // Comes after the insertion, since the search uses the leaf's volume.
  FindPairs(proxy);
  return proxy;
}

void LayerBroadphase::destroyProxy(btBroadphaseProxy* absProxy, btDispatcher* dispatcher) {
  auto* proxy = static_cast<Proxy*>(absProxy);
  trees_[proxy->tree].remove(proxy->leaf);
  NoteTree(proxy->tree);
  // The cache holds pointers to the proxy, so its pairs must go before the delete.
  pairs_->removeOverlappingPairsContainingProxy(proxy, dispatcher);
  delete proxy;
}

void LayerBroadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin,
                              const btVector3& aabbMax, btDispatcher* /*dispatcher*/) {
  auto* proxy = static_cast<Proxy*>(absProxy);
  // Fatten along the motion since the last call, by a few such moves (at most the
  // object's half size), so a steadily moving object is re-inserted only now and then.
  const btVector3 half = (aabbMax - aabbMin) * btScalar(0.5);
  // Needs the old minimum, so it comes before the bounds are overwritten. A move of 0.1 gives a
  // lead of 0.4, which a half size of 0.3 clamps to 0.3.
  btVector3 lead = (aabbMin - proxy->m_aabbMin) * kLookahead;
  for (int i = 0; i < 3; ++i) lead[i] = btClamped(lead[i], -half[i], half[i]);
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
  btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  // The update returns false while the new bounds still fit inside the fattened leaf. The pairs
  // then stay as they are.
  if (trees_[proxy->tree].update(proxy->leaf, volume, lead, kMargin)) FindPairs(proxy);
}

void LayerBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin,
                              btVector3& aabbMax) const {
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

void LayerBroadphase::FindPairs(Proxy* proxy) {
  if (proxy->tree == kInertTree) return;
  struct Collector : btDbvt::ICollide {
    btOverlappingPairCache* pairs;
    Proxy* self;
    void Process(const btDbvtNode* leaf) override {
      auto* other = static_cast<Proxy*>(leaf->data);
      // The pair cache applies both proxies' filters and returns the existing entry for a known
      // pair, so unsuitable or repeated finds do no harm.
      if (other != self) pairs->addOverlappingPair(self, other);
    }
  } collector;
  collector.pairs = pairs_.get();
  collector.self = proxy;
  // The trees of the layers it may touch, and the mixed one; never the inert one.
  uint64_t trees = (static_cast<uint64_t>(static_cast<uint32_t>(proxy->m_collisionFilterMask)) |
                    (uint64_t{1} << kMixedTree)) &
                   filled_;
  while (trees) {
    const int t = std::countr_zero(trees);
    // Clears the lowest set bit, the tree just taken.
    trees &= trees - 1;
    trees_[t].collideTV(trees_[t].m_root, proxy->leaf->volume, collector);
  }
}

void LayerBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // One small pass per call keeps the trees balanced as leaves are re-inserted.
  for (int t = 0; t < kTrees; ++t)
    if (trees_[t].m_leaves > 0) trees_[t].optimizeIncremental(1);
  struct Parted : btOverlapCallback {
    bool processOverlap(btBroadphasePair& pair) override {
      auto* a = static_cast<Proxy*>(pair.m_pProxy0);
      auto* b = static_cast<Proxy*>(pair.m_pProxy1);
      // Returning true removes the pair. The test must use the fattened volumes: a pair dropped on
      // its tight bounds would not be found again while both proxies stay inside their leaves.
      return !Intersect(a->leaf->volume, b->leaf->volume);
    }
  } parted;
  pairs_->processAllOverlappingPairs(&parted, dispatcher);
}

void LayerBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                              btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
  LeafVisitor visitor(callback);
  // Queries visit the inert tree too, as an object that never pairs can still be hit. The
  // traversal stack is shared between calls, so one ray must finish before the next begins.
  uint64_t trees = filled_;
  while (trees) {
    const int t = std::countr_zero(trees);
    trees &= trees - 1;
    trees_[t].rayTestInternal(trees_[t].m_root, rayFrom, rayTo, callback.m_rayDirectionInverse,
                              callback.m_signs, callback.m_lambda_max, aabbMin, aabbMax, rayStack_,
                              visitor);
  }
}

void LayerBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
  LeafVisitor visitor(callback);
  const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  uint64_t trees = filled_;
  while (trees) {
    const int t = std::countr_zero(trees);
    trees &= trees - 1;
    // Compares against fattened leaves, so the callback can also receive proxies slightly outside
    // the box.
    trees_[t].collideTV(trees_[t].m_root, volume, visitor);
  }
}

// Merges the root volumes, so the result includes the fattening. With no proxies it is a zero-size
// box at the origin.
void LayerBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  bool any = false;
  btDbvtVolume bounds;
  for (int t = 0; t < kTrees; ++t) {
    if (!trees_[t].m_root) continue;
    if (!any)
      bounds = trees_[t].m_root->volume;
    else
      Merge(bounds, trees_[t].m_root->volume, bounds);
    any = true;
  }
  if (!any) bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
  aabbMin = bounds.Mins();
  aabbMax = bounds.Maxs();
}

}  // namespace engine::detail
