#pragma once

#include <cstdint>

namespace engine {

// The game clock. The frame loop (World::Tick) drives it: the windowed app with the
// real frame time, the headless runner with a fixed step.
class Time {
 public:
  static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  static float unscaledDeltaTime() { return unscaledDeltaTime_; }
  static float time() { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
  static double timeAsDouble() { return inFixedStep_ ? fixedTime_ : time_; }
  static float unscaledTime() { return static_cast<float>(unscaledTime_); }
  static double unscaledTimeAsDouble() { return unscaledTime_; }
  static float fixedTime() { return static_cast<float>(fixedTime_); }
  static float fixedDeltaTime() { return fixedDeltaTime_; }
  static void set_fixedDeltaTime(float dt) { fixedDeltaTime_ = dt; }
  static float timeScale() { return timeScale_; }
  static void set_timeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  static float maximumDeltaTime() { return maximumDeltaTime_; }  // = 1/3 s
  static uint64_t frameCount() { return frameCount_; }
  static bool inFixedTimeStep() { return inFixedStep_; }

  // Back to zero time, frame 0, scale 1 (tests and a fresh world).
  static void Reset();

 private:
  friend class World;
  static inline float deltaTime_ = 0.0f;
  static inline float unscaledDeltaTime_ = 0.0f;
  static inline double time_ = 0.0;
  static inline double unscaledTime_ = 0.0;
  static inline double fixedTime_ = 0.0;
  static inline float fixedDeltaTime_ = 0.02f;  // = 0.02 // seconds
  static inline float timeScale_ = 1.0f;
  static inline float maximumDeltaTime_ = 1.0f / 3.0f;
  static inline uint64_t frameCount_ = 0;
  static inline bool inFixedStep_ = false;
};

}  // namespace engine
