/*
 * Lends a private state to the engine's global generator for one draw, then restores the global
 * state, so neither stream advances the other.
 */
#include "game/util/OwnRandom.h"

namespace game {

template <typename F>
auto OwnRandom::Draw(F&& draw) {
  const engine::Random::State outer = engine::Random::state();
  // Seeding waits for the first draw, so the stream depends on the game's state at that moment.
  if (!seeded_) {
    state_ = {outer.x ^ salt_, outer.y ^ (salt_ * 0x9e3779b9u), outer.z ^ 0x85ebca6bu,
              outer.w ^ 0xc2b2ae35u};
    if ((state_.x | state_.y | state_.z | state_.w) == 0) state_.w = 1;
    seeded_ = true;
  }
  engine::Random::set_state(state_);
  auto v = draw();
  // The advanced state must be saved before the outer one returns, or the next draw would continue
  // the game's stream.
  state_ = engine::Random::state();
  engine::Random::set_state(outer);
  return v;
}

float OwnRandom::value() {
  return Draw([] { return engine::Random::value(); });
}

float OwnRandom::Range(float minInclusive, float maxInclusive) {
  return Draw([&] { return engine::Random::Range(minInclusive, maxInclusive); });
}

int OwnRandom::Range(int minInclusive, int maxExclusive) {
  return Draw([&] { return engine::Random::Range(minInclusive, maxExclusive); });
}

}  // namespace game
