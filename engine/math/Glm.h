#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

// Conversions to and from glm for code that hands data to glm-based helpers or shaders.
// Components map one to one; no axis flips, since glm itself has no handedness.
namespace engine {

inline glm::vec2 ToGlm(const Vector2& v) {
  return {v.x, v.y};
}
inline glm::vec3 ToGlm(const Vector3& v) {
  return {v.x, v.y, v.z};
}
inline glm::vec4 ToGlm(const Vector4& v) {
  return {v.x, v.y, v.z, v.w};
}
inline glm::vec4 ToGlm(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}
// glm's constructor takes w first.
inline glm::quat ToGlm(const Quaternion& q) {
  return glm::quat(q.w, q.x, q.y, q.z);
}
inline glm::mat4 ToGlm(const Matrix4x4& m) {
  return m.ToGlm();
}

inline Vector2 FromGlm(const glm::vec2& v) {
  return {v.x, v.y};
}
inline Vector3 FromGlm(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
inline Vector4 FromGlm(const glm::vec4& v) {
  return {v.x, v.y, v.z, v.w};
}
inline Quaternion FromGlm(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline Matrix4x4 FromGlm(const glm::mat4& m) {
  return Matrix4x4::FromGlm(m);
}

}  // namespace engine
