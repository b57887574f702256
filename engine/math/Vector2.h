/*
 * Provides a two-float value type with inline arithmetic, interpolation and component access,
 * leaving the longer algorithms to declarations here. The compound assignments do the arithmetic,
 * and the free binary operators apply them to a by-value copy. Normalizing and distance both go
 * through magnitude(), while equality compares a squared length and needs no root.
 */
#pragma once

#include <iosfwd>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace engine {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  // Only declared here because the struct is still incomplete at this point; the inline constexpr
  // definitions follow it.
  static const Vector2 zero;
  static const Vector2 one;
  static const Vector2 up;
  static const Vector2 down;
  static const Vector2 left;
  static const Vector2 right;

  // 0 is x, 1 is y; anything else throws std::out_of_range.
  float& operator[](int index) {
    if (index == 0) return x;
    if (index == 1) return y;
    throw std::out_of_range("Vector2 index must be 0 or 1");
  }
  // The cast only reuses the range check above; the element is read and returned by value, so a
  // const object is never written.
  float operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

  constexpr float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
  // Unit vector in the same direction; zero when the length is below 1e-5.
  Vector2 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
  }
  // A vector too short to normalize becomes zero, so the result is not guaranteed to have length
  // 1.
  void Normalize() { *this = normalized(); }

  constexpr Vector2& operator+=(const Vector2& o) { return x += o.x, y += o.y, *this; }
  constexpr Vector2& operator-=(const Vector2& o) { return x -= o.x, y -= o.y, *this; }
  constexpr Vector2& operator*=(float s) { return x *= s, y *= s, *this; }
  // Component by component, not a dot product: (2, 3) * (4, 5) is (8, 15).
  constexpr Vector2& operator*=(const Vector2& o) { return x *= o.x, y *= o.y, *this; }
  // s is a copy, so v /= v.x divides both components by the old x. There is no check for zero.
  constexpr Vector2& operator/=(float s) { return x /= s, y /= s, *this; }

  static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static float Distance(const Vector2& a, const Vector2& b) {
    return Vector2(a.x - b.x, a.y - b.y).magnitude();
  }
  // t outside 0..1 extrapolates: from (0, 0) to (10, 0), t = 1.5 gives (15, 0).
  static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // Steps at most maxDistanceDelta from current towards target without passing it.
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
  static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
  // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
  static float Angle(const Vector2& from, const Vector2& to);
  // Angle in degrees, positive when to is counter-clockwise from from.
  static float SignedAngle(const Vector2& from, const Vector2& to);
  static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) {
    return {a.x * b.x, a.y * b.y};
  }
  // v turned 90 degrees counter-clockwise.
  static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
  // normal must have unit length, otherwise k is scaled by its squared length. Direction (1, -1)
  // on normal (0, 1) has dot -1, so k = 2 and the result is (1, 1).
  static constexpr Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
    float k = -2.0f * Dot(normal, direction);
    return {direction.x + k * normal.x, direction.y + k * normal.y};
  }
  // Works per component, so the result may equal neither input: (1, 4) and (3, 2) give (1, 2).
  static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
  }
  static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
  }
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

constexpr Vector2 operator+(Vector2 a, const Vector2& b) {
  return a += b;
}
constexpr Vector2 operator-(Vector2 a, const Vector2& b) {
  return a -= b;
}
constexpr Vector2 operator-(const Vector2& v) {
  return {-v.x, -v.y};
}
constexpr Vector2 operator*(Vector2 v, float s) {
  return v *= s;
}
constexpr Vector2 operator*(float s, Vector2 v) {
  return v *= s;
}
constexpr Vector2 operator*(Vector2 a, const Vector2& b) {
  return a *= b;
}
constexpr Vector2 operator/(Vector2 v, float s) {
  return v /= s;
}
// Approximate: equal when the squared distance is below 1e-10.
constexpr bool operator==(const Vector2& a, const Vector2& b) {
  // The tolerance is absolute, a distance of about 1e-5, whatever the size of the coordinates. It
  // is also not transitive: a == b and b == c do not imply a == c, so don't use it as a key
  // comparison.
  return (a - b).sqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(const Vector2& a, const Vector2& b) {
  return !(a == b);
}

// "(1.00, 2.00)"
std::ostream& operator<<(std::ostream& os, const Vector2& v);

}  // namespace engine
