#pragma once

#include <cstdint>
#include <vector>

#include "game/core/Engine.h"

namespace engine {
class Collider;
}

namespace game {

class Collectible;
class Drone;

// The claw under a rented drone. While the drone dips it grabs the ordinary trash it
// touches, up to trashCanSize weight units; a piece that does not fit sends the drone
// to sell. At a bin, on the drone's way to sell, it hands the pieces over and sends
// one cash pick-up per piece to the boat, the cash credited as each one leaves.
class Claw : public Behaviour {
 public:
  static constexpr int32_t kCapacity = 10;         // weight units
  static constexpr float kHoldSpread = 0.2f;       // units a held piece hangs off the claw
  static constexpr float kPieceJumpHeight = 7.0f;  // units
  static constexpr float kPieceJumpTime = 0.3f;    // seconds to the bin
  static constexpr float kPieceShrinkTime = 0.5f;  // seconds to scale 0
  static constexpr float kCashJumpHeight = 7.0f;   // units
  static constexpr float kCashJumpTime = 0.5f;     // seconds to the boat
  static constexpr int kPieceFrames = 2;           // frames between two pieces into the bin
  static constexpr int kCashFrames = 4;            // frames between two cash pick-ups

  Ref<Transform> playerTransform;  // the boat of the level the drone belongs to
  int32_t trashCanSize = kCapacity;
  std::vector<Ref<Collectible>> trashes;  // back() is the last piece grabbed
  int32_t trashCounter = 0;               // the weights held
  Prefab cashPrefab;                      // pooled
  Ref<engine::Collider> _cl;
  Ref<Drone> _drone;

  bool isEmpty() const { return trashCounter == 0; }
  bool isFull() const { return trashCounter == trashCanSize; }

  void Start() override;
  void OnTriggerStay(engine::Collider* other) override;
  void OnTriggerEnter(engine::Collider* other) override;

  // Pieces handed to the bin whose jump has not begun yet (the dump, the soak checks):
  // they have left the claw's load and the area's count already.
  int leavingPieces() const { return leaving_; }
  // Cash pick-ups of a sale still to come.
  int pendingRewards() const { return pendingRewards_; }
  // Pieces this claw has sold since it was made.
  int piecesSold() const { return sold_; }

 private:
  void Sell(GameObject* bin);
  void ShowCash(GameObject* cash);
  Routine EmptyTrash(std::vector<Ref<Collectible>> pieces, Vector3 binPosition);
  Routine HandleReward(int count, Vector3 binPosition);

  int leaving_ = 0;
  int pendingRewards_ = 0;
  int sold_ = 0;
};

}  // namespace game
