/*
 * Update passes the stick's direction to Movement, which sets the body's velocity and heading;
 * FixedUpdate separately reports distance sailed to OnTravel's listeners.
 */
#include "game/boat/PlayerMovement.h"

#include "engine/physics/Rigidbody.h"
#include "game/boat/Joystick.h"

namespace game {

void PlayerMovement::Awake() {
  myTransform = transform();
}

void PlayerMovement::Start() {
  lastPosition = transform()->position();
  rb = GetComponent<engine::Rigidbody>();
}

void PlayerMovement::Update() {
  Joystick* j = _joystick.get();
  if (!j || j->sqrMagnitude() < kDeadZone) return;
  const Vector2 d = j->Direction();
  Movement(d.x, d.y);
}

void PlayerMovement::Movement(float horizontal, float vertical) {
  movement = Vector3(horizontal, 0.0f, vertical);
  engine::Rigidbody* body = rb.get();
  if (!body) return;
  // Normalising makes speed independent of tilt: a PlayerSpeed of 500 gives 8.3 units per second.
  body->set_velocity(movement.normalized() * PlayerSpeed * kSpeedFactor);
  if (movement != Vector3::zero)
    body->set_rotation(Quaternion::LookRotation(movement, Vector3::up));
}

void PlayerMovement::FixedUpdate() {
  // RecordDistance
  if (!OnTravel.HasListeners()) return;
  const Vector3 now = transform()->position();
  const float s = Vector3::Distance(lastPosition, now);
  // lastPosition stays put until a report goes out, so slow movement adds up over several steps
  // instead of being lost.
  if (s < kReportDistance) return;
  OnTravel.Invoke(s);
  lastPosition = now;
}

void PlayerMovement::PlayerRotation(float horizontal, float vertical) {
  if (Transform* t = myTransform.get())
    t->Rotate(Vector3(0, horizontal * 12.0f, 0), engine::Space::Self);
  rotation = Mathf::Clamp(rotation + vertical * 12.0f, -60.0f, 60.0f);
}

}  // namespace game
