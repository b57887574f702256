/*
 * Checks the scalar helpers: rounding and conversion to int, wrapping of values and angles,
 * interpolation, damping and noise. Most tests walk a table or a loop of samples and compare with
 * hand-computed results. SmoothDamp is the one helper here with state between calls, held in a
 * velocity that the caller owns. The noise tests check range, variation and continuity, and fix
 * exact values only at whole-number coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

TEST(MathfTest, RoundsHalvesToEven) {
  struct Case {
    float in;
    float out;
  };
  // Ties go to the even neighbour, so 0.5 and 2.5 go down while 1.5 and 3.5 go up. Rounding -0.5
  // may give -0.0, which compares equal to 0.0.
  const Case cases[] = {{0.5f, 0.0f},  {1.5f, 2.0f},    {2.5f, 2.0f},   {3.5f, 4.0f},
                        {-0.5f, 0.0f}, {-1.5f, -2.0f},  {-2.5f, -2.0f}, {0.49f, 0.0f},
                        {0.51f, 1.0f}, {-0.51f, -1.0f}, {7.0f, 7.0f},   {1e10f, 1e10f}};
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
    // 1e10 does not fit in an int, and casting such a float is undefined behaviour, so that row
    // checks Round alone.
    if (std::fabs(c.out) < 1e9f) {
      EXPECT_EQ(Mathf::RoundToInt(c.in), int(c.out)) << c.in;
    }
  }
}

TEST(MathfTest, IntConversionsFloorCeilAndSaturate) {
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::FloorToInt(2.999f), 2);
  // Values beyond the range of int stop at its limits, and NaN becomes 0; a plain cast would be
  // undefined for all three.
  EXPECT_EQ(Mathf::RoundToInt(3e9f), std::numeric_limits<int>::max());
  EXPECT_EQ(Mathf::FloorToInt(-3e9f), std::numeric_limits<int>::min());
  EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MathfTest, SignTreatsZeroAsPositive) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
  // Sign has no dead zone around zero: even a tiny negative gives -1.
  EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
}

TEST(MathfTest, RepeatAndPingPong) {
  struct Case {
    float t, length, repeat, pingPong;
  };
  // Repeat wraps into 0 up to but not including length, so -1 with length 3 gives 2. PingPong has
  // a period of twice the length: 350 with length 10 leaves 10 after whole periods of 20, which is
  // the turning point.
  const Case cases[] = {{3.0f, 2.0f, 1.0f, 1.0f},     {-1.0f, 3.0f, 2.0f, 1.0f},
                        {5.5f, 2.5f, 0.5f, 0.5f},     {4.0f, 2.0f, 0.0f, 0.0f},
                        {350.0f, 10.0f, 0.0f, 10.0f}, {-0.25f, 1.0f, 0.75f, 0.25f},
                        {0.0f, 270.0f, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t << ", " << c.length;
    EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t << ", " << c.length;
  }
}

TEST(MathfTest, DeltaAngleTakesTheShortWayRound) {
  struct Case {
    float current, target, delta;
  };
  // Results lie above -180 and up to +180, so an exact half turn is reported as +180 whichever
  // sign the target has.
  const Case cases[] = {{0.0f, 90.0f, 90.0f},    {0.0f, 270.0f, -90.0f}, {350.0f, 10.0f, 20.0f},
                        {10.0f, 350.0f, -20.0f}, {0.0f, 180.0f, 180.0f}, {0.0f, -180.0f, 180.0f},
                        {1080.0f, 90.0f, 90.0f}, {-720.0f, 1.0f, 1.0f}};
  for (const Case& c : cases)
    EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f)
        << c.current << " -> " << c.target;
  // The result is not wrapped back: the short way from 350 to 10 is +20, so halfway is 360 and the
  // clamped end is 370, not 10.
  EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
  EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 2.0f), 370.0f, 1e-4f);
}

TEST(MathfTest, LerpFamilyClamps) {
  EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
  EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
  EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
  EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
  // An empty range would divide by zero; the answer is defined as 0.
  EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 2.0f), 0.0f);
  EXPECT_EQ(Mathf::MoveTowards(1.0f, 5.0f, 3.0f), 4.0f);
  EXPECT_EQ(Mathf::MoveTowards(1.0f, 2.0f, 3.0f), 2.0f);
  EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
  // 3t^2 - 2t^3 at 0.25 is 0.1875 - 0.03125 = 0.15625, times 10.
  EXPECT_NEAR(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f, 1e-5f);
  EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
}

TEST(MathfTest, ApproximatelyIsRelativeAndAbsorbsRounding) {
  EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
  // The tolerance grows with the operands: 0.5 passes at a million, while 0.0001 fails at one.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(MathfTest, SmoothDampApproachesWithoutOvershoot) {
  float value = 0.0f, velocity = 0.0f, previous = 0.0f;
  for (int i = 0; i < 300; ++i) {
    // The velocity is read and updated by each call, so the same variable must be passed through
    // the whole motion. 300 steps of 1/60 make five seconds.
    value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
    ASSERT_LE(value, 10.0f);
    ASSERT_GE(value, previous);
    previous = value;
  }
  EXPECT_NEAR(value, 10.0f, 1e-3f);

  // Velocity must be cleared as well, or the second motion would start with what the first one
  // left.
  value = 0.0f, velocity = 0.0f;
  for (int i = 0; i < 60; ++i)
    value = Mathf::SmoothDamp(value, 100.0f, velocity, 0.3f, 2.0f, 1.0f / 60.0f);
  EXPECT_LE(value, 2.05f) << "one second at a max speed of 2";
  EXPECT_GT(value, 1.0f);

  // A zero time step must change neither the value nor the velocity, even when the velocity is not
  // zero.
  velocity = 1.0f;
  EXPECT_EQ(Mathf::SmoothDamp(3.0f, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 3.0f);
  EXPECT_EQ(velocity, 1.0f);
}

TEST(MathfTest, PerlinNoiseStaysInRangeAndVaries) {
  // Both start outside the expected range on the wrong side, so the first sample replaces them.
  float lo = 10.0f, hi = -10.0f;
  for (int i = 0; i < 80; ++i)
    for (int j = 0; j < 80; ++j) {
      float n = Mathf::PerlinNoise(i * 0.173f - 5.0f, j * 0.219f + 3.0f);
      lo = std::min(lo, n);
      hi = std::max(hi, n);
    }
  EXPECT_GE(lo, -0.1f);
  EXPECT_LE(hi, 1.1f);
  EXPECT_GT(hi - lo, 0.4f) << "noise is nearly constant";
  // Gradient noise is zero at whole-number coordinates, which maps to the middle of the range,
  // also for negative ones.
  EXPECT_NEAR(Mathf::PerlinNoise(3.0f, 7.0f), 0.5f, 1e-6f);
  EXPECT_NEAR(Mathf::PerlinNoise(-12.0f, 0.0f), 0.5f, 1e-6f);
  EXPECT_TRUE(std::isnan(Mathf::PerlinNoise(Mathf::Infinity, 0.0f)));
}

TEST(MathfTest, PerlinNoiseIsContinuousAcrossCellsAndThePeriod) {
  // A step of 0.001 may change the noise by at most 0.01, which allows for a steep slope but
  // exposes a jump between cells.
  const float h = 1e-3f;
  // Points inside cells, on cell edges, and on the 256-unit wrap (including negatives).
  const float xs[] = {0.3f, 2.0f, 17.5f, -3.0f, 0.0f, 256.0f, -0.7f, 1000.25f};
  for (float x : xs)
    for (float y : {0.4f, 5.0f, -1.0f}) {
      float n = Mathf::PerlinNoise(x, y);
      EXPECT_NEAR(Mathf::PerlinNoise(x + h, y), n, 0.01f) << x << ", " << y;
      EXPECT_NEAR(Mathf::PerlinNoise(x - h, y), n, 0.01f) << x << ", " << y;
      EXPECT_NEAR(Mathf::PerlinNoise(x, y + h), n, 0.01f) << x << ", " << y;
      EXPECT_NEAR(Mathf::PerlinNoise(x, y - h), n, 0.01f) << x << ", " << y;
    }
}

}  // namespace
}  // namespace engine
