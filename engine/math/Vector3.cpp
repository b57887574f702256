/*
 * Implements the Vector3 operations that need roots, trigonometry or special cases: interpolation,
 * bounded movement, angles and projection. Direction and length are handled separately when
 * turning: RotateTowards converts its limit into a fraction for SlerpUnclamped and applies the
 * length afterwards. Angles are returned in degrees, but RotateTowards takes its limit in radians.
 */
#include "engine/math/Vector3.h"

#include <ostream>

#include "engine/math/detail/FixedPrecision.h"

namespace engine {

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  float lengthA = a.magnitude();
  float lengthB = b.magnitude();
  // A vector this short has no usable direction, so the blend is a straight line.
  if (lengthA < 1e-6f || lengthB < 1e-6f) return LerpUnclamped(a, b, t);
  Vector3 dirA = a / lengthA;
  Vector3 dirB = b / lengthB;
  float cosine = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
  // Unit vector perpendicular to dirA in the plane of the turn.
  Vector3 ortho = dirB - dirA * cosine;
  if (ortho.sqrMagnitude() < 1e-12f) {
    // Already aligned, so only the length changes; normalizing the tiny ortho would magnify
    // rounding noise.
    if (cosine > 0.0f) return dirA * Mathf::LerpUnclamped(lengthA, lengthB, t);
    // Opposite directions: any perpendicular plane will do; prefer one containing up.
    ortho = Cross(dirA, Cross(up, dirA));
    // The double cross product is the part of up perpendicular to dirA. It vanishes when dirA lies
    // along up, and right then takes its place.
    if (ortho.sqrMagnitude() < 1e-12f) ortho = Cross(dirA, Cross(right, dirA));
  }
  ortho.Normalize();
  float angle = Mathf::Acos(cosine) * t;
  // dirA and ortho are perpendicular unit vectors, so dir stays unit length as the angle grows.
  // For (1, 0, 0) and (0, 3, 0) at t = 0.5, dir is 45 degrees between them and the length is 2.
  Vector3 dir = dirA * Mathf::Cos(angle) + ortho * Mathf::Sin(angle);
  return dir * Mathf::LerpUnclamped(lengthA, lengthB, t);
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target,
                             float maxDistanceDelta) {
  Vector3 diff = target - current;
  float sqrDist = diff.sqrMagnitude();
  // Snaps to target once it is within reach, which also avoids dividing by a zero distance.
  if (sqrDist == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
    return target;
  return current + diff / Mathf::Sqrt(sqrDist) * maxDistanceDelta;
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
  float lengthCurrent = current.magnitude();
  float lengthTarget = target.magnitude();
  float length = Mathf::MoveTowards(lengthCurrent, lengthTarget, maxMagnitudeDelta);
  if (lengthCurrent < 1e-6f || lengthTarget < 1e-6f)
    return MoveTowards(current, target, maxMagnitudeDelta);
  float angle = Angle(current, target) * Mathf::Deg2Rad;
  // Turns the limit into a slerp fraction: 90 degrees is about 1.571 radians, so a limit of 0.5
  // gives t of about 0.318. A limit at or above the angle gives 1, so the turn stops at target.
  float t = angle > maxRadiansDelta && angle > 0.0f ? maxRadiansDelta / angle : 1.0f;
  return SlerpUnclamped(current / lengthCurrent, target / lengthTarget, t) * length;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  // Each axis gets the whole maxSpeed, so the limit applies per component rather than to the
  // length of the combined velocity.
  return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, maxSpeed, deltaTime),
          Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, maxSpeed, deltaTime),
          Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, maxSpeed, deltaTime)};
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
  float sqr = v.sqrMagnitude();
  if (sqr <= maxLength * maxLength) return v;
  return v / Mathf::Sqrt(sqr) * maxLength;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return Mathf::Acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  // Positive when Cross(from, to) points to the same side as axis: x to y about (0, 0, 1) gives
  // +90.
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
  float sqr = onNormal.sqrMagnitude();
  if (sqr < 1.1920929e-7f) return zero;
  // Dividing by the squared length lets onNormal have other than unit length: (3, 4, 0) onto (2,
  // 0, 0) is 6 / 4 = 1.5 times it, or (3, 0, 0).
  return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  // With a nearly zero planeNormal the projection is zero, so v comes back unchanged.
  return v - Project(v, planeNormal);
}

std::ostream& operator<<(std::ostream& os, const Vector3& v) {
  detail::FixedPrecision fixed(os, 2);
  return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace engine
