/*
 * Prints a Vector4 with two decimals through a scoped guard that restores the stream's previous
 * formatting.
 */
#include "engine/math/Vector4.h"

#include <ostream>

#include "engine/math/detail/FixedPrecision.h"

namespace engine {

std::ostream& operator<<(std::ostream& os, const Vector4& v) {
  detail::FixedPrecision fixed(os, 2);
  return os << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

}  // namespace engine
