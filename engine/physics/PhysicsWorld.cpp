/*
 * Keeps a Bullet world in line with the scene's colliders and rigidbodies and drives it.
 * Components that enter or change are queued, and Flush turns the queues into Bullet objects:
 * bodies first, then colliders, then the combined shapes of bodies. Step syncs moved transforms,
 * admits late bodies, applies requested moves, runs Bullet, writes poses back and delivers
 * messages, in that order. Change stamps tell a transform moved by the game from one written here.
 * Shapes are owned outside Bullet, so an object leaves the world before its shape is replaced.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

namespace {

PhysicsWorld* g_instance = nullptr;

// A child shape placed exactly on its body can be the body's shape by itself.
constexpr float kPoseEpsilon = 1e-5f;

// The dot product is taken as an absolute value because q and -q are the same rotation, yet their
// dot is -1.
bool SamePose(const Vector3& p, const Quaternion& q, const Vector3& p2, const Quaternion& q2) {
  return (p - p2).sqrMagnitude() <= kPoseEpsilon * kPoseEpsilon &&
         std::fabs(Quaternion::Dot(q, q2)) >= 1.0f - kPoseEpsilon;
}

// Bullet sets the broadphase handle when an object is added and clears it on removal, so the
// handle itself tells membership and no separate flag can drift.
bool InBulletWorld(const btCollisionObject* o) {
  return o && o->getBroadphaseHandle() != nullptr;
}

// The broadphase proxy carries the layer bits too, so the pair filter can turn most
// pairs down without leaving the broadphase's own memory.
int ProxyGroup(const PhysicsHandle& h) {
  // The cast keeps the bits as they are, with layer 31 in the sign bit; the pair filter only ANDs
  // them and compares with zero.
  return static_cast<int>(h.layers);
}
int ProxyMask(const PhysicsHandle& h) {
  // A zero mask fails the filter against every group, so a body with detectCollisions off is
  // turned down at the proxy stage.
  return h.detect ? static_cast<int>(h.collidesWith) : 0;
}

}  // namespace

// ---- lifetime ------------------------------------------------------------------

template <typename T>
void PhysicsWorld::SwapRemove(std::vector<Tracked<T>>& list, int32_t& index) {
  // Removes in constant time by moving the last entry into the gap, so list order is not kept.
  // With four entries and index 1, entry 3 moves to slot 1 and its item's listIndex_ becomes 1. An
  // index of -1 means the item is not listed.
  if (index < 0) return;
  const auto i = static_cast<std::size_t>(index);
  list[i] = list.back();
  list[i].item->listIndex_ = index;
  list.pop_back();
  // Cleared last because index is the leaving item's own field: when that item is the final entry,
  // the lines above write to it once more.
  index = -1;
}

PhysicsWorld& PhysicsWorld::Get() {
  static PhysicsWorld world;
  return world;
}

// Null until the first Get() has finished building the world, and again once it is destroyed, so
// callers can notify a world without creating one.
PhysicsWorld* PhysicsWorld::IfAlive() {
  return g_instance;
}

// The simulation world takes raw pointers to the configuration, dispatcher, broadphase and solver,
// so these must be built before it and outlive it.
PhysicsWorld::PhysicsWorld() {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<TriggerDispatcher>(config_.get());
  broadphase_ = std::make_unique<LayerBroadphase>();
  // Set before any object is added, so no pair enters the cache unfiltered.
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
  solver_ = std::make_unique<DepenetrationSolver>();
  world_ = std::make_unique<SimulationWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                             config_.get());
  world_->setGravity(ToBt(gravity_));
  world_->getSolverInfo().m_numIterations = solverIterations_;
  // No continuous collision: bounds need not stretch over the coming motion.
  world_->getDispatchInfo().m_useContinuous = false;
  // These two callbacks are globals of Bullet rather than settings of this world; they apply the
  // layer matrix between child shapes.
  gCompoundChildShapePairCallback = &ChildShapesCollide;
  gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
  dampingStep_ = Time::fixedDeltaTime();
  layerChanged_ =
      GameObject::OnLayerChanged().Connect([this](GameObject* go) { OnLayerChanged(go); });
  g_instance = this;
}

// Torn down at exit only, when the frame loop no longer runs (and the World may be
// gone already): the hook is left alone.
PhysicsWorld::~PhysicsWorld() {
  g_instance = nullptr;
}

// ---- settings ------------------------------------------------------------------

void PhysicsWorld::SetGravity(const Vector3& g) {
  gravity_ = g;
  world_->setGravity(ToBt(g));
  // Bullet only updates awake bodies; a sleeper would wake with the old gravity.
  for (const auto& t : bodies_) t.item->ApplyGravity();
}

void PhysicsWorld::SetSolverIterations(int iterations) {
  solverIterations_ = iterations;
  world_->getSolverInfo().m_numIterations = iterations;
}

void PhysicsWorld::SetSleepThreshold(float energy) {
  sleepThreshold_ = energy;
  for (const auto& t : bodies_) t.item->ApplySleepThresholds();
}

// ---- frame loop ----------------------------------------------------------------

void PhysicsWorld::AddHook() {
  // The token lives inside the hook: once World::Reset(true) drops the hook, the
  // weak reference expires and the next component reinstalls it.
  auto token = std::make_shared<int>(0);
  hookToken_ = token;
  hookId_ = World::Get().AddHook(
      FramePhase::FixedStep, [token]() { PhysicsWorld::Get().Step(Time::fixedDeltaTime()); },
      Physics::kHookOrder);
}

void PhysicsWorld::Install() {
  // Installing by hand also restores automatic installing, which EnsureInstalled refuses while
  // manual_ is set.
  manual_ = false;
  if (!IsInstalled()) AddHook();
}

void PhysicsWorld::Uninstall() {
  // Set even when no hook is present; otherwise the next collider or body to enter would install
  // one.
  manual_ = true;
  if (IsInstalled()) World::Get().RemoveHook(hookId_);
  hookToken_.reset();
}

void PhysicsWorld::EnsureInstalled() {
  if (!manual_ && !IsInstalled()) AddHook();
}

// ---- membership ----------------------------------------------------------------

void PhysicsWorld::MarkDirty(Collider* c) {
  // dirtyIndex_ is both the queued mark and the slot number, with -1 for not queued. An item that
  // leaves has its slot set to null rather than erased, so the indices of the others stay right
  // and Flush skips the gap.
  if (c->dirtyIndex_ >= 0) return;
  c->dirtyIndex_ = static_cast<int32_t>(dirtyColliders_.size());
  dirtyColliders_.push_back(c);
}

void PhysicsWorld::MarkDirty(Rigidbody* b) {
  if (b->dirtyIndex_ >= 0) return;
  b->dirtyIndex_ = static_cast<int32_t>(dirtyBodies_.size());
  dirtyBodies_.push_back(b);
}

void PhysicsWorld::MarkShapeDirty(Rigidbody* b) {
  if (b->shapeDirty_) return;
  b->shapeDirty_ = true;
  shapeDirty_.push_back(b);
}

// Walks upwards from the collider's own object, so the nearest body wins. Inactive objects are
// passed over without ending the walk, and so is a body marked removing_, which lets its colliders
// find their next owner while it goes.
Rigidbody* PhysicsWorld::FindBody(const Collider* c) {
  for (Transform* t = c->transform(); t; t = t->parent()) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) continue;
    if (auto* b = go->GetComponent<Rigidbody>(); b && !b->removing_) return b;
  }
  return nullptr;
}

void PhysicsWorld::Link(Collider* c, Rigidbody* b) {
  c->body_ = b;
  if (b) b->colliders_.push_back(c);
  Tracked<Collider>& t = TrackOf(c);
  // True only when the collider sits on the body's own transform. SyncTransforms then handles it
  // together with the body and leaves it out of the separate collider pass.
  t.followsBody = b && t.transform == b->transform();
}

void PhysicsWorld::Unlink(Collider* c) {
  if (!c->body_) return;
  std::erase(c->body_->colliders_, c);
  c->body_ = nullptr;
  TrackOf(c).followsBody = false;
}

bool PhysicsWorld::InSync(const Collider* c) const {
  const Tracked<Collider>& t = colliders_[c->listIndex_];
  return t.transform->changeStamp() == t.stamp;
}

// Accepts the transform's present stamp as already known, so the next sync does not take the
// change for a move. An unlisted body has no entry to update.
void PhysicsWorld::MarkSynced(Rigidbody* b) {
  if (b->listIndex_ < 0) return;
  Tracked<Rigidbody>& t = TrackOf(b);
  t.stamp = t.transform->changeStamp();
}

void PhysicsWorld::EnterCollider(Collider* c) {
  EnsureInstalled();
  c->simId_ = nextSimId_++;
  // Zero is reserved for a collider that is not simulating, so the counter skips it when it wraps
  // around.
  if (nextSimId_ == 0) nextSimId_ = 1;
  c->listIndex_ = static_cast<int32_t>(colliders_.size());
  // Listed before Link runs, because Link writes followsBody into this entry.
  colliders_.push_back({c, c->transform(), c->transform()->changeStamp(), false});
  Track(c);
  Link(c, FindBody(c));
  MarkDirty(c);
}

// The order matters. Detach needs body_ to rebuild the owner's shape, so it precedes Unlink, and
// Unlink writes to the tracked entry, so it precedes SwapRemove. A collider that is not simulating
// is ignored, which makes a second call harmless.
void PhysicsWorld::LeaveCollider(Collider* c, bool notify) {
  if (!c->simId_) return;
  Detach(c);
  Unlink(c);
  Untrack(c);
  SwapRemove(colliders_, c->listIndex_);
  if (c->dirtyIndex_ >= 0) {
    dirtyColliders_[static_cast<std::size_t>(c->dirtyIndex_)] = nullptr;
    c->dirtyIndex_ = -1;
  }
  const uint32_t id = c->simId_;
  c->simId_ = 0;
  // Last: the exits run game code, which sees the collider fully gone.
  tracker_.EndContacts(c, id, notify);
}

void PhysicsWorld::ColliderChanged(Collider* c) {
  // Outside the simulation there is nothing to update; EnterCollider queues the collider when it
  // comes in.
  if (c->simId_) MarkDirty(c);
}

void PhysicsWorld::Detach(Collider* c) {
  if (InBulletWorld(c->object_.get())) world_->removeCollisionObject(c->object_.get());
  if (c->inShape_) {
    // The body's shape may be this collider's own shape: rebuild it now, before the
    // shape can be freed.
    c->inShape_ = false;
    RebuildShape(c->body_);
  }
}

// Files the item under its transform so that SyncTransforms can go straight from a changed
// transform to the bodies and colliders on it. Each Watch here is matched by the Unwatch in
// Untrack.
template <typename T>
void PhysicsWorld::Track(T* item) {
  Transform* t = item->transform();
  onTransform_[t].ListOf(item).push_back(item);
  t->Watch(Transform::kPhysicsJournal);
}

template <typename T>
void PhysicsWorld::Untrack(T* item) {
  Transform* t = item->transform();
  auto it = onTransform_.find(t);
  if (it == onTransform_.end()) return;
  std::erase(it->second.ListOf(item), item);
  // The map is keyed by raw pointers, so an entry goes as soon as nothing physical is left on the
  // transform.
  if (it->second.bodies.empty() && it->second.colliders.empty()) onTransform_.erase(it);
  t->Unwatch(Transform::kPhysicsJournal);
}

// Only registers and queues the body. It reaches Bullet through Flush and TakeIn, which mark its
// shape dirty, and the rebuild that follows adds it.
void PhysicsWorld::EnterBody(Rigidbody* b) {
  EnsureInstalled();
  b->inSim_ = true;
  b->listIndex_ = static_cast<int32_t>(bodies_.size());
  bodies_.push_back({b, b->transform(), b->transform()->changeStamp(), false});
  Track(b);
  MarkDirty(b);
  // Colliders already simulating below it may belong to it now.
  for (Collider* c : b->gameObject()->GetComponentsInChildren<Collider>())
    if (c->simId_ && c->body_ != b) MarkDirty(c);
}

void PhysicsWorld::LeaveBody(Rigidbody* b) {
  if (!b->inSim_) return;
  CancelLateJoin(b);
  if (b->inWorld_) {
    world_->removeRigidBody(b->body_.get());
    b->inWorld_ = false;
  }
  // Its colliders look for another owner at the next Flush (or leave with it).
  std::vector<Collider*> orphans;
  orphans.swap(b->colliders_);
  for (Collider* c : orphans) {
    // A trigger's handle still names this body, so its object leaves Bullet now and is placed
    // afresh when the collider is refiled.
    if (InBulletWorld(c->object_.get())) world_->removeCollisionObject(c->object_.get());
    c->inShape_ = false;
    c->body_ = nullptr;
    TrackOf(c).followsBody = false;
    MarkDirty(c);
  }
  b->solids_.clear();
  // The Bullet body may be using the compound or a collider's own shape. It is pointed at the
  // empty shape first so that freeing either leaves no dangling pointer behind.
  b->body_->setCollisionShape(&emptyShape_);
  b->compound_.reset();
  if (b->movePending_) {
    std::erase(movers_, b);
    b->movePending_ = b->hasMovePosition_ = b->hasMoveRotation_ = false;
  }
  if (b->shapeDirty_) {
    std::erase(shapeDirty_, b);
    b->shapeDirty_ = false;
  }
  if (b->dirtyIndex_ >= 0) {
    dirtyBodies_[static_cast<std::size_t>(b->dirtyIndex_)] = nullptr;
    b->dirtyIndex_ = -1;
  }
  std::erase(movedKinematic_, b);
  Untrack(b);
  b->inSim_ = false;
  SwapRemove(bodies_, b->listIndex_);
}

void PhysicsWorld::BodyKindChanged(Rigidbody* b) {
  UpdateMassProps(b);
  if (b->inWorld_) RebuildShape(b);  // re-adds with the new flags and filter
  // Colliders with an object of their own in Bullet are the body's triggers. Their handles copy
  // detectCollisions from the body, so they are refreshed as well.
  for (Collider* c : b->colliders_) {
    if (!InBulletWorld(c->object_.get())) continue;
    UpdateOwnHandle(c);
    Refilter(c->object_.get());
  }
}

void PhysicsWorld::UpdateMassProps(Rigidbody* b) {
  btRigidBody* rb = b->body_.get();
  if (b->kinematic_) {
    rb->setMassProps(0, btVector3(0, 0, 0));
    // A massless body is static to Bullet, which would put it to sleep on adding.
    rb->setCollisionFlags(rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  } else {
    btVector3 inertia(0, 0, 0);
    // Inertia is computed from the current shape, which is why RebuildShape sets the shape before
    // calling this.
    rb->getCollisionShape()->calculateLocalInertia(b->mass_, inertia);
    rb->setMassProps(b->mass_, inertia);
  }
  rb->updateInertiaTensor();
  b->ApplyFactors();
}

void PhysicsWorld::AddMover(Rigidbody* b) {
  // Queues the body once, however many moves are asked for before the next ApplyMoves.
  if (b->movePending_) return;
  b->movePending_ = true;
  movers_.push_back(b);
}

// ---- building Bullet objects ---------------------------------------------------

void PhysicsWorld::Flush() {
  // One pass serves however many refilter requests came in since the last Flush.
  if (refilterAll_) {
    refilterAll_ = false;
    RefilterAll();
  }
  // Bodies go before colliders because a trigger is placed relative to its body's Bullet pose,
  // which TakeIn sets.
  for (std::size_t i = 0; i < dirtyBodies_.size(); ++i) {
    Rigidbody* b = dirtyBodies_[i];
    if (!b) continue;
    b->dirtyIndex_ = -1;
    if (!b->inSim_ || b->inWorld_) continue;
    // Such a body stays out of Bullet until JoinLate reaches it, or until something wakes it or a
    // query needs it.
    if (b->joinLate_)
      late_.push_back(b);
    else
      TakeIn(b);
  }
  dirtyBodies_.clear();
  for (std::size_t i = 0; i < dirtyColliders_.size(); ++i) {
    Collider* c = dirtyColliders_[i];
    if (!c) continue;
    c->dirtyIndex_ = -1;
    if (c->simId_) Refile(c);
  }
  dirtyColliders_.clear();
  RebuildDirtyShapes();
}

// Both poses are set alike so that Bullet sees no motion on entry, and the stamp is taken so that
// the next sync does not move the body again.
void PhysicsWorld::TakeIn(Rigidbody* b) {
  if (!b->inSim_ || b->inWorld_) return;
  Transform* t = b->transform();
  const btTransform pose = ToBt(t->position(), t->rotation());
  b->body_->setWorldTransform(pose);
  b->body_->setInterpolationWorldTransform(pose);
  TrackOf(b).stamp = t->changeStamp();
  MarkShapeDirty(b);  // the rebuild adds it to the world
}

void PhysicsWorld::CancelLateJoin(Rigidbody* b) {
  if (!b->joinLate_) return;
  b->joinLate_ = false;
  // The body may still be in dirtyBodies_ rather than here; the erase then finds nothing, and
  // Flush takes it in directly as the flag is now clear.
  std::erase(late_, b);
}

void PhysicsWorld::JoinLate(std::size_t most) {
  // First come, first in; each from where its transform is now.
  const std::size_t n = std::min(most, late_.size());
  for (std::size_t i = 0; i < n; ++i) {
    Rigidbody* b = late_[i];
    // Cleared before the rebuild below, which keeps a body with this flag out of the world.
    b->joinLate_ = false;
    TakeIn(b);
  }
  // With ten waiting and most at 4, the first four go in and the other six keep their order.
  late_.erase(late_.begin(), late_.begin() + static_cast<std::ptrdiff_t>(n));
  RebuildDirtyShapes();
}

// A body on the list may have been rebuilt meanwhile, for instance by Detach; its flag is then
// clear and it is skipped.
void PhysicsWorld::RebuildDirtyShapes() {
  for (std::size_t i = 0; i < shapeDirty_.size(); ++i)
    if (shapeDirty_[i]->shapeDirty_) RebuildShape(shapeDirty_[i]);
  shapeDirty_.clear();
}

// Settles a collider in three stages: its owner, its shape, and then its place in Bullet. Without
// a body it gets a static object, as a trigger on a body it gets its own object that follows
// along, and as a solid it becomes part of the body's shape.
void PhysicsWorld::Refile(Collider* c) {
  Rigidbody* want = FindBody(c);
  if (want != c->body_) {
    // Detach comes first because it rebuilds the old owner's shape without this collider, and
    // Unlink clears the pointer to that owner.
    Detach(c);
    Unlink(c);
    Link(c, want);
  }
  Transform* t = c->transform();
  const Vector3 scale = t->lossyScale();
  if (c->needsShape_ || !c->shape_ || scale != c->shapeScale_) {
    // Scale is built into the shape, so a new scale means a new shape. The assignment below frees
    // the old one, so nothing in Bullet may still use it.
    Detach(c);
    c->shape_ = c->CreateShape(scale);
    c->shape_->setUserPointer(c);
    c->shapeScale_ = scale;
    c->needsShape_ = false;
  }
  TrackOf(c).stamp = t->changeStamp();
  Rigidbody* b = c->body_;
  if (!b) {
    PlaceOwnObject(c, ToBt(t->TransformPoint(c->center_), t->rotation()));
    return;
  }
  PoseOnBody(c, b, scale, c->localPosition_, c->localRotation_);
  if (c->isTrigger_) {
    // A solid that has become a trigger has to leave the body's shape before it gets an object of
    // its own.
    if (c->inShape_) Detach(c);
    PlaceTrigger(c);
  } else {
    // The reverse case: a collider that was a trigger or static gives up its own object, or it
    // would be present twice.
    if (InBulletWorld(c->object_.get())) world_->removeCollisionObject(c->object_.get());
    c->inShape_ = true;
    MarkShapeDirty(b);
  }
}

// Describes a collider that has its own Bullet object. Solids on a body have none in the world, so
// having an owner means BodyTrigger here, and dynamic stays false because it applies to Body
// handles only.
void PhysicsWorld::UpdateOwnHandle(Collider* c) {
  PhysicsHandle& h = c->handle_;
  const int layer = c->gameObject()->layer();
  h.kind = c->body_ ? PhysicsHandle::Kind::BodyTrigger : PhysicsHandle::Kind::Static;
  h.trigger = c->isTrigger_;
  h.dynamic = false;
  h.detect = c->body_ ? c->body_->detectCollisions_ : true;
  h.layers = 1u << layer;
  h.collidesWith = LayerMatrix::Row(layer);
  h.body = c->body_;
  h.collider = c;
}

void PhysicsWorld::PlaceOwnObject(Collider* c, const btTransform& pose) {
  if (!c->object_) {
    c->object_ = std::make_unique<btCollisionObject>();
    c->object_->setUserPointer(&c->handle_);
  }
  btCollisionObject* o = c->object_.get();
  const bool onBody = c->body_ != nullptr;
  const bool wasIn = InBulletWorld(o);
  // Bullet's cached pairs hold algorithms chosen for the old shape, so a new shape or kind needs a
  // removal and a fresh add. The test reads the old kind from the handle and must therefore come
  // before UpdateOwnHandle overwrites it.
  if (wasIn && (o->getCollisionShape() != c->shape_.get() ||
                (c->handle_.kind == PhysicsHandle::Kind::BodyTrigger) != onBody)) {
    world_->removeCollisionObject(o);
  }
  o->setCollisionShape(c->shape_.get());
  int flags = onBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o->setCollisionFlags(flags);
  // Triggers stay awake so that sleeping bodies inside keep reporting; a static
  // solid sleeps, so bodies resting on it are not re-tested every step.
  o->forceActivationState(c->isTrigger_ || onBody ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  o->setWorldTransform(pose);
  o->setInterpolationWorldTransform(pose);
  o->setFriction(0.6f);
  UpdateOwnHandle(c);
  if (InBulletWorld(o))
    world_->updateSingleAabb(o);
  else
    world_->addCollisionObject(o, ProxyGroup(c->handle_), ProxyMask(c->handle_));
  // Sleeping bodies would not notice a static solid that appears or moves into them, so those
  // within its bounds are woken.
  if (!c->isTrigger_ && !onBody) WakeBodiesIn(o);
}

void PhysicsWorld::PlaceTrigger(Collider* c) {
  if (c->body_->joinLate_) return;  // placed when the body joins
  const btTransform pose =
      c->body_->body_->getWorldTransform() * ToBt(c->localPosition_, c->localRotation_);
  btCollisionObject* o = c->object_.get();
  // When shape and kind are unchanged, only the pose and bounds need updating; flags, handle and
  // filter bits stay as they are.
  if (InBulletWorld(o) && o->getCollisionShape() == c->shape_.get() &&
      c->handle_.kind == PhysicsHandle::Kind::BodyTrigger) {
    o->setWorldTransform(pose);
    world_->updateSingleAabb(o);
    return;
  }
  PlaceOwnObject(c, pose);
}

void PhysicsWorld::UpdateBodyHandle(Rigidbody* b) {
  PhysicsHandle& h = b->handle_;
  h.kind = PhysicsHandle::Kind::Body;
  h.trigger = false;
  h.dynamic = !b->kinematic_;
  h.detect = b->detectCollisions_;
  h.layers = 0;
  // Solids on layers 3 and 8 give the bits 0x108, and collidesWith becomes the union of both rows.
  // A pair admitted because of one layer is sorted out per child by ChildShapesCollide.
  for (Collider* c : b->solids_) h.layers |= 1u << c->gameObject()->layer();
  h.collidesWith = LayerMatrix::RowsOf(h.layers);
  h.body = b;
  h.collider = nullptr;
}

void PhysicsWorld::RebuildShape(Rigidbody* b) {
  btRigidBody* rb = b->body_.get();
  // The body leaves the world first, which drops its cached pairs; adding it again below picks up
  // the new shape, flags and filter bits.
  if (b->inWorld_) {
    world_->removeRigidBody(rb);
    b->inWorld_ = false;
  }
  b->solids_.clear();
  for (Collider* c : b->colliders_)
    if (c->inShape_) b->solids_.push_back(c);
  std::unique_ptr<btCompoundShape> compound;
  btCollisionShape* shape = &emptyShape_;
  if (b->solids_.size() == 1 &&
      SamePose(b->solids_[0]->localPosition_, b->solids_[0]->localRotation_, Vector3::zero,
               Quaternion::identity)) {
    shape = b->solids_[0]->shape_.get();
  } else if (!b->solids_.empty()) {
    // The first argument turns on Bullet's bounding-box tree over the children, used from nine
    // solids upwards; smaller compounds go without it.
    compound = std::make_unique<btCompoundShape>(b->solids_.size() > 8,
                                                 static_cast<int>(b->solids_.size()));
    for (Collider* c : b->solids_)
      compound->addChildShape(ToBt(c->localPosition_, c->localRotation_), c->shape_.get());
    shape = compound.get();
  }
  // The shape goes in before the mass update, which derives the inertia from it, and before the
  // old compound is freed.
  rb->setCollisionShape(shape);
  b->compound_ = std::move(compound);  // frees the old one, which nothing uses now
  UpdateMassProps(b);
  UpdateBodyHandle(b);
  b->shapeDirty_ = false;
  // A body that has left or is still waiting gets its shape prepared but stays out of the world.
  if (!b->inSim_ || b->joinLate_) return;
  int flags = rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b->kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rb->setCollisionFlags(flags);
  world_->addRigidBody(rb, ProxyGroup(b->handle_), ProxyMask(b->handle_));
  b->inWorld_ = true;
  b->ApplyGravity();  // addRigidBody resets it to the world's
  if (b->kinematic_) {
    rb->forceActivationState(DISABLE_DEACTIVATION);
  } else if (b->sleepOnEntry_) {
    rb->forceActivationState(ISLAND_SLEEPING);
  } else {
    rb->forceActivationState(ACTIVE_TAG);
    rb->setDeactivationTime(0);
  }
  // Counts for one entry only: a later rebuild adds a simulated body awake.
  b->sleepOnEntry_ = false;
  for (Collider* c : b->colliders_)
    if (c->isTrigger_ && c->object_) PlaceTrigger(c);
}

// Compares bounds, not exact shapes, so a body that is merely close may be woken too. Triggers,
// static colliders and kinematic bodies are passed over.
void PhysicsWorld::WakeBodiesIn(const btCollisionObject* object) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      auto* h = static_cast<const PhysicsHandle*>(o->getUserPointer());
      if (h && h->kind == PhysicsHandle::Kind::Body && h->dynamic) world->Wake(h->body);
      return true;
    }
    PhysicsWorld* world = nullptr;
  } waker;
  waker.world = this;
  btVector3 lo, hi;
  object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
  broadphase_->aabbTest(lo, hi, waker);
}

void PhysicsWorld::SetBodyPose(Rigidbody* b, const btTransform& pose, bool teleport) {
  btRigidBody* rb = b->body_.get();
  rb->setWorldTransform(pose);
  // Without the interpolation pose Bullet derives a kinematic body's velocity from
  // the move, which is what lets it push.
  if (teleport) rb->setInterpolationWorldTransform(pose);
  Wake(b);
  // The bounds have to follow the new pose, or the broadphase would go on pairing the body at its
  // old place.
  if (b->inWorld_) world_->UpdateAabb(rb);
}

void PhysicsWorld::Wake(Rigidbody* b) {
  // Waking a waiting body brings it in ahead of its turn. TakeIn only marks its shape dirty, so
  // inWorld_ is still false below and the next shape rebuild adds it.
  if (b->joinLate_) {
    CancelLateJoin(b);
    TakeIn(b);
  }
  b->sleepOnEntry_ = false;
  btRigidBody* rb = b->body_.get();
  if (b->kinematic_) {
    if (rb->getActivationState() == ISLAND_SLEEPING) {
      // Resume from where it is, not with a jump from where it fell asleep.
      rb->setInterpolationWorldTransform(rb->getWorldTransform());
      rb->forceActivationState(DISABLE_DEACTIVATION);
    }
  } else {
    rb->activate(true);
  }
  if (b->inWorld_) world_->NoteAwake(rb);
}

void PhysicsWorld::Refilter(btCollisionObject* o) {
  // Callers refresh the handle first, since the proxy bits are copied from it, and the object must
  // be in Bullet, as otherwise there is no proxy to write to.
  auto* h = static_cast<const PhysicsHandle*>(o->getUserPointer());
  btBroadphaseProxy* proxy = o->getBroadphaseHandle();
  proxy->m_collisionFilterGroup = ProxyGroup(*h);
  proxy->m_collisionFilterMask = ProxyMask(*h);
  // A new proxy drops the old pairs and asks the filter about every overlap afresh.
  world_->refreshBroadphaseProxy(o);
}

void PhysicsWorld::OnLayerChanged(GameObject* go) {
  for (Collider* c : go->GetComponents<Collider>()) {
    if (!c->simId_) continue;
    if (InBulletWorld(c->object_.get())) {
      UpdateOwnHandle(c);
      Refilter(c->object_.get());
    }
    // A solid's layer is one part of the union in its body's handle, so the whole body has to be
    // filtered again.
    if (c->inShape_ && c->body_->inWorld_) {
      UpdateBodyHandle(c->body_);
      Refilter(c->body_->body_.get());
    }
  }
}

// Handles hold copies of matrix rows in collidesWith, so each is rebuilt before its proxy is
// refiltered; refreshing the proxies alone would reuse the old rows.
void PhysicsWorld::RefilterAll() {
  for (const auto& t : colliders_) {
    Collider* c = t.item;
    if (!InBulletWorld(c->object_.get())) continue;
    UpdateOwnHandle(c);
    Refilter(c->object_.get());
  }
  for (const auto& t : bodies_) {
    Rigidbody* b = t.item;
    if (!b->inWorld_) continue;
    UpdateBodyHandle(b);
    Refilter(b->body_.get());
  }
}

// ---- the step ------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
  Flush();
  // Only what sits on a transform that changed since the last sync, in the lists' order
  // (bodies, then colliders), as a walk of both lists would meet them.
  movedBodies_.clear();
  movedColliders_.clear();
  for (const Transform* changed : Transform::TakeChanged(Transform::kPhysicsJournal)) {
    auto it = onTransform_.find(changed);
    if (it == onTransform_.end()) continue;
    for (Rigidbody* b : it->second.bodies) movedBodies_.push_back(b->listIndex_);
    for (Collider* c : it->second.colliders) movedColliders_.push_back(c->listIndex_);
  }
  std::sort(movedBodies_.begin(), movedBodies_.end());
  std::sort(movedColliders_.begin(), movedColliders_.end());
  for (const int32_t i : movedBodies_) {
    Tracked<Rigidbody>& t = bodies_[static_cast<std::size_t>(i)];
    const uint64_t stamp = t.transform->changeStamp();
    // A body taken in by the Flush above already carries the current stamp and is skipped. One not
    // yet in the world keeps its old stamp, and TakeIn reads its transform later.
    if (stamp == t.stamp || !t.item->inWorld_) continue;
    t.stamp = stamp;
    Rigidbody* b = t.item;
    SetBodyPose(b, ToBt(t.transform->position(), t.transform->rotation()), !b->kinematic_);
    // The transform holds this pose: a step that leaves the body there writes nothing.
    t.written = true;
    // Read back from Bullet rather than computed again, because WriteBack compares this pose with
    // the body's exactly.
    t.pose = b->body_->getWorldTransform();
    followers_.assign(b->colliders_.begin(), b->colliders_.end());  // Moved may re-file
    for (Collider* c : followers_)
      if (c->simId_ && TrackOf(c).followsBody) Moved(c);
  }
  // Colliders on their body's transform went along above.
  for (const int32_t i : movedColliders_) {
    const Tracked<Collider>& t = colliders_[static_cast<std::size_t>(i)];
    // The stamp is checked again because Flush may have refiled the collider already, which brings
    // its stamp up to date.
    if (!t.followsBody && t.transform->changeStamp() != t.stamp) Moved(t.item);
  }
  RebuildDirtyShapes();
}

// Gives the collider's pose in its body's space. On the same object, a centre of (1, 0, 0) with
// scale (2, 1, 1) becomes (2, 0, 0), with no rotation of its own.
void PhysicsWorld::PoseOnBody(const Collider* c, const Rigidbody* b, const Vector3& scale,
                              Vector3& position, Quaternion& rotation) {
  if (b->gameObject() == c->gameObject()) {
    // On the body's own transform, whatever moved it: only its centre, scaled.
    position = Vector3(c->center_.x * scale.x, c->center_.y * scale.y, c->center_.z * scale.z);
    rotation = Quaternion::identity;
    return;
  }
  Transform* t = c->transform();
  Transform* bt = b->transform();
  // World positions already include scale, so only the body's position and rotation are taken out.
  // For an unrotated body at (10, 0, 0), a centre at (12, 1, 0) becomes (2, 1, 0).
  const Quaternion inv = Quaternion::Inverse(bt->rotation());
  position = inv * (t->TransformPoint(c->center_) - bt->position());
  rotation = inv * t->rotation();
}

void PhysicsWorld::Moved(Collider* c) {
  Transform* t = c->transform();
  // A collider on its own body's object keeps that body whatever moved: the walk up the
  // parents would stop at its own object.
  Rigidbody* own = c->body_;
  const bool keepsBody = own && own->gameObject() == c->gameObject() && !own->removing_ &&
                         c->gameObject()->activeInHierarchy();
  const Vector3 scale = t->lossyScale();
  // A new owner, a new scale or a missing shape needs the full Refile; what follows handles a
  // change of pose alone.
  if ((!keepsBody && FindBody(c) != c->body_) || scale != c->shapeScale_ || !c->shape_) {
    Refile(c);
    return;
  }
  TrackOf(c).stamp = t->changeStamp();
  Rigidbody* b = c->body_;
  if (!b) {
    PlaceOwnObject(c, ToBt(t->TransformPoint(c->center_), t->rotation()));
    return;
  }
  Vector3 lp;
  Quaternion lr;
  PoseOnBody(c, b, scale, lp, lr);
  // When a shared parent moves body and collider together, the pose on the body stays the same
  // within tolerance and the costly shape rebuild is avoided.
  if (!SamePose(lp, lr, c->localPosition_, c->localRotation_)) {
    c->localPosition_ = lp;
    c->localRotation_ = lr;
    if (c->inShape_) MarkShapeDirty(b);
  }
  // Placed even when its pose on the body is unchanged, because the body itself may have moved.
  if (c->isTrigger_) PlaceTrigger(c);
}

void PhysicsWorld::ApplyMoves() {
  for (Rigidbody* b : movers_) {
    // Starts from the current pose, so a request for position alone keeps the rotation, and the
    // other way round.
    btTransform pose = b->body_->getWorldTransform();
    if (b->hasMovePosition_) pose.setOrigin(ToBt(b->movePosition_));
    if (b->hasMoveRotation_) pose.setRotation(ToBt(b->moveRotation_));
    b->movePending_ = b->hasMovePosition_ = b->hasMoveRotation_ = false;
    SetBodyPose(b, pose, !b->kinematic_);
    // WriteBack's walk over awake bodies skips kinematic ones, so those moved here are listed to
    // have their transforms written too.
    if (b->kinematic_) movedKinematic_.push_back(b);
    for (Collider* c : b->colliders_)
      if (c->isTrigger_ && c->object_) PlaceTrigger(c);
  }
  movers_.clear();
}

void PhysicsWorld::WriteBack() {
  const btAlignedObjectArray<btRigidBody*>& awake = world_->awakeBodies();
  for (int i = 0; i < awake.size(); ++i) {
    btRigidBody* rb = awake[i];
    // A kinematic body normally follows its transform, so writing it back is needed only after a
    // requested move, which the second loop covers.
    if (rb->isStaticOrKinematicObject() || !rb->isActive()) continue;
    WriteBack(static_cast<const PhysicsHandle*>(rb->getUserPointer())->body);
  }
  for (Rigidbody* b : movedKinematic_) WriteBack(b);
  movedKinematic_.clear();
}

void PhysicsWorld::WriteBack(Rigidbody* b) {
  const btTransform& pose = b->body_->getWorldTransform();
  Tracked<Rigidbody>& tb = TrackOf(b);
  // An awake body that did not move, on a transform nothing moved since our last write:
  // the transform holds that pose already and its triggers are where they were.
  if (tb.written && tb.stamp == tb.transform->changeStamp() && pose == tb.pose) return;
  tb.written = true;
  tb.pose = pose;
  tb.transform->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
  // Our own write: not a move for the next sync.
  tb.stamp = tb.transform->changeStamp();
  for (Collider* c : b->colliders_) {
    Tracked<Collider>& tc = TrackOf(c);
    // Writing the body's transform can also change the stamps of colliders below it; taking them
    // here keeps the next sync from seeing these as moves.
    tc.stamp = tc.transform->changeStamp();
    if (c->isTrigger_ && c->object_) PlaceTrigger(c);
  }
}

void PhysicsWorld::Step(float dt) {
  // Deliver runs game code that may call Simulate; a nested step would change the contacts still
  // being delivered.
  if (stepping_) {
    Debug::LogError("Physics::Simulate cannot run inside a physics message; the call is ignored.");
    return;
  }
  if (!(dt > 0.0f)) {
    Debug::LogError("Physics::Simulate needs a positive step; the call is ignored.");
    return;
  }
  stepping_ = true;
  // Clears the flag on every way out, exceptions included. It is created after the early returns,
  // so a refused nested call does not clear the outer step's flag.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{stepping_};

  // Requested moves come after the sync, so for the same body they override what its transform
  // says.
  SyncTransforms();
  JoinLate(kLateJoinsPerStep);
  ApplyMoves();
  if (dt != dampingStep_) {
    dampingStep_ = dt;
    for (const auto& t : bodies_) t.item->ApplyDamping(dt);
  }
  // Contacts report the approach speed, from before the solver stops it.
  ++stepSerial_;
  const btAlignedObjectArray<btRigidBody*>& awake = world_->awakeBodies();
  for (int i = 0; i < awake.size(); ++i) {
    btRigidBody* rb = awake[i];
    if (rb->isStaticOrKinematicObject()) continue;
    Rigidbody* b = static_cast<const PhysicsHandle*>(rb->getUserPointer())->body;
    b->preStepVelocity_ = FromBt(rb->getLinearVelocity());
    // Marks the velocity as belonging to this step; a body left out of this loop keeps an older
    // serial.
    b->preStepSerial_ = stepSerial_;
  }
  // With zero substeps Bullet advances once by exactly dt instead of splitting the time or saving
  // up a remainder.
  world_->stepSimulation(dt, 0, dt);
  // Bodies have moved since the step computed their bounds, so the next query has to refresh them.
  aabbsStale_ = true;
  // Transforms are written before messages go out, so game code sees the poses this step produced.
  // Contacts are gathered before any is delivered, since a message may remove colliders.
  WriteBack();
  tracker_.Gather(dispatcher_.get(), stepSerial_);
  tracker_.Deliver();
}

// ---- queries -------------------------------------------------------------------

void PhysicsWorld::PrepareQuery() {
  // Files pending changes but does not look for moved transforms; that is left to SyncTransforms.
  Flush();
  if (!late_.empty()) JoinLate(late_.size());  // a query finds every body
  // Thanks to the flag, many queries after one step pay for a single refresh.
  if (aabbsStale_) {
    world_->updateAabbs();
    aabbsStale_ = false;
  }
}

// Prefers the pose Bullet holds, from the collider's own object or from its body, because the
// transform may have moved since the last sync. The transform is the fallback for a collider with
// no place in Bullet.
void PhysicsWorld::ShapePose(const Collider* c, Vector3& position, Quaternion& rotation) const {
  btTransform pose;
  if (InBulletWorld(c->object_.get())) {
    pose = c->object_->getWorldTransform();
  } else if (c->inShape_ && c->body_) {
    pose = c->body_->body_->getWorldTransform() * ToBt(c->localPosition_, c->localRotation_);
  } else {
    Transform* t = c->transform();
    position = t->TransformPoint(c->center_);
    rotation = t->rotation();
    return;
  }
  position = FromBt(pose.getOrigin());
  rotation = FromBt(pose.getRotation());
}

}  // namespace engine::detail
