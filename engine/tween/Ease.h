#pragma once

namespace engine {

// Shapes of a tween's progress over time. A tween that names none uses OutQuad.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  InElastic,
  OutElastic,
  InOutElastic,
  Custom,  // a curve or function given with Tween::SetEase
};

struct Easing {
  // Back eases overshoot by this much by default (about 10 % past the end).
  static constexpr float kDefaultOvershoot = 1.70158f;
  // Elastic eases: amplitude 1 and a period of 0.3 of the tween (0.45 for InOut).
  static constexpr float kDefaultAmplitude = 1.0f;

  // Eased progress for t in 0..1. `overshootOrAmplitude` is the Back overshoot or the
  // Elastic amplitude (values below 1 act as 1); `period` is the Elastic period as a
  // fraction of the tween, 0 for the default. Other eases ignore both. Custom reads
  // as Linear here: the tween holds the curve.
  static float Evaluate(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot,
                        float period = 0.0f);

  // The parameter an ease uses when the caller gives none.
  static float DefaultParameter(Ease ease);
};

}  // namespace engine
