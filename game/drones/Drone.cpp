/*
 * Moves a drone as a state machine in which State picks what Update does each frame and _command
 * tells Arrive what the current flight was for. ToTrash, ToSell and ReturnBase choose a target and
 * a command and set State to Fly; Update then covers the distance and calls Arrive. A dip ends
 * through the delayed EndOfDip, which picks the next flight. The claw shares the root's collider
 * and calls ToSell and ToTrash itself, so a flight can also start from a trigger callback.
 */
#include "game/drones/Drone.h"

#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/tween/TransformTweens.h"
#include "game/drones/Claw.h"
#include "game/drones/DroneZone.h"
#include "game/map/RiseWatch.h"

namespace game {

void Drone::Awake() {
  // The name must match the strings given to Invoke and CancelInvoke.
  RegisterInvokable("EndOfDip", [this] { EndOfDip(); });
  _cl = GetComponent<engine::Collider>();
  _claw = GetComponent<Claw>();
  if (!_animator) _animator = GetComponent<engine::Animator>();
}

void Drone::Start() {
  // ReturnBase and Recall both aim here, so the drone must stand on its pad when Start runs.
  _base = transform()->position();
}

void Drone::OnEnable() {
  // Pieces coming up within its reach rise through the physics.
  RiseWatch::Add(
      transform(), [self = Ref<Drone>(this)] { return self ? self->_speed : 0.0f; }, kClawReach);
}

void Drone::OnDisable() {
  RiseWatch::Remove(transform());
  turn_.Kill();
}

float Drone::SearchRadius() const {
  return kSearchRadius + kSearchGrowth * static_cast<float>(_dipCount);
}

bool Drone::atBase() const {
  return (transform()->position() - _base).sqrMagnitude() <= kArrivedSqr;
}

void Drone::Fly(Transform* area) {
  _area = area;
  SetCollider(false);
  // Cleared before ToTrash, which would otherwise send a drone with an empty claw straight home.
  outOfBattery = false;
  ToTrash();
}

void Drone::ToTrash() {
  Claw* claw = _claw.get();
  if ((!claw || claw->isEmpty()) && outOfBattery) {
    ReturnBase();
    return;
  }
  _command = Command::GetTrash;
  // Counted before the radius is read: the first dip draws from 20.3 units, the tenth from 23.
  ++_dipCount;
  const Vector3 p = Random::insideUnitSphere();
  const float r = SearchRadius();
  const Vector3 centre = _area ? _area->position() : transform()->position();
  // Dropping the sphere's y keeps the point inside the circle, at the centre's height.
  _target = centre + Vector3(p.x * r, 0.0f, p.z * r);
  Face(_target);
  State = DroneState::Fly;
}

void Drone::ToSell() {
  SetCollider(false);
  _command = Command::EmptyTrash;
  // A sell point that went away (a sell can put back) gives way to the nearest one.
  Transform* g = _garbage.get();
  if (!g || !g->gameObject()->activeInHierarchy()) {
    g = DroneZone::NearestGarbageZone(_area ? _area->position() : transform()->position());
    _garbage = g;
  }
  if (g) _target = g->position();
  Face(_target);
  State = DroneState::Fly;
}

void Drone::ReturnBase() {
  _dipCount = 0;
  SetDip(false);
  SetCollider(false);
  _target = _base;
  Face(_target);
  State = DroneState::Fly;
  _command = Command::GoBase;
}

void Drone::Recall() {
  // A pending EndOfDip would set the parked drone flying again.
  CancelInvoke("EndOfDip");
  turn_.Kill();
  inDip = false;
  outOfBattery = true;
  _dipCount = 0;
  SetDip(false);
  transform()->set_position(_base);
  _target = _base;
  _command = Command::GoBase;
  SetCollider(true);
  State = DroneState::StandBy;
  OnLand.Invoke();
}

void Drone::Update() {
  switch (State) {
    case DroneState::StandBy:
      return;
    case DroneState::Fly: {
      Transform* t = transform();
      const Vector3 to = _target - t->position();
      if (to.sqrMagnitude() > kArrivedSqr) {
        const float step = _speed * Time::deltaTime();
        // The last step is cut to the distance left, so a long frame cannot overshoot: at speed 15
        // a 0.1 s frame covers 1.5 units.
        t->set_position(to.magnitude() <= step ? _target : t->position() + to.normalized() * step);
        return;
      }
      Arrive();
      return;
    }
    case DroneState::Dip:
      // Update comes here every frame of a dip; the flag lets EndOfDip be scheduled once.
      if (inDip) return;
      inDip = true;
      Debug::Log("isDipping");
      SetCollider(true);
      SetDip(true);
      Invoke("EndOfDip", kDipTime);
      return;
  }
}

void Drone::Arrive() {
  switch (_command) {
    case Command::GetTrash:
      State = DroneState::Dip;
      return;
    case Command::EmptyTrash: {
      SetDip(false);
      // Entering the sell trigger lets the claw sell the load and send the drone back.
      SetCollider(true);
      Claw* claw = _claw.get();
      if (claw && !claw->isEmpty()) {
        // State stays Fly while the load waits for the trigger, so this check repeats every frame
        // and picks another sell point if this one goes inactive.
        if (Transform* g = _garbage.get(); !g || !g->gameObject()->activeInHierarchy()) ToSell();
        return;
      }
      // With nothing to sell the drone would hover here for good: out of battery it
      // goes home, otherwise back to work.
      if (outOfBattery)
        ReturnBase();
      else
        ToTrash();
      return;
    }
    case Command::GoBase:
      SetCollider(true);
      // Set before OnLand, so a handler that calls Fly is not overwritten.
      State = DroneState::StandBy;
      OnLand.Invoke();
      return;
  }
}

void Drone::EndOfDip() {
  Claw* claw = _claw.get();
  if (claw && claw->isFull())
    ToSell();
  else
    ToTrash();
  inDip = false;
}

void Drone::LateUpdate() {
  if (State == DroneState::StandBy) return;
  const float angle = kRotorSpeed * Time::deltaTime();
  for (const Ref<Transform>& w : Wings)
    if (Transform* t = w.get()) t->Rotate(Vector3::up, angle, Space::Self);
}

void Drone::Face(const Vector3& target) {
  turn_.Kill();
  Vector3 look = target - transform()->position();
  look.y = 0.0f;
  // A target straight above or below gives no direction to turn to.
  if (look.sqrMagnitude() < 1e-6f) return;
  turn_ = engine::DOLookAt(transform(), transform()->position() + look, kTurnTime);
}

void Drone::SetDip(bool dip) {
  if (engine::Animator* a = _animator.get()) a->SetBool(kDipParameter, dip);
}

void Drone::SetCollider(bool on) {
  if (engine::Collider* c = _cl.get()) c->set_enabled(on);
}

}  // namespace game
