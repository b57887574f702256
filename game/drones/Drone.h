#pragma once

#include <vector>

#include "engine/tween/Tween.h"
#include "game/core/Engine.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

namespace game {

class Claw;

// A rented drone. It flies to the area it was sent to, dips at random points of a
// circle around the area's centre (wider with each dip) while its claw grabs trash,
// flies the load to its sell point and goes back for more. Once out of battery it
// goes home as soon as its claw is empty, lands on its pad and raises OnLand.
//
// The collider on the drone's root is the claw's trigger: on during dips and at the
// sell point, off on the way there and home.
class Drone : public Behaviour {
 public:
  enum class DroneState { StandBy = 0, Fly = 1, Dip = 2 };
  enum class Command { GetTrash = 0, EmptyTrash = 1, GoBase = 2 };

  static constexpr float kSpeed = 15.0f;         // units per second of every flight
  static constexpr float kArrivedSqr = 0.1f;     // squared units from a target that count as there
  static constexpr float kTurnTime = 0.5f;       // seconds to face a new target
  static constexpr float kDipTime = 0.5f;        // seconds from the start of a dip to EndOfDip
  static constexpr float kSearchRadius = 20.0f;  // units of the first search circle
  static constexpr float kSearchGrowth = 0.3f;   // units the circle widens by with each dip
  static constexpr float kClawReach = 2.5f;      // units from the root its claw reaches, at most
  static constexpr float kRotorSpeed = 3600.0f;  // degrees per second about each rotor's up axis
  static constexpr const char* kDipParameter = "Dip";  // the animator's boolean

  // Raised when the drone has landed back on its pad.
  Event<> OnLand;

  std::vector<Ref<Transform>> Wings;  // the rotors, set in the scene
  DroneState State = DroneState::StandBy;
  Command _command = Command::GetTrash;
  Ref<Transform> _area;     // the area to work in
  Ref<Transform> _garbage;  // the sell point
  Vector3 _base{0, 0, 0};   // the pad, taken when the drone starts
  Vector3 _target{0, 0, 0};
  bool outOfBattery = false;  // the rental has ended: home once the claw is empty
  Ref<engine::Collider> _cl;
  Ref<Claw> _claw;
  Ref<engine::Animator> _animator;
  float _speed = kSpeed;
  bool inDip = false;
  int _dipCount = 0;  // dips since the drone last left its pad

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

  // Sends the drone out to work in `area`.
  void Fly(Transform* area);
  void ToTrash();
  void ToSell();
  void ReturnBase();
  void OutOfBattery() { outOfBattery = true; }
  void LoadGarbage(Transform* garbage) { _garbage = garbage; }
  void EndOfDip();
  // The rental ended with the map: the drone is put back on its pad at once, out of
  // battery, and lands there (OnLand is raised).
  void Recall();

  // The radius of the circle the next dip point is drawn from.
  float SearchRadius() const;
  bool atBase() const;

 private:
  void Face(const Vector3& target);
  void Arrive();
  void SetDip(bool dip);
  void SetCollider(bool on);
  engine::Tween turn_;
};

}  // namespace game
