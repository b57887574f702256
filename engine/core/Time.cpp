/*
 * Puts the clock back to its start values, leaving maximumDeltaTime_ as it is.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::Reset() {
  deltaTime_ = 0.0f;
  unscaledDeltaTime_ = 0.0f;
  time_ = 0.0;
  unscaledTime_ = 0.0;
  fixedTime_ = 0.0;
  fixedDeltaTime_ = 0.02f;
  timeScale_ = 1.0f;
  frameCount_ = 0;
  inFixedStep_ = false;
}

}  // namespace engine
