/*
 * Maps linear progress to eased progress with one formula per ease, using helpers for the bounce
 * and elastic shapes. Every ease runs from 0 to 1, apart from rounding, though Back and Elastic
 * leave that range on the way. Nothing is stored between calls and t is not clamped, so the caller
 * keeps it in 0..1.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {
constexpr float kPi = Mathf::PI;
constexpr float kTwoPi = 2.0f * Mathf::PI;
constexpr float kHalfPi = 0.5f * Mathf::PI;

// Four parabolas of equal steepness, the later ones centred on the dips between bounces. Example:
// t = 0.5 falls in the second, becomes -0.04545 and gives 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The phase shift that makes an elastic wave of amplitude a start (or end) at zero.
float ElasticShift(float& a, float p) {
  // asin(1 / a) needs a >= 1, so a smaller amplitude is raised, in the caller's variable too. At a
  // = 1 both branches agree on a quarter period.
  if (a < 1.0f) {
    a = 1.0f;
    return p / 4.0f;
  }
  return p / kTwoPi * std::asin(1.0f / a);
}
}  // namespace

float Easing::DefaultParameter(Ease ease) {
  switch (ease) {
    case Ease::InElastic:
    case Ease::OutElastic:
    case Ease::InOutElastic:
      return kDefaultAmplitude;
    default:
      return kDefaultOvershoot;
  }
}

float Easing::Evaluate(Ease ease, float t, float s, float period) {
  switch (ease) {
    case Ease::Linear:
    case Ease::Custom:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return -t * (t - 2.0f);
    case Ease::InOutQuad:
      if (t < 0.5f) return 2.0f * t * t;
      // Moves the second half from 0.5..1 to -1..0. Example: 0.75 becomes -0.5, and the result is
      // 1 - 0.5 * 0.25 = 0.875.
      t = 2.0f * t - 2.0f;
      return 1.0f - 0.5f * t * t;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      t -= 1.0f;
      return t * t * t + 1.0f;
    case Ease::InOutCubic:
      if (t < 0.5f) return 4.0f * t * t * t;
      t = 2.0f * t - 2.0f;
      return 0.5f * t * t * t + 1.0f;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      t -= 1.0f;
      return 1.0f - t * t * t * t;
    case Ease::InOutQuart:
      if (t < 0.5f) return 8.0f * t * t * t * t;
      t = 2.0f * t - 2.0f;
      return 1.0f - 0.5f * t * t * t * t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InBack:
      // Negative while t < s / (s + 1), which is the pull back: with the default s, t = 0.5 gives
      // about -0.088.
      return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack:
      t -= 1.0f;
      return t * t * ((s + 1.0f) * t + s) + 1.0f;
    case Ease::InOutBack: {
      float k = s * 1.525f;
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * (t * t * ((k + 1.0f) * t - k));
      t -= 2.0f;
      return 0.5f * (t * t * ((k + 1.0f) * t + k) + 2.0f);
    }
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
      return 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    case Ease::InElastic: {
      // The ends are returned outright because the decaying wave is still about a thousandth of
      // its amplitude there.
      if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
      float p = period > 0.0f ? period : 0.3f;
      float a = s;
      float shift = ElasticShift(a, p);
      t -= 1.0f;
      return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - shift) * kTwoPi / p));
    }
    case Ease::OutElastic: {
      if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
      float p = period > 0.0f ? period : 0.3f;
      float a = s;
      float shift = ElasticShift(a, p);
      return a * std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * kTwoPi / p) + 1.0f;
    }
    case Ease::InOutElastic: {
      if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
      float p = period > 0.0f ? period : 0.45f;
      float a = s;
      float shift = ElasticShift(a, p);
      // t now runs from -1 to 1, and both halves give 0.5 where they meet at 0.
      t = 2.0f * t - 1.0f;
      if (t < 0.0f)
        return -0.5f * (a * std::pow(2.0f, 10.0f * t) * std::sin((t - shift) * kTwoPi / p));
      return a * std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * kTwoPi / p) * 0.5f + 1.0f;
    }
  }
  return t;
}

}  // namespace engine
