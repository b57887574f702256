/*
 * Averages frame times in blocks and reduces the effects when a block runs too slow.
 */
#include "engine/render/FrameBudget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/render/RenderSettings.h"

namespace engine {

bool FrameBudget::AddFrame(double workSeconds) {
  // Nothing to turn down: the block starts again.
  if (!RenderSettings::effectsShown()) {
    sum_ = 0.0;
    frames_ = 0;
    return false;
  }
  // A non-finite time counts as kHitch and a negative one as 0, so one odd reading cannot spoil
  // the sum.
  sum_ += std::clamp(std::isfinite(workSeconds) ? workSeconds : kHitch, 0.0, kHitch);
  if (++frames_ < kBlock) return false;
  const double mean = sum_ / frames_;
  sum_ = 0.0;
  frames_ = 0;
  // The limit is 1.25 / 60 s, about 20.8 ms.
  if (mean <= kOver * kBudget) return false;
  RenderSettings::set_reduced(true);
  char line[128];
  std::snprintf(line, sizeof line, "Effects reduced: frames took %.1f ms on average (budget %.1f)",
                mean * 1000.0, kBudget * 1000.0);
  Debug::LogWarning(line);
  return true;
}

}  // namespace engine
