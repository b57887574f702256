#pragma once

#include <vector>

#include "engine/tween/Tween.h"
#include "game/core/Engine.h"
#include "game/minigames/MiniGame.h"

namespace engine {
class Collider;
}

namespace game {

class HandObjectSpawner;
class ShredHand;
class ShredderMiniGame;
class UIMoneySpawner;

// The shredder's mouth: a trigger volume. Segments entering it are shredded, and the
// hand entering it once it may be hit is hurt. Its effect shows while something is
// being shredded.
class Shredder : public Behaviour {
 public:
  static constexpr int kChipsPerShow = 12;  // chips sprayed each time the effect is shown

  Ref<GameObject> particle;  // the shredding effect

  void EnabeParticle();
  void DisableParticle();
};

// An object to shred: segments stacked under the hand's grip. Each segment that enters
// the shredder pays three bills; the object leaves the hand once the hand lets go or is
// hurt, shrinks away and is gone.
class ShredObject : public Behaviour {
 public:
  static constexpr int kBillsPerSegment = 3;
  static constexpr int kQuitSegment = 2;      // from this segment on the release timer runs
  static constexpr int kHitSegment = 5;       // from this segment on the hand may be hurt
  static constexpr float kShrinkTime = 0.3f;  // seconds from the release to its end

  // One per object, when it leaves the hand (let go after the timer, or dropped by a
  // hurt hand).
  static inline Event<> OnShred;

  Ref<Transform> startPosition;           // handed to the hand with the object
  std::vector<Ref<GameObject>> sections;  // the segments' objects, as built
  int _shrededSegmentCount = 0;
  Ref<UIMoneySpawner> _uIMoneySpawner;  // the scene's money-fly spawner
  Ref<ShredHand> _shredHand;            // the scene's hand
  bool _released = false;

  void Start() override;

  // A segment has entered the shredder.
  void ShredSegment();
  // Leaves the hand: raises OnShred, shrinks and destroys itself. Once per object.
  void Release();

  // How many segments it was built with.
  int segmentCount() const { return static_cast<int>(sections.size()); }

 private:
  engine::Tween shrink_;
};

// One segment of an object; its box trigger counts once, on entering the shredder.
class Segments : public Behaviour {
 public:
  Ref<ShredObject> _shredObject;

  void Awake() override;
  void OnTriggerEnter(engine::Collider* other) override;
};

// The hand holding an object over the shredder. While the finger is down it pushes the
// object towards its target inside the shredder. Two seconds after an object's second
// segment it lets go and returns quickly for the next one; pushed past the fifth
// segment into the shredder it is hurt, drops the object and retreats slowly.
class ShredHand : public Behaviour {
 public:
  static constexpr float kQuitTime = 2.0f;     // seconds from the second segment to the release
  static constexpr float kReturnSpeed = 1.5f;  // fraction of the way back per second, after a win
  static constexpr float kRetreatSlowing = 1.5f;  // the retreat after a hit: frame time / this
  static constexpr float kHomeReach = 0.3f;       // units from the start that count as back

  bool _started = false;            // holds an object and follows the finger
  bool _failedOnce = false;         // hurt, retreating
  bool _winOnce = false;            // let go after the timer, returning
  Ref<Transform> targetTransform;   // where a push leads, inside the shredder
  Vector3 _startPosition{0, 0, 0};  // the hand's local position when it started
  Ref<ShredderMiniGame> _shredderMiniGame;
  Ref<Shredder> shredder;
  Ref<GameObject> startHand, HitHand;  // the unhurt and the hurt look; one shows
  float quitTimer = 0.0f;              // seconds since the second segment
  bool canBeHit = false;               // from the fifth segment
  bool canQuit = false;                // the release timer runs (from the second segment)
  bool miniGameFinished = false;

  int objectsReleased = 0;  // objects that left the hand
  int hits = 0;             // times it was hurt
  int segmentsPaid = 0;     // segments of all its objects that paid their bills

  void Start() override;
  void LateUpdate() override;
  void OnTriggerEnter(engine::Collider* other) override;

  void StartHand(Transform* target);
  void StopHand();
  void ReleaseObject();
  void SwitchDamaged();
  void SwitchUnDamaged();

  // The object in the hand, if any.
  ShredObject* holding() const;
  bool hasStartPosition() const { return hasStart_; }

 private:
  void Restart();
  bool NearStart() const;
  bool hasStart_ = false;
};

// Puts a new object, picked at random among its templates, into the hand.
class HandObjectSpawner : public Behaviour {
 public:
  Ref<Transform> childHand;          // the hand, the new object's parent
  std::vector<Prefab> shredObjects;  // the templates
  Ref<ShredHand> _shredHand;         // found on childHand when the spawner starts
  int spawned = 0;

  void Start() override;
  void SpawnObject();
};

// The shredder (scene 5): push objects into the shredder, segment by segment, until the
// countdown ends.
class ShredderMiniGame : public MiniGame {
 public:
  Ref<ShredHand> _shredHand;
  Ref<HandObjectSpawner> _objectSpawner;

 protected:
  void OnStart() override;
  void StartMiniGame() override;
  void OnStopped() override;
};

}  // namespace game
