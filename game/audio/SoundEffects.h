#pragma once

#include <map>
#include <string>

#include "game/core/Engine.h"

namespace game {

// The game's sound effects: it hears the game's events and plays the effect of each
// ("scoop", "sale", "cash", "coin", "unlock", "clear", "upgrade", "booster", "click",
// "minigame_start", "minigame_end")
// through engine::Sound, while the player's audio setting is on. An effect repeats at
// most once per kMinGap seconds, so a burst of pick-ups does not rattle.
class SoundEffects : public Behaviour {
 public:
  static constexpr double kMinGap = 0.06;  // seconds between two plays of one effect
  static constexpr double kSaleGap = 1.0;  // seconds: one sale sound per unloading

  void Awake() override;
  // Plays `name` unless the audio is off or it played within `gap` seconds.
  void Play(const std::string& name, double gap = kMinGap);

 private:
  std::map<std::string, double> last_;
};

}  // namespace game
