#pragma once

#include "game/core/Engine.h"
#include "game/minigames/MiniGame.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class DuckUI;
class GameMachineHand;

// The claw's path: it slides to and fro along its rail while enabled and stands where
// it is while disabled.
class ClawRail : public Behaviour {
 public:
  float halfLength = 4.0f;  // units either side of where the claw starts
  float speed = 3.0f;       // units per second

  void Start() override;
  void Update() override;

  float offset() const { return offset_; }

 private:
  Vector3 home_{0, 0, 0};
  float offset_ = 0.0f;
  float direction_ = 1.0f;
};

// A duck: a body that hangs kinematic in the claw and falls with physics once dropped.
// One that comes to rest (on a box's edge, say) gets one push after kRestTime.
class GameMachineObject : public Behaviour {
 public:
  static constexpr float kRestSpeed = 0.2f;  // units per second below which it rests
  static constexpr float kRestTime = 2.0f;   // seconds at rest before the push
  static constexpr float kPush = 100.0f;     // force along the duck's right axis

  Ref<engine::Rigidbody> _rb;
  float _timer = 0.0f;      // seconds at rest
  bool _timerLock = false;  // the push has been given
  bool scored = false;      // paid by a box; its object goes at the end of the frame

  void Awake() override;
  void FixedUpdate() override;

  void EnableRigidbody();
  void DisableRigidbody();
};

// The claw: holds a duck at its grip and lets it fall while the finger is down.
class GameMachineHand : public Behaviour {
 public:
  static constexpr float kFirstItemDelay = 0.3f;  // seconds from the start to the first duck
  static constexpr float kDropPause = 1.0f;       // seconds the claw stands after a drop

  Ref<Transform> itemTransform;  // the grip point
  Prefab duckObjectPrefab;
  Ref<GameMachineObject> holdingDuckObject;
  Ref<GameObject> openHand, closeHand;  // exactly one shows
  bool _started = false;
  bool _moving = false;
  bool _hasItem = false;
  Ref<ClawRail> _animator;  // the path; found when the claw starts
  int dropped = 0;          // ducks let go

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  void StartHand();
  void PlayHand();
  void PauseHand();
  void StopHandHard();
  void GetItem();
  void DropObject();

 private:
  Routine ResetClaw();
};

// The claw machine (scene 6): five ducks to drop into the prize boxes.
class MiniGameMachine : public MiniGame {
 public:
  Ref<GameMachineHand> _gameMachineHand;

 protected:
  void OnStart() override;
  void StartMiniGame() override;
  void OnStopped() override;
};

// A prize box: each duck landing in it pays 2 x multiplayer bills and strikes one duck
// off the counter.
class MultiplayerBox : public Behaviour {
 public:
  int multiplayer = 1;  // set in the scene
  Ref<UIMoneySpawner> _uIMoneySpawner;
  Ref<DuckUI> _duckUI;
  int paidDucks = 0;

  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;
};

// The duck counter: one icon child per duck, child 0 of each being its visible mark.
// Striking off the last one stops the game.
class DuckUI : public Behaviour {
 public:
  int duckCount = 5;  // ducks left; set in the scene

  void DestroyOneDuck();
};

}  // namespace game
