#pragma once

#include <cstdint>
#include <vector>

#include "game/core/Engine.h"
#include "game/map/SpawnManager.h"

namespace engine {
class BoxCollider;
class SphereCollider;
class Text;
}  // namespace engine

namespace game {

class Collectible;

// The boat's collector. Trash that touches the scoop goes into a hold of limited
// capacity, each piece flying to its own stacking spot; a piece that does not fit
// switches the scoop off and the wider push field on. Entering a bin unloads the
// hold: the areas hear how much of their trash was delivered, the pieces jump into
// the bin one a frame or two, and cash (one per unit of load) and coin (one per rare
// piece) pick-ups jump back to the boat, where touching them credits the balances.
//
// It sits on the boat's root, next to the rigidbody, so it hears the trigger
// contacts of every collider of the boat and tells them apart by the other side's tag.
class TrashController : public Behaviour {
 public:
  static constexpr int kLayoutA = 61;          // stacking spots of capacity ranks 0 to 4
  static constexpr int kLayoutB = 78;          // stacking spots of capacity ranks 5 to 16
  static constexpr float kLayerHeight = 1.6f;  // units between two layers of the stack

  // Trash of that area was delivered to a bin (or taken by a drone's claw). The event
  // belongs to the areas, so that clearing hears it without knowing the boat.
  static inline Event<SpawnManager*>& OnCollect = SpawnManager::OnCollected;
  // Once per piece, as it leaves the hold at the bin.
  static inline Event<Collectible*> OnSell;
  // Once per piece that went into the hold (the boosters may pop one out here).
  static inline Event<> OnPieceCollected;
  // True when the load reaches exactly the capacity, false when an unloading begins.
  Event<bool> OnFull;

  int32_t trashCanSize = 0;                       // capacity in weight units
  std::vector<Ref<Collectible>> trashes;          // the hold; back() is the top
  Ref<Transform> trashCollectPosition;            // anchor the collected pieces hang on
  Ref<GameObject> garbageTruckPosition;           // the bin of the current unloading
  int32_t cashForEachTrash = 0;                   // load of the current unloading; 0 between them
  Prefab cashPrefab;                              // pooled
  Prefab coinPrefab;                              // instantiated
  Ref<engine::Text> trashSize;                    // "load/capacity" above the boat
  Ref<engine::BoxCollider> trashCollectCollider;  // the scoop
  Ref<engine::SphereCollider> pushCollider;       // the push field of a full hold
  std::vector<Vector3> collectPositions = std::vector<Vector3>(kLayoutB);  // local to the anchor
  int32_t trashCounter = 0;    // the load: the weights in the hold
  bool _inEmptyTrash = false;  // an unloading is popping pieces

  void Start() override;
  void OnTriggerEnter(engine::Collider* col) override;

  void SetCollecterSize(int v);
  // Scoop and push field from PlayerShip::shipSizeRank.
  void SetColliderSize();
  // The stacking layout of the current capacity rank.
  void CollectOrder();
  // A drone's claw delivered trash of that area.
  static void FromDrone(SpawnManager* spawnedFrom);

  // Push mode: scoop off, push field on.
  bool pushMode() const { return pushMode_; }
  // Pick-ups of rewards still to be spawned (the dump, tests).
  int pendingRewards() const { return pendingRewards_; }

 private:
  void CheckCollectionSize(bool isActive);
  void TakePiece(Collectible* c);
  void CollectMoney(GameObject* other);
  void StartUnloading(GameObject* bin);
  void ShowLoad();
  Vector3 BinPosition();
  Routine EmptyTrash(int rareCount);
  Routine HandleReward(int rareCount, int32_t load, uint64_t unloading);

  bool pushMode_ = false;
  uint64_t unloadings_ = 0;  // serial of the latest unloading
  Vector3 binPosition_{0, 0, 0};
  int pendingRewards_ = 0;
};

}  // namespace game
