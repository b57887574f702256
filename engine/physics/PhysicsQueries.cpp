/*
 * Answers ray and sphere queries in two passes over the current physics world. Bullet's broadphase
 * first gathers objects whose bounds may be hit into a shared scratch list. Each object is then
 * expanded into its colliders, which are filtered by layer and trigger setting and tested exactly
 * at their simulated pose. A raycast keeps the nearest hit, while an overlap appends each match to
 * the caller's list.
 */
#include "engine/physics/PhysicsQueries.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

namespace {

// Long enough for any level, short enough for float ray-box tests in the broadphase.
constexpr float kMaxRayLength = 1e6f;

// Gathers objects without judging them, since one object can stand for several colliders that need
// testing one by one.
struct Candidates : btBroadphaseRayCallback {
  std::vector<const btCollisionObject*>* out = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

struct BoxCandidates : btBroadphaseAabbCallback {
  std::vector<const btCollisionObject*>* out = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

// Reused between queries (not re-entrant: queries run no game code).
std::vector<const btCollisionObject*>& Scratch() {
  static std::vector<const btCollisionObject*> objects;
  objects.clear();
  return objects;
}

}  // namespace

// A Body handle yields its solids only. Triggers on the body have objects of their own and turn up
// as separate candidates.
template <typename F>
void PhysicsQueries::ForEachCollider(const btCollisionObject* object, F&& f) {
  auto* h = static_cast<const PhysicsHandle*>(object->getUserPointer());
  if (!h) return;
  if (h->kind != PhysicsHandle::Kind::Body) {
    f(h->collider);
    return;
  }
  for (Collider* c : h->body->solids_) f(c);
}

// The mask is tested per collider because the solids of one body may sit on different layers. A
// zero simId_ means the collider is not simulating.
bool PhysicsQueries::Accepts(const Collider* c, uint32_t layerMask, bool triggers) {
  if (!c->simId_ || !c->shape_) return false;
  if (c->isTrigger_ && !triggers) return false;
  if (c->body_ && !c->body_->detectCollisions_) return false;
  return (layerMask >> c->gameObject()->layer()) & 1u;
}

bool PhysicsQueries::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                             bool triggers) {
  PhysicsWorld& world = PhysicsWorld::Get();
  // Must run before the broadphase is read: it files pending colliders and refreshes bounds left
  // stale by the last step.
  world.PrepareQuery();
  const float length = std::min(maxDistance, kMaxRayLength);
  Candidates cb;
  cb.out = &Scratch();
  // Bullet's ray-box test wants the inverse direction and a sign flag for each axis. A component
  // of -0.5 gives -2 and flag 1; a zero component gets a huge value instead of a division by zero.
  for (int i = 0; i < 3; ++i) {
    const float d = ray.direction[i];
    cb.m_rayDirectionInverse[i] = d == 0.0f ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d;
    cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.0 ? 1u : 0u;
  }
  cb.m_lambda_max = length;
  world.broadphase()->rayTest(ToBt(ray.origin), ToBt(ray.GetPoint(length)), cb);

  float best = length;
  bool found = false;
  for (const btCollisionObject* o : *cb.out) {
    ForEachCollider(o, [&](Collider* c) {
      if (!Accepts(c, layerMask, triggers)) return;
      Vector3 pos;
      Quaternion rot;
      world.ShapePose(c, pos, rot);
      float distance = 0.0f;
      Vector3 normal;
      if (!c->RaycastShape(pos, rot, c->shapeScale_, ray, best, distance, normal)) return;
      // The first hit counts even at exactly the full length. Later ones must be strictly nearer,
      // so on a tie the collider found first stays.
      if (found && distance >= best) return;
      found = true;
      best = distance;
      hit.collider = c;
      hit.distance = distance;
      hit.point = ray.GetPoint(distance);
      hit.normal = normal;
    });
  }
  return found;
}

void PhysicsQueries::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                   bool triggers, std::vector<Collider*>& out) {
  PhysicsWorld& world = PhysicsWorld::Get();
  world.PrepareQuery();
  BoxCandidates cb;
  cb.out = &Scratch();
  const btVector3 r(radius, radius, radius);
  // The cube around the sphere is only a coarse filter: with radius 1 its corners lie about 1.73
  // from the centre, so the exact test still has to decide.
  world.broadphase()->aabbTest(ToBt(center) - r, ToBt(center) + r, cb);
  for (const btCollisionObject* o : *cb.out) {
    ForEachCollider(o, [&](Collider* c) {
      if (!Accepts(c, layerMask, triggers)) return;
      Vector3 pos;
      Quaternion rot;
      world.ShapePose(c, pos, rot);
      if (c->OverlapsSphere(pos, rot, c->shapeScale_, center, radius)) out.push_back(c);
    });
  }
}

}  // namespace engine::detail
