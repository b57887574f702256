#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace engine::detail {

// Bullet's dispatcher, except that a pair involving a trigger (an object without
// contact response) of boxes and spheres gets a plain overlap test: a trigger only
// needs to know that the shapes overlap, not the contact points and their caching.
// An overlap shows as one manifold point at negative distance, so the contact reader
// treats it like any other touching point.
class TriggerDispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;

  btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* body0Wrap,
                                      const btCollisionObjectWrapper* body1Wrap,
                                      btPersistentManifold* sharedManifold,
                                      ebtDispatcherQueryType queryType) override;
};

}  // namespace engine::detail
