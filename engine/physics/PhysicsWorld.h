#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/DepenetrationSolver.h"
#include "engine/physics/LayerBroadphase.h"
#include "engine/physics/PhysicsFilter.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SimulationWorld.h"
#include "engine/physics/TriggerDispatcher.h"

namespace engine {
class GameObject;
}

namespace engine::detail {

// The Bullet world behind the Physics statics and the components. Created on first
// use and kept for the life of the process; it holds no objects of its own, so a
// World::Reset (which frees every component) leaves it empty.
//
// Structural changes (a collider or body joining, leaving its body, resizing) are
// recorded at once and built into Bullet lazily by Flush(), which runs before every
// step and query: during activation cascades a collider may wake before the
// rigidbody it belongs to. Leaving is immediate, since the component may be freed.
class PhysicsWorld {
 public:
  static PhysicsWorld& Get();
  // Null before the first Get and once torn down at exit.
  static PhysicsWorld* IfAlive();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // ---- settings ----
  Vector3 gravity() const { return gravity_; }
  void SetGravity(const Vector3& g);
  float sleepThreshold() const { return sleepThreshold_; }
  void SetSleepThreshold(float energy);
  float dampingStep() const { return dampingStep_; }
  int solverIterations() const { return solverIterations_; }
  void SetSolverIterations(int iterations);
  bool queriesHitTriggers = true;
  btCollisionShape* emptyShape() { return &emptyShape_; }

  // ---- frame loop ----
  void Install();
  void Uninstall();
  bool IsInstalled() const { return !hookToken_.expired(); }

  // ---- membership, from the components ----
  void EnterCollider(Collider* c);
  void LeaveCollider(Collider* c, bool notify);
  void ColliderChanged(Collider* c);  // moved its center or resized: rebuild at Flush
  void EnterBody(Rigidbody* b);
  void LeaveBody(Rigidbody* b);
  void BodyKindChanged(Rigidbody* b);  // kinematic or detectCollisions switched
  void UpdateMassProps(Rigidbody* b);
  void AddMover(Rigidbody* b);  // a MovePosition/MoveRotation to apply
  void SetBodyPose(Rigidbody* b, const btTransform& pose, bool teleport);
  void Wake(Rigidbody* b);
  // The layer matrix changed: every object is re-filtered at the next Flush (games
  // set the matrix a pair at a time).
  void LayerMatrixChanged() { refilterAll_ = true; }
  // The nearest Rigidbody at or above the collider that can take it.
  static Rigidbody* FindBody(const Collider* c);
  // The transform of a simulating collider has not moved since it was last synced.
  bool InSync(const Collider* c) const;
  // A simulating body's transform was just set to match its pose.
  void MarkSynced(Rigidbody* b);

  // ---- step and queries ----
  void Flush();
  void SyncTransforms();
  void Step(float dt);
  std::size_t waitingToJoin() const { return late_.size(); }
  void PrepareQuery();  // Flush and fresh bounds
  btBroadphaseInterface* broadphase() { return broadphase_.get(); }
  // Where the collider's shape is in the simulation (its center applied).
  void ShapePose(const Collider* c, Vector3& position, Quaternion& rotation) const;

 private:
  // A simulating component with its transform and that transform's change stamp as
  // last synced: kept side by side, the sync before each step is one pass over them.
  template <typename T>
  struct Tracked {
    T* item;
    Transform* transform;
    uint64_t stamp;
    bool followsBody;      // a collider on its body's own transform: synced with the body
    bool written = false;  // a body's pose was written back to `transform` as `pose`
    btTransform pose = btTransform::getIdentity();
  };

