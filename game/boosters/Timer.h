#pragma once

#include "engine/tween/Tween.h"
#include "game/core/Engine.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class BoosterBase;

// An on-screen countdown: a number and a radial fill that run down from givenTime
// after each frame's updates. At zero it stops (its owner hears of it through the
// kind's StopTimer), flashes red and pulses, then turns white again. A timer whose
// object is hidden while counting keeps its time and goes on when shown again.
class Timer : public Behaviour {
 public:
  static constexpr float kPulseScale = 1.3f;  // punch of the scale in every axis
  static constexpr float kPulseTime = 0.4f;   // seconds
  static constexpr int kPulseVibrato = 3;     // swings of the punch
  static constexpr float kPulseElasticity = 1.0f;

  Ref<engine::Text> timerText;
  Ref<engine::Image> fillImage;
  float givenTime = 30.0f;  // seconds of a full countdown, set in the scene
  bool timerCounting = false;
  float tempTime = 0.0f;  // seconds left
  bool _noZeros = false;  // the bare number instead of "00:" and the number

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

  virtual void StartTimer();
  virtual void StopTimer();
  virtual void SetCurrentTimer(float time);
  void RefreshTimer();

  // The red pulse of the last zero is still running.
  bool pulsing() const { return pulse_.IsActive(); }

 protected:
  // The start hook of each kind, after tempTime has been set.
  virtual void OnTimerStart() {}

 private:
  void ShowTime();
  void Pulse();
  void SetColour(const Color& c);
  engine::Tween pulse_;
  Vector3 restScale_{1, 1, 1};
};

// The countdown of a running booster; the booster that owns it at the moment ends
// when it reaches zero.
class BoosterTimer : public Timer {
 public:
  Ref<BoosterBase> boosterBase;  // set by the booster when it activates
  void StopTimer() override;

 protected:
  void OnTimerStart() override { _noZeros = true; }
};

// The countdown of a rented drone (the bare number). Its full length is the rental's,
// so the fill starts full when the rental sets the time. The rental joins OnTimeOut.
class DroneTimer : public Timer {
 public:
  static constexpr float kRentalTime = 60.0f;  // seconds of one rental

  // Raised by every stop: at zero, and when the rental stops the timer itself.
  Event<> OnTimeOut;

  DroneTimer() { givenTime = kRentalTime; }
  void StopTimer() override;

 protected:
  void OnTimerStart() override { _noZeros = true; }
};

// The playing time of a mini-game, in the "00:" form. The mini-game around it listens
// to OnCountdownEnd and stops when the count reaches zero (the mini-games sit above
// this folder, so the timer only announces it).
class MiniGameTimer : public Timer {
 public:
  Event<> OnCountdownEnd;  // raised once counting has stopped at zero
  void StopTimer() override;
};

}  // namespace game
