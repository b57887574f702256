#pragma once

#include <iosfwd>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

// Unit quaternion rotation (x, y, z imaginary, w real). Angles are degrees; a positive
// angle about an axis turns clockwise when looking along the axis (left-handed), so
// AngleAxis(90, up) * forward == right.
struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  // Default-constructed quaternions are the identity rotation, not all zeros.
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static const Quaternion identity;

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
        throw std::out_of_range("Quaternion index must be 0..3");
    }
  }
  float operator[](int index) const { return const_cast<Quaternion&>(*this)[index]; }

  // Rotation about z, then x, then y: AngleAxis(y, up) * AngleAxis(x, right) *
  // AngleAxis(z, forward).
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
  // Identity when axis is (nearly) zero; axis need not be normalized.
  static Quaternion AngleAxis(float angle, const Vector3& axis);
  // Rotation taking Vector3::forward onto forward with its up as close to up as possible.
  // Identity for a zero forward; when up is parallel to forward the roll is arbitrary.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up);
  // Shortest rotation taking direction from onto direction to.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
  static Quaternion Inverse(const Quaternion& q);
  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees (0..180) of the rotation taking a to b.
  static float Angle(const Quaternion& a, const Quaternion& b);
  // Spherical interpolation along the shorter arc; Slerp clamps t to 0..1.
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // Normalized linear interpolation along the shorter arc: cheaper, not constant speed.
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // Turns from towards to by at most maxDegreesDelta without passing it.
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to,
                                  float maxDegreesDelta);
  // Unit length, or identity when q is (nearly) zero.
  static Quaternion Normalize(const Quaternion& q);
  void Normalize() { *this = Normalize(*this); }
  Quaternion normalized() const { return Normalize(*this); }

  // Degrees, each in [0, 360), such that Euler(eulerAngles()) is this rotation. x is the
  // pitch in [-90, 90] wrapped into range; at x = +-90 the roll z is folded into y.
  Vector3 eulerAngles() const;
  // angle in degrees (0..360) about a unit axis; identity gives 0 about right.
  void ToAngleAxis(float& angle, Vector3& axis) const;
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

// Hamilton product: (a * b) rotates by b first, then by a.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
constexpr Quaternion& operator*=(Quaternion& a, const Quaternion& b) {
  return a = a * b;
}

// Rotates v by q (q v q^-1 for a unit q).
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
  Vector3 u(q.x, q.y, q.z);
  Vector3 t = 2.0f * Vector3::Cross(u, v);
  return v + q.w * t + Vector3::Cross(u, t);
}

// Approximate: the same rotation, so q and -q compare equal (|dot| > 1 - 1e-6).
bool operator==(const Quaternion& a, const Quaternion& b);
inline bool operator!=(const Quaternion& a, const Quaternion& b) {
  return !(a == b);
}

// "(0.00, 0.00, 0.00, 1.00)" in x, y, z, w order.
std::ostream& operator<<(std::ostream& os, const Quaternion& q);

}  // namespace engine
