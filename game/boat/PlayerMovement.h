#pragma once

#include "game/core/Engine.h"

namespace engine {
class Rigidbody;
}

namespace game {

class Joystick;

// Moves the boat's body along the joystick's direction and reports distance sailed.
class PlayerMovement : public Behaviour {
 public:
  static constexpr float kDeadZone = 0.1f;        // squared world units on the canvas plane
  static constexpr float kSpeedFactor = 0.0166f;  // speed setting to units per second
  static constexpr float kReportDistance = 0.1f;  // units between distance reports
  static constexpr float kTopSpeed = 1200.0f;     // speed setting no rank or boost goes past

  static inline Event<float> OnTravel;
  float PlayerSpeed = 500.0f;
  float rotation = 0.0f;
  Ref<Joystick> _joystick;  // the game screen's stick, handed over by the level build
  Vector3 movement{0, 0, 0};
  Ref<engine::Rigidbody> rb;
  Ref<Transform> myTransform;
  Vector3 lastPosition{0, 0, 0};

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  void Movement(float horizontal, float vertical);
  void PlayerRotation(float horizontal, float vertical);
};

}  // namespace game
