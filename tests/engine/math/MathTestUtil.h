/*
 * Shared helpers that compare float results within a tolerance and turn values into text. The
 * comparisons return an AssertionResult, so EXPECT_TRUE prints both values on failure and
 * EXPECT_FALSE can use the same helper.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::test {

// Component-wise closeness with a tolerance looser than operator==, for results that
// went through several float operations.
inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected,
                                       float tolerance = 1e-4f) {
  for (int i = 0; i < 3; ++i) {
    // Written as a negated <= so that NaN, for which every comparison is false, counts as a
    // failure.
    if (!(std::fabs(actual[i] - expected[i]) <= tolerance))
      return ::testing::AssertionFailure()
             << actual << " is not within " << tolerance << " of " << expected;
  }
  return ::testing::AssertionSuccess();
}

// Euler angles compared round the circle, so 359.9999 is near 0.
inline ::testing::AssertionResult NearAngles(const Vector3& actual, const Vector3& expected,
                                             float tolerance) {
  for (int i = 0; i < 3; ++i) {
    if (!(std::fabs(Mathf::DeltaAngle(actual[i], expected[i])) <= tolerance))
      return ::testing::AssertionFailure()
             << actual << " is not within " << tolerance << " degrees of " << expected;
  }
  return ::testing::AssertionSuccess();
}

// Compares the flat storage, so the element number in the message runs down the columns: 12 is row
// 0, column 3.
inline ::testing::AssertionResult Near(const Matrix4x4& actual, const Matrix4x4& expected,
                                       float tolerance = 1e-4f) {
  for (int i = 0; i < 16; ++i) {
    if (!(std::fabs(actual[i] - expected[i]) <= tolerance))
      return ::testing::AssertionFailure() << "element " << i << " differs:\n"
                                           << actual << "vs\n"
                                           << expected;
  }
  return ::testing::AssertionSuccess();
}

// Works for whatever type has a stream operator. The fresh stream keeps formatting left by other
// output from affecting the text.
template <typename T>
std::string ToString(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace engine::test
