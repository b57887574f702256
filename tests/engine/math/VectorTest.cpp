/*
 * Checks the two, three and four component vectors: operators, indexing, conversions, angles,
 * projection, interpolation and printing. Vector equality absorbs float rounding, so most results
 * are compared directly, and Near is kept for values that have been through trigonometry or many
 * steps. Angles are in degrees, except the turn limit of Vector3::RotateTowards, which is in
 * radians. Zero vectors have defined results throughout instead of producing NaN.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

using test::Near;
using test::ToString;

TEST(VectorTest, EqualityToleratesRoundingOnly) {
  // The tolerance lies between these cases: a difference of about 1e-6 is equal, while 1e-3 here
  // and 1e-4 below are not.
  EXPECT_EQ(Vector3(1, 2, 3), Vector3(1, 2, 3.000001f));
  EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3.001f));
  EXPECT_EQ(Vector2(0.1f + 0.2f, 1), Vector2(0.3f, 1));
  EXPECT_NE(Vector2(0, 0), Vector2(0, 1e-4f));
}

TEST(VectorTest, NormalizeGivesUnitLengthOrZero) {
  EXPECT_EQ(Vector3(3, 0, 4).normalized(), Vector3(0.6f, 0, 0.8f));
  // A vector this short counts as having no direction, so it becomes zero and is not blown up to
  // unit length.
  EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero);
  Vector2 v(0, -5);
  // Normalize changes the vector itself, while normalized returns a new one.
  v.Normalize();
  EXPECT_EQ(v, Vector2::down);
  EXPECT_FLOAT_EQ(Vector3(1, 2, 2).magnitude(), 3.0f);
}

TEST(VectorTest, ArithmeticOperators) {
  Vector3 a(1, 2, 3);
  EXPECT_EQ(a + Vector3::one, Vector3(2, 3, 4));
  EXPECT_EQ(a - Vector3::one, Vector3(0, 1, 2));
  EXPECT_EQ(-a, Vector3(-1, -2, -3));
  EXPECT_EQ(a * 2.0f, Vector3(2, 4, 6));
  EXPECT_EQ(2.0f * a, Vector3(2, 4, 6));
  EXPECT_EQ(a * Vector3(2, 0, -1), Vector3(2, 0, -3));
  EXPECT_EQ(a / 2.0f, Vector3(0.5f, 1, 1.5f));
  // Both operators work in place: (1, 2, 3) plus up is (1, 3, 3), and three times that is (3, 9,
  // 9).
  a += Vector3::up;
  a *= 3.0f;
  EXPECT_EQ(a, Vector3(3, 9, 9));
  EXPECT_EQ(Vector2(1, 2) * Vector2(3, 4), Vector2(3, 8));
  EXPECT_EQ(Vector4(1, 2, 3, 4) * 2.0f - Vector4::one, Vector4(1, 3, 5, 7));
  EXPECT_FLOAT_EQ(Vector4::Dot(Vector4(1, 2, 3, 4), Vector4(1, 1, 1, 1)), 10.0f);
}

TEST(VectorTest, IndexingAndItsBounds) {
  Vector3 v(4, 5, 6);
  // Writes through the index, then checks that the neighbours kept their values.
  v[1] = 7;
  EXPECT_EQ(v[0], 4);
  EXPECT_EQ(v[1], 7);
  EXPECT_EQ(v[2], 6);
  EXPECT_THROW(v[3], std::out_of_range);
  // The index is signed, so values below zero have to be rejected as well as those past the end.
  EXPECT_THROW(Vector2()[-1], std::out_of_range);
  EXPECT_THROW(Vector4()[4], std::out_of_range);
}

TEST(VectorTest, ConvertsBetweenTwoAndThreeDimensions) {
  // The conversion is implicit and sets z to 0, which is what lets the mixed addition below leave
  // z at 1.
  Vector3 lifted = Vector2(1, 2);
  EXPECT_EQ(lifted, Vector3(1, 2, 0));
  EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
  EXPECT_EQ(Vector3(1, 1, 1) + Vector2(1, 2), Vector3(2, 3, 1));
  // Going back from four components drops w.
  EXPECT_EQ(Vector3(Vector4(Vector3(1, 2, 3), 1)), Vector3(1, 2, 3));
}

TEST(VectorTest, CrossFollowsLeftHandedAxes) {
  // With z pointing forward, right x up gives forward; swapping the operands flips the sign, as
  // the last case shows.
  EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
  EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
  EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::right), Vector3::back);
}

TEST(VectorTest, AnglesInDegrees) {
  EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::back), 180.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Angle(Vector3(1, 1, 0), Vector3::right), 45.0f, 1e-4f);
  // The angle to a zero vector is undefined mathematically; the result here is 0.
  EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::up), 0.0f);
  // The third argument settles the sign: seen about up, turning from forward to right is positive.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f, 1e-4f);
  // In two dimensions, counter-clockwise is positive, and Perpendicular turns the same way.
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2(1, -1)), -45.0f, 1e-4f);
  EXPECT_EQ(Vector2::Perpendicular(Vector2::right), Vector2::up);
}

TEST(VectorTest, ProjectionAndReflection) {
  // The length of the target does not matter: dot 2 over squared length 4 gives 0.5, times (2, 0,
  // 0) is (1, 0, 0). A zero target would make that 0 / 0, so it gives zero.
  EXPECT_EQ(Vector3::Project(Vector3(1, 1, 0), Vector3(2, 0, 0)), Vector3(1, 0, 0));
  EXPECT_EQ(Vector3::Project(Vector3(1, 1, 0), Vector3::zero), Vector3::zero);
  EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(1, 1, 0), Vector3(0, 3, 0)), Vector3(1, 0, 0));
  // v - 2 * dot(v, n) * n with a dot product of -1 adds 2 to y, turning -1 into 1.
  EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), Vector3(1, 1, 0));
  EXPECT_EQ(Vector2::Reflect(Vector2(1, -1), Vector2::up), Vector2(1, 1));
}

TEST(VectorTest, MoveTowardsAndClampMagnitudeStopAtTheLimit) {
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(10, 0, 0), 3), Vector3(3, 0, 0));
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(10, 0, 0), 30), Vector3(10, 0, 0));
  EXPECT_EQ(Vector2::MoveTowards(Vector2::zero, Vector2(0, 4), 1), Vector2(0, 1));
  // Length 5 is cut to 2.5, which halves each component and keeps the direction.
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3(3, 4, 0), 2.5f), Vector3(1.5f, 2, 0));
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3(3, 4, 0), 9), Vector3(3, 4, 0));
  EXPECT_EQ(Vector3::Min(Vector3(1, 5, 3), Vector3(2, 4, 3)), Vector3(1, 4, 3));
  EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 2, -1)), Vector3(2, 4, -3));
}

TEST(VectorTest, SlerpTurnsAndLerpsLength) {
  // Direction and length are blended separately: halfway is 45 degrees round and, between lengths
  // 1 and 3, a length of 2.
  Vector3 half = Vector3::Slerp(Vector3::forward, Vector3::right * 3.0f, 0.5f);
  EXPECT_TRUE(Near(half, Vector3(1, 0, 1).normalized() * 2.0f));
  EXPECT_EQ(Vector3::Slerp(Vector3::forward, Vector3::right, 5.0f), Vector3::right);
  // Opposite vectors can be joined through any perpendicular direction, so only the length and the
  // right angle are checked.
  Vector3 opposite = Vector3::Slerp(Vector3::forward, Vector3::back, 0.5f);
  EXPECT_NEAR(opposite.magnitude(), 1.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(opposite, Vector3::forward), 0.0f, 1e-5f);
  // The turn stops after an eighth of a circle, and the length may grow by at most 0.5 on its way
  // from 1 to 2, so it ends at 1.5.
  Vector3 turned =
      Vector3::RotateTowards(Vector3::forward, Vector3::right * 2.0f, Mathf::PI / 4.0f, 0.5f);
  EXPECT_TRUE(Near(turned, Vector3(1, 0, 1).normalized() * 1.5f));
}

TEST(VectorTest, SmoothDampReachesTargetOnEachAxis) {
  Vector3 position, velocity;
  // Five seconds is 25 times the smoothing time, enough to settle. The velocity vector carries the
  // motion from one call to the next.
  for (int i = 0; i < 300; ++i)
    position = Vector3::SmoothDamp(position, Vector3(1, -2, 3), velocity, 0.2f, Mathf::Infinity,
                                   1.0f / 60.0f);
  EXPECT_TRUE(Near(position, Vector3(1, -2, 3), 1e-3f));
}

TEST(VectorTest, PrintsTwoDecimalsAndRestoresTheStream) {
  EXPECT_EQ(ToString(Vector3(1, -2.5f, 3.004f)), "(1.00, -2.50, 3.00)");
  // 0.125 is exact in binary, so this is a true tie and the even digit wins: 0.12.
  EXPECT_EQ(ToString(Vector2(0.125f, 10)), "(0.12, 10.00)");
  EXPECT_EQ(ToString(Vector4(1, 2, 3, 4)), "(1.00, 2.00, 3.00, 4.00)");
  std::ostringstream out;
  // The plain float after the vector would print as 0.12 if the two-decimal format stayed on the
  // stream.
  out << Vector3::one << ' ' << 0.123456f;
  EXPECT_EQ(out.str(), "(1.00, 1.00, 1.00) 0.123456");
}

}  // namespace
}  // namespace engine
