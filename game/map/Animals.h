#pragma once

#include <array>
#include <string>

#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Engine.h"

namespace game {

// Put on an animal's model at run time: the first time the model is in a camera's view
// the animal counts as spotted, once for the life of the component.
class Critter : public Behaviour {
 public:
  static inline Event<> OnSeenAnimal;

  bool isSeen() const { return isSeen_; }
  void Start() override;
  void OnBecameVisible() override;

 private:
  void Seen();
  bool isSeen_ = false;
};

// The sea animals trapped in an area's trash. Each kind moves on its own once its group
// is shown; the model (the first mesh among the children) carries the Critter.
class Animal : public Behaviour {
 public:
  void Start() override;
  virtual const char* kind() const = 0;
  Critter* critter() const { return critter_.get(); }

 private:
  Ref<Critter> critter_;
};

// Walks sideways, 2.5 m to its left and back, 3 s each way.
class Crab : public Animal {
 public:
  const char* kind() const override { return "crab"; }
  void OnEnable() override;
  void OnDisable() override;
};

// Crosses the area from one fixed end to the other, 5 s a crossing, picking the
// direction at random each time and bobbing as it goes.
class Dolphin : public Animal {
 public:
  const char* kind() const override { return "dolphin"; }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  int crossings() const { return crossings_; }
  bool fromRight() const { return fromRight_; }

 private:
  void Move();
  float _radius = 5.0f;  // metres across the crossing's ends the start and end may lie
  int crossings_ = 0;
  bool fromRight_ = false;
};

// Walks between its two waypoints without rest: "Start" as it sets off, "Stop" at each
// arrival.
class Penguin : public Animal {
 public:
  std::array<Ref<GameObject>, 2> Waypoints;  // set in the scene
  float moveTimer = 4.0f;                    // seconds per walk
  const char* kind() const override { return "penguin"; }
  void OnEnable() override;
  void OnDisable() override;
  int waypoint() const { return i; }

 private:
  void Move();
  void Stop();
  Ref<Animator> animator;
  Ref<Transform> targetPos;
  int i = 0;
};

// Walks between its two waypoints and rests waitTimerOnSpot seconds at each, with
// "Start" as it arrives.
class Seal : public Animal {
 public:
  std::array<Ref<GameObject>, 2> Waypoints;  // set in the scene
  float moveTimer = 4.0f;                    // seconds per walk
  float waitTimerOnSpot = 3.0f;              // seconds of rest at a waypoint
  const char* kind() const override { return "seal"; }
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  int waypoint() const { return i; }

 private:
  void Move();
  void Animate();
  Ref<Animator> animator;
  Ref<Transform> targetPos;
  int i = 0;
};

// Swims a closed random loop around its group, two minutes a lap.
class Turtle : public Animal {
 public:
  const char* kind() const override { return "turtle"; }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  float _radius = 5.0f;  // metres, how far the loop strays from its centre
};

// Keeps its object turned towards the main camera.
class Billboard : public Behaviour {
 public:
  void Start() override;
  void LateUpdate() override;

 private:
  Ref<Transform> _camera;
};

}  // namespace game
