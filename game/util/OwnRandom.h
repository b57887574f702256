#pragma once

#include <cstdint>

#include "engine/core/Random.h"

namespace game {

// A random stream of a feature's own, seeded from the game's stream without drawing
// from it (on first use), so the feature's draws leave every other draw of a seeded
// run where it was.
class OwnRandom {
 public:
  // `salt` tells apart the streams of features seeded at the same moment.
  explicit OwnRandom(uint32_t salt) : salt_(salt) {}

  float value();  // [0, 1]
  float Range(float minInclusive, float maxInclusive);
  int Range(int minInclusive, int maxExclusive);

 private:
  template <typename F>
  auto Draw(F&& draw);
  uint32_t salt_;
  bool seeded_ = false;
  engine::Random::State state_{};
};

}  // namespace game
