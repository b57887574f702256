/*
 * Checks the easing curves as plain functions, without a world or frames. A table pins single
 * points, a loop pins both ends of the curves, and PeakOf samples a whole curve to find how far it
 * overshoots. The optional arguments of Evaluate shape the curve: the overshoot for the back
 * eases, the amplitude and then the period for the elastic ones.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tween/Ease.h"

namespace engine::test {
namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

TEST(EaseTest, KnownValues) {
  // In-out rows sit on both sides of the middle: InOutQuad gives 2 * 0.25^2 = 0.125 at 0.25 and 1
  // - 2 * 0.25^2 = 0.875 at 0.75. In and out curves mirror each other, so InBounce at 0.5 is 1 -
  // 0.765625 = 0.234375.
  const EaseCase cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 0.9f, 0.988125f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.5f, 0.5f},
      // Amplitude 1, period 0.3: the first crest after the start is at t = 0.15.
      {Ease::OutElastic, 0.15f, 1.3535534f},
      {Ease::InElastic, 0.85f, -0.3535534f},
  };
  for (const EaseCase& c : cases)
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.t, Easing::DefaultParameter(c.ease)), c.expected, 1e-5f)
        << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
  // Goes by enum number, so an ease numbered after InOutElastic would not be covered until this
  // bound moves.
  for (int e = 0; e <= static_cast<int>(Ease::InOutElastic); ++e) {
    Ease ease = static_cast<Ease>(e);
    float param = Easing::DefaultParameter(ease);
    EXPECT_NEAR(Easing::Evaluate(ease, 0.0f, param), 0.0f, 1e-6f) << e;
    EXPECT_NEAR(Easing::Evaluate(ease, 1.0f, param), 1.0f, 1e-6f) << e;
  }
}

float PeakOf(Ease ease, float param, float* where = nullptr) {
  float best = -1e9f;
  for (int i = 0; i <= 10000; ++i) {
    float t = i / 10000.0f;
    float v = Easing::Evaluate(ease, t, param);
    // Strictly greater, so of several equal peaks the earliest time is reported.
    if (v > best) {
      best = v;
      if (where) *where = t;
    }
  }
  return best;
}

TEST(EaseTest, OutBackOvershootsByTheGivenAmount) {
  float at = 0.0f;
  // The default overshoot goes 10 % past the end, a little after the middle.
  EXPECT_NEAR(PeakOf(Ease::OutBack, Easing::kDefaultOvershoot, &at), 1.1f, 1e-3f);
  EXPECT_NEAR(at, 0.58f, 0.01f);
  EXPECT_GT(PeakOf(Ease::OutBack, 3.0f), PeakOf(Ease::OutBack, Easing::kDefaultOvershoot));
  // No overshoot is a plain cubic.
  EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.3f, 0.0f), Easing::Evaluate(Ease::OutCubic, 0.3f),
              1e-6f);
}

TEST(EaseTest, ElasticPeriodAndAmplitude) {
  // Period 0.6: the first crest moves to t = 0.3, at 1 + 2^-3.
  EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, 0.3f, 1.0f, 0.6f), 1.125f, 1e-5f);
  // The period is left at its default in both calls, so only the amplitude can raise the peak.
  EXPECT_GT(PeakOf(Ease::OutElastic, 2.0f), PeakOf(Ease::OutElastic, 1.0f));
}

}  // namespace
}  // namespace engine::test
