#pragma once

#include <vector>

#include "engine/tween/Tween.h"
#include "game/core/Engine.h"

namespace engine {
class Rigidbody;
class SphereCollider;
}  // namespace engine

namespace game {

class GarbageBox;
class GarbageTruck;

// The pipe's two marker points: the mouth in the box and the outlet above the truck.
class FillPipe : public Behaviour {
 public:
  Ref<Transform> entry;
  Ref<Transform> exit;
};

// One piece of trash of the garbage box, a body with a sphere collider. Box pieces lie
// in the heap and are sucked into the pipe; exit pieces wait out of sight at the pipe's
// outlet and are shot into the truck.
class FillGarbage : public Behaviour {
 public:
  static constexpr float kMaxDepenetration = 0.1f;  // units per second out of an overlap

  Vector3 startPos{0, 0, 0};   // world position when the piece started
  Vector3 secondPos{0, 0, 0};  // where a box piece was when it was sucked out
  bool dirty = false;          // sucked out and not yet put back
  Ref<Transform> _startParent;
  Ref<engine::Rigidbody> _rb;
  Ref<engine::SphereCollider> _sc;
  Ref<GarbageBox> _garbageBox;

  void Start() override;

  // Kinematic, collider off: the piece stays where it is put.
  void DisableComponents();
  // Dynamic, collider on, from rest.
  void EnableComponents();
  void SetDirty(bool value);
  // Back to where the piece started, under its first parent.
  void Refresh();
  // A sucked-out box piece back where it was taken from.
  void SecondRefresh();
  // Into the truck: parented to `parent` and shot along the box's axes.
  void PushGarbage(Transform* parent);
};

// The garbage-fill machinery's controller. While the finger is held, one piece per
// kPumpInterval is sucked from the heap into the pipe and shot from the outlet into
// the truck; a release once the truck is half full sends it away to pay one bill per
// piece, and an overfilled truck bursts and pays nothing. The time held carries over a
// release: the timer is only reset when a piece is pumped.
class GarbageBox : public Behaviour {
 public:
  static constexpr float kPumpInterval = 0.11f;     // seconds held per piece
  static constexpr float kFirstPiece = 0.1f;        // the timer's start: the first piece comes soon
  static constexpr float kLateStartDelay = 1.0f;    // seconds from Initialize to pumping
  static constexpr float kSettleDelay = 2.0f;       // seconds from Initialize to a frozen heap
  static constexpr float kSuckTime = 0.11f;         // seconds a box piece flies into the pipe
  static constexpr float kPushRight = 250.0f;       // force along the box's right axis
  static constexpr float kPushDown = 150.0f;        // force down the box's up axis
  static constexpr float kPushSide = 150.0f;        // at most, either way along its forward axis
  static constexpr float kLeaveTime = 1.0f;         // seconds of a full truck's drive away
  static constexpr float kArriveTime = 1.0f;        // seconds of the next truck's arrival
  static constexpr float kArriveAfterBurst = 3.0f;  // seconds of the arrival after a burst
  static inline const Vector3 kParking{100, 100, 100};  // where a sucked-out piece waits unseen

  Ref<Transform> garbagePool;  // groups of box pieces, set in the scene
  Ref<Transform> exitPool;     // groups of exit pieces, set in the scene
  Ref<GarbageTruck> garbageTruck;
  std::vector<Ref<FillGarbage>> fillGarbages;
  std::vector<Ref<FillGarbage>> exitGarbages;  // exit piece i is paired with box piece i
  bool _fillLock = false;  // the truck has burst: no pumping until the next truck
  Ref<FillPipe> _fillPipe;
  bool _started = false;  // a truck is in place: pumping is allowed
  float _timer = kFirstPiece;
  int _garbageIndex = 0;
  bool endPass = false;     // the truck is half full: a release sends it away
  bool compleated = false;  // the game is over: the box does nothing more
  int tempTrashCount = 0;   // pieces pumped into the current truck

  // What the box has done, for the dumps and the checks.
  int piecesPumped = 0;
  int trucksSent = 0;  // sent away, burst ones included
  int trucksBurst = 0;
  int billsAsked = 0;  // bills asked of the truck's money spawner
  bool leaving() const { return leaving_; }
  bool arriving() const { return arriving_; }
  // Box pieces sucked out and not yet put back.
  int DirtyPieces() const;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

  // The game has started: pumping is allowed after 1 s, the heap freezes after 2 s.
  void Initialize();
  // The truck burst: its load is put back unpaid and pumping stops until the next one.
  void Boom();
  void SuckAndPush();
  void TruckToEnd();
  void TruckStart();
  void RefreshExitGarbage();
  void RefreshFillGarbageSecondLevel();
  void LateStart();
  void DisableRigidbodyAndColliders();

 private:
  Routine GarbageDissapear(int index);
  void CollectPieces(Transform* pool, std::vector<Ref<FillGarbage>>& out) const;

  engine::Tween truckTween_;
  bool leaving_ = false;
  bool arriving_ = false;
};

}  // namespace game
