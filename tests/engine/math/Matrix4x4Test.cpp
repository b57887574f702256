/*
 * Checks matrix storage, composition, inversion, projections and glm conversion. The TRS tests
 * compare the matrix with the same steps done by hand through Quaternion and Vector3, while the
 * projection tests compare with glm as well as with known points. Points are column vectors
 * multiplied from the right, so in a product the rightmost matrix acts first. Projections look
 * down negative z, whereas LookAt turns an object's positive z towards its target.
 */
#include <gtest/gtest.h>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/trigonometric.hpp>
#include <stdexcept>

#include "engine/math/Glm.h"
#include "engine/math/Matrix4x4.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

using test::Near;

// One transform with an uneven scale and a turn about all three axes, so that a swapped axis or
// order shows. Members are initialized in the order they are declared, so trs has to stay below
// the three values it is built from.
class Matrix4x4Test : public ::testing::Test {
 protected:
  const Vector3 position{1, -2, 3};
  const Quaternion rotation = Quaternion::Euler(30, -50, 70);
  const Vector3 scale{2, 0.5f, 3};
  const Matrix4x4 trs = Matrix4x4::TRS(position, rotation, scale);
};

TEST_F(Matrix4x4Test, AccessorsAreRowColumnOverColumnMajorStorage) {
  Matrix4x4 t = Matrix4x4::Translate(Vector3(4, 5, 6));
  EXPECT_EQ(t(0, 3), 4);
  // Row 0 of column 3 is stored at 3 * 4 + 0 = 12.
  EXPECT_EQ(t[12], 4);
  EXPECT_EQ(t.data()[13], 5);
  EXPECT_EQ(t.GetColumn(3), Vector4(4, 5, 6, 1));
  EXPECT_EQ(t.GetRow(2), Vector4(0, 0, 1, 6));
  EXPECT_EQ(t.GetPosition(), Vector3(4, 5, 6));
  EXPECT_EQ(t.transpose().GetRow(3), Vector4(4, 5, 6, 1));
  EXPECT_THROW(t[16], std::out_of_range);
  EXPECT_THROW(t.GetColumn(4), std::out_of_range);
  t.SetRow(1, Vector4(1, 2, 3, 4));
  EXPECT_EQ(t(1, 2), 3);
}

TEST_F(Matrix4x4Test, TrsMatchesScaleRotateTranslate) {
  const Vector3 points[] = {Vector3::zero, Vector3(1, 2, 3), Vector3(-0.5f, 4, -7)};
  for (const Vector3& p : points) {
    // Scaling comes first, then the turn, then the shift; with an uneven scale another order would
    // give other points.
    Vector3 expected = position + rotation * Vector3::Scale(scale, p);
    EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), expected)) << p;
    EXPECT_TRUE(Near(trs.MultiplyPoint(p), expected)) << p;
    // Directions ignore the translation, so position is left out here.
    EXPECT_TRUE(Near(trs.MultiplyVector(p), rotation * Vector3::Scale(scale, p))) << p;
  }
  Matrix4x4 composed =
      Matrix4x4::Translate(position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(scale);
  EXPECT_TRUE(Near(composed, trs, 1e-5f));
}

TEST_F(Matrix4x4Test, InverseUndoesTrsAndGeneralMatrices) {
  EXPECT_TRUE(Near(trs * trs.inverse(), Matrix4x4::identity, 1e-5f));
  EXPECT_TRUE(Near(trs.inverse() * trs, Matrix4x4::identity, 1e-5f));
  // A projective matrix with no zero pattern to lean on.
  Matrix4x4 general = Matrix4x4::Perspective(50, 1.3f, 0.5f, 40) * trs;
  general(3, 0) += 0.25f;
  EXPECT_TRUE(Near(general * general.inverse(), Matrix4x4::identity, 1e-4f));
  EXPECT_NEAR(Matrix4x4::Scale(Vector3(2, 3, 4)).determinant(), 24.0f, 1e-5f);
  // A rotation and a shift leave volume alone, so the determinant is the product of the scales: 2
  // * 0.5 * 3 = 3.
  EXPECT_NEAR(trs.determinant(), 3.0f, 1e-4f);
  // A matrix that flattens an axis has no inverse; the result is the zero matrix, not an
  // exception.
  EXPECT_EQ(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse(), Matrix4x4::zero);
}

