/*
 * Computes the longer Vector2 operations: a bounded step, a length clamp, angles in degrees and
 * text output. The step and the clamp compare squared lengths, so they take a square root only
 * when they rescale.
 */
#include "engine/math/Vector2.h"

#include <ostream>

#include "engine/math/detail/FixedPrecision.h"

namespace engine {

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target,
                             float maxDistanceDelta) {
  Vector2 diff = target - current;
  float sqrDist = diff.sqrMagnitude();
  // Returning target itself makes arrival exact, and the zero test keeps the division below from
  // being 0 / 0.
  if (sqrDist == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
    return target;
  return current + diff / Mathf::Sqrt(sqrDist) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
  float sqr = v.sqrMagnitude();
  if (sqr <= maxLength * maxLength) return v;
  return v / Mathf::Sqrt(sqr) * maxLength;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
  float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the ratio slightly past 1, outside the domain of acos.
  float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return Mathf::Acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
  // The sign is that of the 2D cross product: (1, 0) to (0, 1) gives 1, so +90.
  return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

std::ostream& operator<<(std::ostream& os, const Vector2& v) {
  detail::FixedPrecision fixed(os, 2);
  return os << '(' << v.x << ", " << v.y << ')';
}

}  // namespace engine
