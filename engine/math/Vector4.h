/*
 * A four-float vector with component-wise arithmetic, indexing, length and dot product, built on
 * Vector3 for xyz. The binary operators take their left operand by value and delegate to the
 * compound assignments, and equality goes through subtraction and sqrMagnitude, so a change to one
 * of those changes the operators resting on it.
 */
#pragma once

#include <iosfwd>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // w is 1 for a point and 0 for a direction.
  constexpr Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
  // Drops w without dividing by it, so a homogeneous result with w other than 1 must be divided
  // first.
  constexpr explicit operator Vector3() const { return {x, y, z}; }

  // Defined below the class, because a constexpr member of this type would need the type to be
  // complete.
  static const Vector4 zero;
  static const Vector4 one;

  // 0..3 are x, y, z, w; anything else throws std::out_of_range.
  float& operator[](int index) {
    switch (index) {
      case 0:
        return x;
      case 1:
        return y;
      case 2:
        return z;
      case 3:
        return w;
      default:
        throw std::out_of_range("Vector4 index must be 0..3");
    }
  }
  // Reuses the bounds-checked switch above; the reference is only read, so constants such as zero
  // can be indexed too.
  float operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }

  constexpr Vector4& operator+=(const Vector4& o) {
    return x += o.x, y += o.y, z += o.z, w += o.w, *this;
  }
  constexpr Vector4& operator-=(const Vector4& o) {
    return x -= o.x, y -= o.y, z -= o.z, w -= o.w, *this;
  }
  constexpr Vector4& operator*=(float s) { return x *= s, y *= s, z *= s, w *= s, *this; }
  constexpr Vector4& operator/=(float s) { return x /= s, y /= s, z /= s, w /= s, *this; }

  static constexpr float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
};

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

constexpr Vector4 operator+(Vector4 a, const Vector4& b) {
  return a += b;
}
constexpr Vector4 operator-(Vector4 a, const Vector4& b) {
  return a -= b;
}
constexpr Vector4 operator-(const Vector4& v) {
  return {-v.x, -v.y, -v.z, -v.w};
}
constexpr Vector4 operator*(Vector4 v, float s) {
  return v *= s;
}
constexpr Vector4 operator*(float s, Vector4 v) {
  return v *= s;
}
constexpr Vector4 operator/(Vector4 v, float s) {
  return v /= s;
}
// Approximate: equal when the squared distance is below 1e-10.
constexpr bool operator==(const Vector4& a, const Vector4& b) {
  // A gap of 1e-6 on one axis squares to 1e-12 and counts as equal, while 1e-4 gives 1e-8 and does
  // not. This is not transitive, and a vector holding NaN is unequal even to itself.
  return (a - b).sqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(const Vector4& a, const Vector4& b) {
  return !(a == b);
}

// "(1.00, 2.00, 3.00, 4.00)"
std::ostream& operator<<(std::ostream& os, const Vector4& v);

}  // namespace engine
