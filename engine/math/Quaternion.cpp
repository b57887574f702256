#include "engine/math/Quaternion.h"

#include <cmath>
#include <ostream>

#include "engine/math/detail/FixedPrecision.h"

namespace engine {

namespace {

// Quaternion of the rotation whose matrix has the given orthonormal columns.
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
  // m[row][col] with columns right, up, forward.
  float m00 = right.x, m01 = up.x, m02 = forward.x;
  float m10 = right.y, m11 = up.y, m12 = forward.y;
  float m20 = right.z, m21 = up.z, m22 = forward.z;
  float trace = m00 + m11 + m22;
  // Divide by the largest of the four candidates to stay well away from zero.
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    return {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  }
  if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    return {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  }
  if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    return {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  }
  float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
  return {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
}

// Wraps degrees into [0, 360); the last check catches values a hair below 360 that round
// up to exactly 360 in float.
float WrapDegrees(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  if (wrapped == 0.0) wrapped = 0.0;  // no "-0.00" in printed angles
  float result = static_cast<float>(wrapped);
  return result >= 360.0f ? 0.0f : result;
}

struct QuatD {
  double x, y, z, w;
};

QuatD Multiply(const QuatD& a, const QuatD& b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

}  // namespace

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
  float length = axis.magnitude();
  if (length < 1e-6f) return identity;
  float half = angle * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half) / length;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
  return AngleAxis(y, Vector3::up) * AngleAxis(x, Vector3::right) * AngleAxis(z, Vector3::forward);
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = forward.normalized();
  if (f == Vector3::zero) return identity;
  Vector3 r = Vector3::Cross(up, f).normalized();
  if (r == Vector3::zero) return FromToRotation(Vector3::forward, f);
  return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = from.normalized();
  Vector3 b = to.normalized();
  if (a == Vector3::zero || b == Vector3::zero) return identity;
  float cosine = Vector3::Dot(a, b);
  if (cosine < -1.0f + 1e-6f) {
    // Half a turn about any axis perpendicular to a.
    Vector3 axis = Vector3::Cross(Vector3::right, a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
    return AngleAxis(180.0f, axis);
  }
  // (cross, 1 + cos) is the rotation scaled by 2 cos(angle/2); normalizing fixes the scale.
  Vector3 c = Vector3::Cross(a, b);
  return Normalize(Quaternion(c.x, c.y, c.z, 1.0f + cosine));
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
  float sqr = Dot(q, q);
  float k = sqr > 0.0f ? 1.0f / sqr : 0.0f;
  return {-q.x * k, -q.y * k, -q.z * k, q.w * k};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  float cosine = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
  return cosine > 1.0f - 1e-6f ? 0.0f : std::acos(cosine) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  Quaternion target = b;
  float cosine = Dot(a, b);
  if (cosine < 0.0f) {
    target = Quaternion(-b.x, -b.y, -b.z, -b.w);
    cosine = -cosine;
  }
  float wa, wb;
  if (cosine > 0.9995f) {
    // Nearly parallel: sin(theta) is tiny, and lerp is accurate to float precision.
    wa = 1.0f - t;
    wb = t;
  } else {
    float theta = std::acos(cosine);
    float sinTheta = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / sinTheta;
    wb = std::sin(t * theta) / sinTheta;
  }
  return Normalize({a.x * wa + target.x * wb, a.y * wa + target.y * wb, a.z * wa + target.z * wb,
                    a.w * wa + target.w * wb});
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  float wa = 1.0f - t;
  float wb = t * sign;
  return Normalize(
      {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegreesDelta) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
  float length = std::sqrt(Dot(q, q));
  if (length < 1e-6f) return identity;
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

Vector3 Quaternion::eulerAngles() const {
  // Work in double: near the poles the angles come from small differences.
  double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
  if (n < 1e-12) return Vector3::zero;
  QuatD q{x / n, y / n, z / n, w / n};
  // Entries of the rotation matrix R = Ry * Rx * Rz (row, column).
  double m00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
  double m02 = 2.0 * (q.x * q.z + q.w * q.y);
  double m12 = 2.0 * (q.y * q.z - q.w * q.x);
  double m20 = 2.0 * (q.x * q.z - q.w * q.y);
  double m22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);
  // m12 = -sin(x); (m02, m22) = cos(x) * (sin(y), cos(y)).
  double cosX = std::hypot(m02, m22);
  double ex = std::atan2(-m12, cosX);
  // Near the poles y and z turn about the same axis, and (m02, m22) is mostly noise;
  // (m00, -m20) then holds the combined turn, which goes to y with z left at zero.
  double ey = cosX > 1e-4 ? std::atan2(m02, m22) : std::atan2(-m20, m00);
  // Whatever y and x are, z is what remains: Rz = Rx^-1 Ry^-1 R. This also absorbs the
  // rounding in ey, so the three angles always reproduce the rotation.
  double hx = ex * 0.5, hy = ey * 0.5;
  QuatD invX{-std::sin(hx), 0.0, 0.0, std::cos(hx)};
  QuatD invY{0.0, -std::sin(hy), 0.0, std::cos(hy)};
  QuatD rest = Multiply(Multiply(invX, invY), q);
  double ez = 2.0 * std::atan2(rest.z, rest.w);
  constexpr double kToDegrees = 180.0 / 3.14159265358979323846;
  return {WrapDegrees(ex * kToDegrees), WrapDegrees(ey * kToDegrees), WrapDegrees(ez * kToDegrees)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  Quaternion q = Normalize(*this);
  float s = std::sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
  angle = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  axis = s > 1e-6f ? Vector3(q.x / s, q.y / s, q.z / s) : Vector3::right;
}

bool operator==(const Quaternion& a, const Quaternion& b) {
  return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f;
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
  detail::FixedPrecision fixed(os, 2);
  return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace engine
