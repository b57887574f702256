/*
 * Checks rotations by what they do to vectors and by comparison with rotations built another way,
 * mostly from Euler angles in degrees. Quaternion equality here means the same rotation within a
 * small tolerance, so q and -q are equal and many tests can compare whole quaternions. Euler
 * angles are compared round the circle, and near the poles mainly by rebuilding the rotation,
 * because several angle triples describe the same one. Degenerate input such as a zero axis or
 * direction gives the identity.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

using test::Near;
using test::NearAngles;
using test::ToString;

// One rotation, a vector to turn and where it should end up. The angles are about x, y and z, in
// that order.
struct EulerCase {
  Vector3 euler;
  Vector3 input;
  Vector3 expected;
};

TEST(QuaternionTest, EulerRotatesAxesZThenXThenY) {
  const EulerCase cases[] = {
      {{0, 90, 0}, Vector3::forward, Vector3::right},
      {{0, 90, 0}, Vector3::right, Vector3::back},
      {{0, -90, 0}, Vector3::forward, Vector3::left},
      {{0, 180, 0}, Vector3::forward, Vector3::back},
      {{90, 0, 0}, Vector3::forward, Vector3::down},
      {{90, 0, 0}, Vector3::up, Vector3::forward},
      {{0, 0, 90}, Vector3::right, Vector3::up},
      {{0, 0, 90}, Vector3::up, Vector3::left},
      // Combined rotations only come out like this in z, x, y order.
      {{90, 90, 0}, Vector3::up, Vector3::right},
      {{90, 90, 0}, Vector3::forward, Vector3::down},
      {{0, 90, 90}, Vector3::right, Vector3::up},
      {{90, 0, 90}, Vector3::right, Vector3::forward},
  };
  // In the combined rows, {90, 90, 0} takes up to forward about x and then to right about y. {90,
  // 0, 90} takes right to up about z and then to forward about x.
  for (const EulerCase& c : cases) {
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected, 1e-5f))
        << "Euler" << c.euler << " * " << c.input;
  }
}

TEST(QuaternionTest, ProductAppliesRightOperandFirst) {
  Quaternion a = Quaternion::Euler(90, 0, 0);
  Quaternion b = Quaternion::Euler(0, 90, 0);
  Vector3 v(0.3f, -0.5f, 0.8f);
  EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
  // Guards the line above: if these two rotations could be swapped, the order check would prove
  // nothing.
  EXPECT_FALSE(Near((b * a) * v, a * (b * v)));
  // Compound assignment multiplies on the right, so b is applied before what c held.
  Quaternion c = a;
  c *= b;
  EXPECT_EQ(c, a * b);
}

TEST(QuaternionTest, AngleAxisAcceptsUnnormalizedAxes) {
  EXPECT_EQ(Quaternion::AngleAxis(90, Vector3(0, 5, 0)), Quaternion::Euler(0, 90, 0));
  // A zero axis gives no direction to turn about, so the angle is ignored.
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero), Quaternion::identity);
  float angle = 0;
  Vector3 axis;
  Quaternion::AngleAxis(30, Vector3(1, 1, 0)).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 30.0f, 1e-3f);
  EXPECT_TRUE(Near(axis, Vector3(1, 1, 0).normalized()));
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
  struct Case {
    Vector3 in;
    Vector3 out;
  };
  // Angles come back from 0 up to 360: -10 becomes 350, 380 becomes 20 and -400 becomes 320. The x
  // inputs, once wrapped, stay within 90 degrees of zero, since beyond that another triple would
  // be reported for the same rotation.
  const Case cases[] = {
      {{10, 20, 30}, {10, 20, 30}},     {{-10, -20, -30}, {350, 340, 330}},
      {{0, 270, 0}, {0, 270, 0}},       {{-45, 0, 0}, {315, 0, 0}},
      {{380, -400, 725}, {20, 320, 5}}, {{89, 120, 250}, {89, 120, 250}},
      {{0, 0, 0}, {0, 0, 0}},           {{-89.5f, 10, 10}, {270.5f, 10, 10}},
  };
  for (const Case& c : cases) {
    Quaternion q = Quaternion::Euler(c.in);
    Vector3 e = q.eulerAngles();
    EXPECT_TRUE(NearAngles(e, c.out, 2e-3f)) << "Euler" << c.in;
    EXPECT_EQ(Quaternion::Euler(e), q) << "Euler" << c.in;
  }
}

TEST(QuaternionTest, EulerAnglesAtTheGimbalPolesFoldRollIntoYaw) {
  // With x at 90 or -90, the y and z turns share one axis, so only their difference or sum can be
  // recovered. The last row sits just short of the pole, where precision is poorest.
  const Vector3 poles[] = {
      {90, 30, 0}, {90, 0, 45}, {-90, 10, 20}, {90, 200, 300}, {89.999f, 0, 60}};
  for (const Vector3& in : poles) {
    Quaternion q = Quaternion::Euler(in);
    Vector3 e = q.eulerAngles();
    // Only x must match the input; y and z may be divided differently, so the checks below compare
    // the rotation they rebuild.
    EXPECT_NEAR(Mathf::DeltaAngle(e.x, in.x), 0.0f, 1e-2f) << "Euler" << in << " -> " << e;
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
    }
    EXPECT_EQ(Quaternion::Euler(e), q) << "Euler" << in << " -> " << e;
    // Turning a vector complements the tolerance built into quaternion equality.
    EXPECT_TRUE(Near(Quaternion::Euler(e) * Vector3(0.2f, 0.9f, -0.4f),
                     q * Vector3(0.2f, 0.9f, -0.4f), 1e-4f));
  }
  // Exactly at a pole the roll is reported as zero.
  EXPECT_TRUE(NearAngles(Quaternion::Euler(90, 30, 0).eulerAngles(), Vector3(90, 30, 0), 2e-3f));
  // At x = -90 the y and z turns add up, so 0 and 45 come back as a yaw of 45 with no roll.
  EXPECT_TRUE(NearAngles(Quaternion::Euler(-90, 0, 45).eulerAngles(), Vector3(270, 45, 0), 2e-3f));
}

TEST(QuaternionTest, LookRotationPointsForwardAlongTheDirection) {
  struct Case {
    Vector3 forward;
    Vector3 up;
    Vector3 expectedUp;
  };
  // Up is only a hint: its part perpendicular to forward is kept. For (0, 1, 1), up minus half of
  // that vector is (0, 0.5, -0.5), which points along (0, 1, -1).
  const Case cases[] = {
      {Vector3::forward, Vector3::up, Vector3::up},
      {Vector3::right, Vector3::up, Vector3::up},
      {Vector3::back, Vector3::up, Vector3::up},
      {Vector3::left, Vector3::up, Vector3::up},
      {Vector3::down, Vector3::forward, Vector3::forward},
      {Vector3::forward, Vector3::right, Vector3::right},
      {Vector3(0, 1, 1), Vector3::up, Vector3(0, 1, -1).normalized()},
  };
  for (const Case& c : cases) {
    Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    EXPECT_TRUE(Near(q * Vector3::forward, c.forward.normalized(), 1e-5f)) << c.forward;
    EXPECT_TRUE(Near(q * Vector3::up, c.expectedUp, 1e-5f)) << c.forward;
  }
  // Leaving out the second argument uses world up, which makes this a plain quarter turn about y.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
  // Up parallel to forward still faces forward; only the roll is arbitrary.
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up) * Vector3::forward, Vector3::up, 1e-5f));
}

TEST(QuaternionTest, FromToRotationIncludingOppositeDirections) {
  EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::forward, Vector3::right) * Vector3::forward,
                   Vector3::right, 1e-5f));
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::forward, Vector3::right),
            Quaternion::Euler(0, 90, 0));
  // Opposite vectors have a zero cross product and no single axis to turn about, so only the
  // turned vector is checked, not which rotation was chosen.
  EXPECT_TRUE(
      Near(Quaternion::FromToRotation(Vector3::up, Vector3::down) * Vector3::up, Vector3::down));
  EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::right, Vector3::left) * Vector3::right,
                   Vector3::left));
  // The inputs differ in length, and a rotation cannot change length, so only directions are
  // compared.
  Vector3 from(1, 2, 3), to(-3, 0.5f, 2);
  EXPECT_TRUE(Near(Quaternion::FromToRotation(from, to) * from.normalized(), to.normalized()));
}

TEST(QuaternionTest, SlerpLerpAndRotateTowards) {
  Quaternion a = Quaternion::identity;
  Quaternion b = Quaternion::Euler(0, 90, 0);
  EXPECT_EQ(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
  // Lerp matches Slerp at the midpoint by symmetry; elsewhere the two may differ, so no other
  // factor is compared.
  EXPECT_EQ(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
  EXPECT_EQ(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0));
  EXPECT_EQ(Quaternion::Slerp(a, b, 3.0f), b);
  // Carrying on past the end doubles the quarter turn to 180 degrees, where Slerp stops at b.
  EXPECT_EQ(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0));
  // The same end rotation with the opposite sign still takes the short way.
  Quaternion negB(-b.x, -b.y, -b.z, -b.w);
  EXPECT_EQ(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0));
  EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(b, negB), 0.0f, 1e-3f);
  // The step is in degrees, and one larger than the remaining 90 stops at b.
  EXPECT_EQ(Quaternion::RotateTowards(a, b, 30), Quaternion::Euler(0, 30, 0));
  EXPECT_EQ(Quaternion::RotateTowards(a, b, 300), b);
}

TEST(QuaternionTest, InverseUndoesTheRotation) {
  Quaternion q = Quaternion::Euler(25, -70, 140);
  Vector3 v(1, 2, 3);
  EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity);
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
  // With length 2, the inverse is the conjugate divided by the squared length, 4, which undoes the
  // scale along with the turn.
  Quaternion scaled(q.x * 2, q.y * 2, q.z * 2, q.w * 2);
  EXPECT_EQ(scaled * Quaternion::Inverse(scaled), Quaternion::identity);
}

TEST(QuaternionTest, EqualityMeansTheSameRotation) {
  Quaternion q = Quaternion::Euler(10, 20, 30);
  EXPECT_EQ(q, Quaternion(-q.x, -q.y, -q.z, -q.w));
  // Places the equality tolerance: a turn of 0.05 degrees still counts as none, but 0.2 degrees
  // does not. Other tests that compare quaternions with EXPECT_EQ accept errors of this size.
  EXPECT_EQ(Quaternion::Euler(0, 0.05f, 0), Quaternion::identity);
  EXPECT_NE(Quaternion::Euler(0, 0.2f, 0), Quaternion::identity);
  EXPECT_EQ(Quaternion(), Quaternion::identity);
  // A quaternion of zeros has no length to divide by and becomes the identity.
  EXPECT_EQ(Quaternion::Normalize(Quaternion(0, 0, 0, 0)), Quaternion::identity);
  EXPECT_EQ(ToString(Quaternion::identity), "(0.00, 0.00, 0.00, 1.00)");
}

}  // namespace
}  // namespace engine