TEST_F(Matrix4x4Test, PerspectiveMapsNearAndFarToClipDepth) {
  const float fov = 60, aspect = 16.0f / 9.0f, zNear = 0.3f, zFar = 1000;
  Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
  // MultiplyPoint divides by w, which is needed to land on -1 at the near plane and 1 at the far
  // one.
  EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(0, 0, -zNear)), Vector3(0, 0, -1), 1e-5f));
  EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 0, -zFar)).z, 1.0f, 1e-4f);
  // A point on the top edge of the field of view at the near plane.
  float edge = zNear * Mathf::Tan(fov * 0.5f * Mathf::Deg2Rad);
  // Half the height at the near plane is 0.3 * tan(30 degrees), about 0.173, and half the width is
  // that times the aspect; the corner must land on (1, 1).
  EXPECT_TRUE(
      Near(p.MultiplyPoint(Vector3(edge * aspect, edge, -zNear)), Vector3(1, 1, -1), 1e-5f));
  EXPECT_TRUE(
      Near(p, Matrix4x4::FromGlm(glm::perspective(glm::radians(fov), aspect, zNear, zFar)), 1e-5f));
  // Each of these would divide by zero: no field of view, no width, and no depth between the
  // planes.
  EXPECT_THROW(Matrix4x4::Perspective(0, aspect, zNear, zFar), std::invalid_argument);
  EXPECT_THROW(Matrix4x4::Perspective(fov, 0, zNear, zFar), std::invalid_argument);
  EXPECT_THROW(Matrix4x4::Perspective(fov, aspect, 1, 1), std::invalid_argument);
}

TEST_F(Matrix4x4Test, OrthoMatchesGlm) {
  Matrix4x4 o = Matrix4x4::Ortho(-4, 6, -1, 2, 0.1f, 50);
  EXPECT_TRUE(
      Near(o, Matrix4x4::FromGlm(glm::ortho(-4.0f, 6.0f, -1.0f, 2.0f, 0.1f, 50.0f)), 1e-6f));
  // The right, top, far corner of the box maps to the corner of clip space, with far again at
  // negative z.
  EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(6, 2, -50)), Vector3(1, 1, 1), 1e-5f));
  EXPECT_THROW(Matrix4x4::Ortho(1, 1, 0, 1, 0, 1), std::invalid_argument);
}

TEST_F(Matrix4x4Test, LookAtPlacesAndOrientsAnObject) {
  Matrix4x4 m = Matrix4x4::LookAt(Vector3(1, 2, 3), Vector3(5, 2, 3), Vector3::up);
  EXPECT_EQ(m.GetPosition(), Vector3(1, 2, 3));
  // This maps object space to world space and is not a view matrix: the target lies along +x, so
  // forward becomes right, and 2 units ahead of (1, 2, 3) is (3, 2, 3).
  EXPECT_TRUE(Near(m.MultiplyVector(Vector3::forward), Vector3::right, 1e-6f));
  EXPECT_TRUE(Near(m.MultiplyVector(Vector3::up), Vector3::up, 1e-6f));
  EXPECT_TRUE(Near(m.MultiplyPoint3x4(Vector3(0, 0, 2)), Vector3(3, 2, 3), 1e-5f));
}

TEST_F(Matrix4x4Test, GlmConversionKeepsLayout) {
  glm::mat4 g = trs.ToGlm();
  EXPECT_FLOAT_EQ(g[3][0], position.x);  // glm indexes [column][row]
  EXPECT_FLOAT_EQ(g[1][2], trs(2, 1));
  EXPECT_EQ(Matrix4x4::FromGlm(g), trs);
  EXPECT_EQ(FromGlm(ToGlm(rotation)), rotation);
  // A round trip alone would miss a component order swapped the same way in both directions, so
  // the converted quaternion must also turn a vector alike.
  glm::vec3 rotated = ToGlm(rotation) * ToGlm(Vector3(1, 2, 3));
  EXPECT_TRUE(Near(FromGlm(rotated), rotation * Vector3(1, 2, 3)));
}

}  // namespace
}  // namespace engine
