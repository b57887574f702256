#pragma once

#include <vector>

namespace engine {

struct Keyframe {
  float time = 0.0f;  // seconds
  float value = 0.0f;
};

enum class CurveInterpolation {
  Linear,    // straight lines between keys
  Smooth,    // cubic through the keys, flat at the ends and at peaks and dips
  Constant,  // holds each key's value until the next key (flags, switches)
};

// A float over time from keyframes. Before the first key it reads the first value,
// after the last key the last value.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Sorts the keys by time. Throws std::invalid_argument for two keys at the same time
  // or a non-finite time or value.
  explicit AnimationCurve(std::vector<Keyframe> keys,
                          CurveInterpolation mode = CurveInterpolation::Linear);

  static AnimationCurve Linear(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0}, {t1, v1}}, CurveInterpolation::Linear);
  }

  // 0 for an empty curve.
  float Evaluate(float time) const;
  // The last key's time; 0 for an empty curve.
  float duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }
  const std::vector<Keyframe>& keys() const { return keys_; }
  CurveInterpolation mode() const { return mode_; }

 private:
  float Slope(std::size_t i) const;

  std::vector<Keyframe> keys_;
  CurveInterpolation mode_ = CurveInterpolation::Linear;
};

}  // namespace engine
