#pragma once

#include <glm/mat4x4.hpp>
#include <iosfwd>
#include <stdexcept>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// 4x4 float matrix acting on column vectors (M * v), stored column-major like OpenGL and
// glm, so data() can be uploaded as is. Element access is (row, column): m(0, 3) is the
// x translation. operator[] takes the flat column-major index, row + 4 * column.
struct Matrix4x4 {
  float m[16] = {};

  // The zero matrix.
  constexpr Matrix4x4() = default;
  // From four columns.
  constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
      : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w,
          c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

  static const Matrix4x4 identity;
  static const Matrix4x4 zero;

  constexpr float& operator()(int row, int column) { return m[row + 4 * column]; }
  constexpr float operator()(int row, int column) const { return m[row + 4 * column]; }
  // Flat column-major index 0..15; anything else throws std::out_of_range.
  float& operator[](int index) {
    if (index < 0 || index > 15) throw std::out_of_range("Matrix4x4 index must be 0..15");
    return m[index];
  }
  float operator[](int index) const { return const_cast<Matrix4x4&>(*this)[index]; }
  constexpr const float* data() const { return m; }

  // Index 0..3; anything else throws std::out_of_range.
  Vector4 GetColumn(int index) const;
  Vector4 GetRow(int index) const;
  void SetColumn(int index, const Vector4& column);
  void SetRow(int index, const Vector4& row);
  // The translation part (column 3).
  constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

  // Full projective transform of a point, divided by the resulting w.
  Vector3 MultiplyPoint(const Vector3& point) const;
  // Affine transform of a point (rows 0..2 only, no divide): cheaper for TRS matrices.
  constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  // Direction transform: the upper 3x3 only, no translation.
  constexpr Vector3 MultiplyVector(const Vector3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }

  float determinant() const;
  // The zero matrix when this one is singular (determinant exactly zero).
  Matrix4x4 inverse() const;
  constexpr Matrix4x4 transpose() const {
    Matrix4x4 t;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) t(c, r) = (*this)(r, c);
    return t;
  }

  // Scales, then rotates, then translates: TRS(p, q, s) * v == p + q * (s * v).
  static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  static Matrix4x4 Translate(const Vector3& offset);
  static Matrix4x4 Rotate(const Quaternion& rotation);
  static Matrix4x4 Scale(const Vector3& scale);
  // OpenGL-style projection of a view space looking down -z into clip space -1..1 on all
  // axes: a point at distance near in front of the camera lands on z = -1, far on z = +1.
  // fov is the vertical field of view in degrees. Throws std::invalid_argument for a fov
  // outside (0, 180), a non-positive aspect, or near == far.
  static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
  // OpenGL-style orthographic projection of the box onto -1..1, looking down -z like
  // Perspective. Throws std::invalid_argument when a pair of planes coincides.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // Object-to-world matrix of something at from whose forward (+z) faces to and whose up
  // is as close to up as possible. For a camera view matrix take the inverse and flip z
  // (Scale(1, 1, -1) * LookAt(...).inverse()) to match Perspective's -z convention.
  static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

  glm::mat4 ToGlm() const;
  static Matrix4x4 FromGlm(const glm::mat4& matrix);
};

inline constexpr Matrix4x4 Matrix4x4::identity{{1.0f, 0.0f, 0.0f, 0.0f},
                                               {0.0f, 1.0f, 0.0f, 0.0f},
                                               {0.0f, 0.0f, 1.0f, 0.0f},
                                               {0.0f, 0.0f, 0.0f, 1.0f}};
inline constexpr Matrix4x4 Matrix4x4::zero{};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);
// Approximate: every column within the Vector4 tolerance.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
  return !(a == b);
}

// Four tab-separated rows with five decimals, one per line.
std::ostream& operator<<(std::ostream& os, const Matrix4x4& matrix);

}  // namespace engine
