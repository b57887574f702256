/*
 * Evaluates keyframed floats by finding the two keys around a time and blending between them. The
 * constructor sorts and checks the keys, and the search and the divisions by key distance rely on
 * that order and on distinct times.
 */
#include "engine/render/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Format.h"

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, CurveInterpolation mode)
    : keys_(std::move(keys)), mode_(mode) {
  // Must come before the sort: a NaN time would break the ordering std::sort requires.
  for (const Keyframe& k : keys_)
    if (!std::isfinite(k.time) || !std::isfinite(k.value))
      throw std::invalid_argument("AnimationCurve: keyframe time and value must be finite");
  std::sort(keys_.begin(), keys_.end(),
            [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  // Sorting has put equal times side by side, so comparing neighbours finds every duplicate.
  for (std::size_t i = 1; i < keys_.size(); ++i)
    if (keys_[i].time == keys_[i - 1].time)
      throw std::invalid_argument(
          Format("AnimationCurve: two keyframes at time {0}", keys_[i].time));
}

// Catmull-Rom style slope from the neighbours, flattened at the ends and at local
// peaks and dips so the curve never swings past a key.
float AnimationCurve::Slope(std::size_t i) const {
  if (i == 0 || i + 1 >= keys_.size()) return 0.0f;
  const Keyframe &p = keys_[i - 1], &k = keys_[i], &n = keys_[i + 1];
  // A product of zero or less means the value turns or is level on one side: values 0, 5, 3 give 5
  // * -2 = -10, so the slope is 0.
  if ((k.value - p.value) * (n.value - k.value) <= 0.0f) return 0.0f;
  return (n.value - p.value) / (n.time - p.time);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  // upper_bound finds the first key after the time; the one before it starts the segment. With
  // keys at 0, 1 and 3, time 1 gives i = 1, so a time exactly on a key reads that key.
  std::size_t i = static_cast<std::size_t>(it - keys_.begin()) - 1;
  const Keyframe &a = keys_[i], &b = keys_[i + 1];
  float span = b.time - a.time;
  float s = (time - a.time) / span;
  switch (mode_) {
    case CurveInterpolation::Constant:
      return a.value;
    case CurveInterpolation::Linear:
      return a.value + (b.value - a.value) * s;
    case CurveInterpolation::Smooth: {
      float s2 = s * s, s3 = s2 * s;
      float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
      float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
      // Cubic Hermite blend. Slopes are per second, so span scales them to the 0 to 1 range of s.
      // Keys {0, 0} and {2, 10} at 0.5 seconds give s = 0.25 and h01 = 0.15625, so 1.5625 where
      // Linear gives 2.5.
      return h00 * a.value + h10 * span * Slope(i) + h01 * b.value + h11 * span * Slope(i + 1);
    }
  }
  return a.value;
}

}  // namespace engine
