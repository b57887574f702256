#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Seedable game random numbers with the usual engine ranges: Range(int, int)
// excludes the maximum, Range(float, float) and value include both ends.
// One process-wide xorshift128 stream; InitState makes runs repeatable.
class Random {
 public:
  static void InitState(uint32_t seed);
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float value();  // [0, 1]
  static Vector3 insideUnitSphere();
  static Vector2 insideUnitCircle();
  static Vector3 onUnitSphere();
  static Quaternion rotation();

  struct State {
    uint32_t x, y, z, w;
  };
  static State state();
  static void set_state(State s);

  static uint32_t NextUInt();
};

}  // namespace engine
