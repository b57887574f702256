#include "engine/render/FrameBudget.h"

#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/render/RenderSettings.h"

namespace engine {

bool FrameBudget::AddFrame(double workSeconds) {
  // Nothing to turn down, or not a frame of play: the block starts again.
  if (!RenderSettings::effectsShown() || !(workSeconds >= 0.0) || workSeconds > kHitch) {
    sum_ = 0.0;
    frames_ = 0;
    return false;
  }
  sum_ += workSeconds;
  if (++frames_ < kBlock) return false;
  const double mean = sum_ / frames_;
  sum_ = 0.0;
  frames_ = 0;
  if (mean <= kOver * kBudget) return false;
  RenderSettings::set_reduced(true);
  char line[128];
  std::snprintf(line, sizeof line, "Effects reduced: frames took %.1f ms on average (budget %.1f)",
                mean * 1000.0, kBudget * 1000.0);
  Debug::LogWarning(line);
  return true;
}

}  // namespace engine