  PhysicsWorld();
  template <typename T>
  static void SwapRemove(std::vector<Tracked<T>>& list, int32_t& index);
  Tracked<Collider>& TrackOf(const Collider* c) { return colliders_[c->listIndex_]; }
  Tracked<Rigidbody>& TrackOf(const Rigidbody* b) { return bodies_[b->listIndex_]; }
  void AddHook();
  void EnsureInstalled();
  void MarkDirty(Collider* c);
  void MarkDirty(Rigidbody* b);
  void MarkShapeDirty(Rigidbody* b);
  void Link(Collider* c, Rigidbody* b);
  void Unlink(Collider* c);
  void Detach(Collider* c);  // out of Bullet, still simulating
  void Refile(Collider* c);
  void Moved(Collider* c);
  // Bodies asked to join late (Rigidbody::JoinLate) wait in late_, built but out of
  // Bullet, until a step takes some in or a query takes all; a wake ends one's wait.
  // Changes made meanwhile (kind, colliders, transform) are what it joins with.
  static constexpr std::size_t kLateJoinsPerStep = 256;
  void JoinLate(std::size_t most);
  void CancelLateJoin(Rigidbody* b);
  void TakeIn(Rigidbody* b);  // a body out of the world: posed from its transform, to join
  // Where a collider sits on its body: its scaled centre on the body's own object, else
  // from the two transforms.
  static void PoseOnBody(const Collider* c, const Rigidbody* b, const Vector3& scale,
                         Vector3& position, Quaternion& rotation);
  void PlaceOwnObject(Collider* c, const btTransform& pose);
  void PlaceTrigger(Collider* c);
  void UpdateOwnHandle(Collider* c);
  void UpdateBodyHandle(Rigidbody* b);
  void RebuildShape(Rigidbody* b);
  void RebuildDirtyShapes();
  void WakeBodiesIn(const btCollisionObject* object);
  void ApplyMoves();
  void WriteBack();
  void WriteBack(Rigidbody* b);
  void Refilter(btCollisionObject* o);
  void RefilterAll();
  void OnLayerChanged(GameObject* go);

  // Bullet, in construction order (destroyed in reverse).
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<TriggerDispatcher> dispatcher_;
  std::unique_ptr<LayerBroadphase> broadphase_;
  std::unique_ptr<DepenetrationSolver> solver_;
  std::unique_ptr<SimulationWorld> world_;
  PairFilter filter_;
  btEmptyShape emptyShape_;

  std::vector<Tracked<Collider>> colliders_;
  std::vector<Tracked<Rigidbody>> bodies_;
  std::vector<Collider*> dirtyColliders_;
  std::vector<Rigidbody*> dirtyBodies_;
  std::vector<Rigidbody*> shapeDirty_;  // filled and emptied within Flush and SyncTransforms
  std::vector<Rigidbody*> movers_;
  std::vector<Rigidbody*> late_;
  std::vector<Rigidbody*> movedKinematic_;  // by a move this step, to write back
  std::vector<Collider*> followers_;        // scratch for SyncTransforms
  // What is tracked on each watched transform, to find from its change journal.
  struct OnTransform {
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*>& ListOf(const Rigidbody*) { return bodies; }
    std::vector<Collider*>& ListOf(const Collider*) { return colliders; }
  };
  std::unordered_map<const Transform*, OnTransform> onTransform_;
  std::vector<int32_t> movedBodies_, movedColliders_;  // scratch for SyncTransforms
  template <typename T>
  void Track(T* item);  // a body or a collider, on its transform
  template <typename T>
  void Untrack(T* item);
  ContactTracker tracker_;

  Vector3 gravity_{0.0f, -9.81f, 0.0f};
  float sleepThreshold_ = 0.005f;
  float dampingStep_ = 0.02f;
  int solverIterations_ = 6;
  bool aabbsStale_ = false;
  bool refilterAll_ = false;
  bool stepping_ = false;
  bool manual_ = false;  // Uninstall()ed: no automatic hook
  uint32_t nextSimId_ = 1;
  uint32_t stepSerial_ = 0;
  World::HookId hookId_ = 0;
  std::weak_ptr<void> hookToken_;  // expires when World::Reset(true) drops the hook
  Connection layerChanged_;
};

}  // namespace engine::detail
