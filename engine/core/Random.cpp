/*
 * Produces every random value from one static four-word state: NextUInt advances it, the ranges
 * scale its output, and the shape and rotation helpers draw through the float Range. Each draw
 * therefore shifts all later results, whichever caller made it, and calls from several threads
 * need outside locking.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {
Random::State g_state{123456789u, 362436069u, 521288629u, 88675123u};
}

void Random::InitState(uint32_t seed) {
  // Spread the seed over the four words (the xorshift state must not be all zero).
  uint32_t s = seed;
  auto next = [&s] {
    s = 1812433253u * (s ^ (s >> 30)) + 1u;
    return s;
  };
  g_state.x = seed;
  g_state.y = next();
  g_state.z = next();
  g_state.w = next();
  if ((g_state.x | g_state.y | g_state.z | g_state.w) == 0) g_state.w = 1;
}

uint32_t Random::NextUInt() {
  uint32_t t = g_state.x ^ (g_state.x << 11);
  g_state.x = g_state.y;
  g_state.y = g_state.z;
  g_state.z = g_state.w;
  g_state.w = g_state.w ^ (g_state.w >> 19) ^ (t ^ (t >> 8));
  return g_state.w;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (minInclusive == maxExclusive) return minInclusive;
  if (maxExclusive < minInclusive) {
    // The usual engine swaps the bounds; the result then excludes the smaller one.
    int64_t span = static_cast<int64_t>(minInclusive) - maxExclusive;
    // Range(5, 2) has span 3 and gives 5, 4 or 3.
    return static_cast<int>(minInclusive - static_cast<int64_t>(NextUInt() % span));
  }
  // Worked in 64 bits because the width can exceed an int: from INT_MIN to INT_MAX it is
  // 4294967295. Range(2, 5) has width 3 and gives 2, 3 or 4.
  int64_t span = static_cast<int64_t>(maxExclusive) - minInclusive;
  return static_cast<int>(minInclusive + static_cast<int64_t>(NextUInt() % span));
}

float Random::value() {
  // 23 bits over [0, 1] inclusive at both ends.
  return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Random::Range(float minInclusive, float maxInclusive) {
  float t = value();
  return minInclusive + (maxInclusive - minInclusive) * t;
}

// Draws from the enclosing cube until a point lands inside, so the number of values taken from the
// stream varies.
Vector3 Random::insideUnitSphere() {
  for (;;) {
    Vector3 v(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (v.sqrMagnitude() <= 1.0f) return v;
  }
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 v(Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (v.sqrMagnitude() <= 1.0f) return v;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 v = insideUnitSphere();
    float m = v.magnitude();
    // Near-zero vectors are redrawn, since dividing by so small a length could lose the direction
    // or divide by zero.
    if (m > 1e-4f) return v / m;
  }
}

Quaternion Random::rotation() {
  return Quaternion::Euler(Range(0.f, 360.f), Range(0.f, 360.f), Range(0.f, 360.f));
}

Random::State Random::state() {
  return g_state;
}
void Random::set_state(State s) {
  g_state = s;
}

}  // namespace engine
