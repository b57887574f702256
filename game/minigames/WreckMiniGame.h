#pragma once

#include <vector>

#include "game/core/Engine.h"
#include "game/minigames/MiniGame.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class Crusher;
class PaletteItemSpawner;

// The wreck crusher (scene 3): scrap rides a conveyor under a press; a held finger
// slams the press's head down, and every item the head touches is crushed and pays.
// The head is armed a second after the first tap; items come until the game stops.
class WreckMiniGame : public MiniGame {
 public:
  static constexpr float kArmDelay = 1.0f;  // seconds from the first tap to the armed head

  Ref<GameObject> palette;      // the belt; carries the belt's animator
  Ref<GameObject> wheelParent;  // each child carries a wheel's animator
  Ref<Crusher> _crusher;
  Ref<PaletteItemSpawner> _paletteItemSpawner;

  void Awake() override;
  void StartCrusher();

 protected:
  void OnStart() override;
  void StartMiniGame() override;
  void OnStopped() override;

 private:
  void SetConveyorRunning(bool running);
};

// The press: its head eases towards the lowest point while the finger is held, and
// back to where it started when it is lifted (slowly) or the press is not armed.
// Each frame the head covers a fraction of the way left, growing with the frame time:
// the rule is per frame, so the feel of a slam depends on the frame rate.
class Crusher : public Behaviour {
 public:
  static constexpr float kSpeed = 6.0f;       // = 6 // the head's pace
  static constexpr float kSlam = 5.0f;        // held: the pace is multiplied by this
  static constexpr float kRiseSlower = 3.0f;  // finger up: the pace is divided by this

  Ref<Transform> targetPos;     // the head's lowest point
  Ref<GameObject> crusherHead;  // carries the CrusherHead and its trigger
  Vector3 _startPos{0, 0, 0};   // the head's world position when the press started
  float _speed = kSpeed;
  bool started = false;  // armed

  void Start() override;
  void LateUpdate() override;

  void StopCrusher() { started = false; }
  // The share of the way left that the head covers in a frame of `dt` seconds.
  float Approach(float dt, bool held) const;
  bool held() const { return held_; }

 private:
  bool held_ = false;
};

// The press's head: a trigger that crushes the scrap it touches.
class CrusherHead : public Behaviour {
 public:
  int crushedItems = 0;  // items crushed by this head
  int billsPaid = 0;     // bills sent flying for them

  void OnTriggerEnter(engine::Collider* other) override;
};

// A piece of scrap on the belt: it slides backwards and down along its own axes as
// they were when it started, at a steady pace, until the head crushes it or it drops
// into the bin at the belt's end.
class PaletteItem : public Behaviour {
 public:
  static inline Event<> OnCrush;  // once per crushed item

  static constexpr float kPace = 5.0f;  // units per second along -direction
  static constexpr float kDown = 0.5f;  // share of the up axis in direction

  Ref<engine::Rigidbody> rb;
  Vector3 direction{0, 0, 0};  // forward + half up, taken when the item starts
  bool crushed = false;
  Prefab crushEffect;  // left where the item was crushed; set in the scene, may be empty

  void Start() override;
  void FixedUpdate() override;

  // Pays 3 or 4 bills into the money label, raises OnCrush and destroys the item.
  // Returns the bills, or 0 for an item already crushed.
  int CrushIt();
};

// Makes scrap at the head of the belt: one random template, scattered across the
// belt, then a random pause, and again, until stopped.
class PaletteItemSpawner : public Behaviour {
 public:
  static constexpr float kScatter = 1.0f;   // units either side along the world's right
  static constexpr float kMaxPause = 1.2f;  // seconds between two items, at most

  std::vector<Prefab> items;
  bool _stopped = false;
  int spawned = 0;  // items made

  void StartSpawning();
  void StopSpawning() { _stopped = true; }
  bool spawning() const { return spawning_; }

 private:
  Routine Spawn();
  bool spawning_ = false;
};

// The bin at the belt's end: scrap that got past the press drops in and is gone.
class ScrapBin : public Behaviour {
 public:
  int missed = 0;  // items that reached it

  void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
