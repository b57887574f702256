#pragma once

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine::detail {

// The value types a generic tween can drive. Inside a tween every value is up to four
// float lanes; TweenTraits<T> moves a T in and out of them.
enum class ValueType : unsigned char { Float, Int, Vector2, Vector3, Quaternion, Color };

constexpr int LaneCount(ValueType type) {
  switch (type) {
    case ValueType::Float:
    case ValueType::Int:
      return 1;
    case ValueType::Vector2:
      return 2;
    case ValueType::Vector3:
      return 3;
    default:
      return 4;
  }
}

template <typename T>
struct TweenTraits;  // only the types below can be tweened

template <>
struct TweenTraits<float> {
  static constexpr ValueType type = ValueType::Float;
  static void Store(float v, float* out) { out[0] = v; }
  static float Load(const float* v) { return v[0]; }
};
// Tweened as a float and rounded to the nearest integer on the way out.
template <>
struct TweenTraits<int> {
  static constexpr ValueType type = ValueType::Int;
  static void Store(int v, float* out) { out[0] = static_cast<float>(v); }
  static int Load(const float* v) { return Mathf::RoundToInt(v[0]); }
};
template <>
struct TweenTraits<Vector2> {
  static constexpr ValueType type = ValueType::Vector2;
  static void Store(const Vector2& v, float* out) { out[0] = v.x, out[1] = v.y; }
  static Vector2 Load(const float* v) { return {v[0], v[1]}; }
};
template <>
struct TweenTraits<Vector3> {
  static constexpr ValueType type = ValueType::Vector3;
  static void Store(const Vector3& v, float* out) { out[0] = v.x, out[1] = v.y, out[2] = v.z; }
  static Vector3 Load(const float* v) { return {v[0], v[1], v[2]}; }
};
// Slerped along the shorter arc.
template <>
struct TweenTraits<Quaternion> {
  static constexpr ValueType type = ValueType::Quaternion;
  static void Store(const Quaternion& q, float* out) {
    out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
  }
  static Quaternion Load(const float* v) { return {v[0], v[1], v[2], v[3]}; }
};
template <>
struct TweenTraits<Color> {
  static constexpr ValueType type = ValueType::Color;
  static void Store(const Color& c, float* out) {
    out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
  }
  static Color Load(const float* v) { return {v[0], v[1], v[2], v[3]}; }
};

template <typename T>
concept Tweenable = requires {
  TweenTraits<T>::type;
};

}  // namespace engine::detail
