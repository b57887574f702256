#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace game {
class MiniGame;
class WreckMiniGame;
}  // namespace game

namespace app {

// The wreck crusher's part of the "minigame" dump section, or null for another game:
// the press (armed, finger held, the head's height over its lowest point and its share
// of the way down), the items made, on the belt, crushed and missed, and the bills.
nlohmann::json CrusherState(const game::MiniGame& game);

// The autopilot in the wreck crusher: once the press is armed it holds the finger down
// while an item is under the head or about to be, and lifts it otherwise. `fingerDown`
// is the pilot's own record of its finger.
void PlayCrusher(game::WreckMiniGame& game, bool& fingerDown);

// The soak's watch over the wreck crusher, after every frame: the head stays between its
// rest and its lowest point; the press is armed only while the game runs, never in the
// second after the first tap; every crushed item sent 3 or 4 bills and the money label
// never runs ahead of them; no item is made after the stop.
class CrusherWatch {
 public:
  CrusherWatch();
  void Check(std::vector<std::string>& out);

 private:
  engine::Ref<game::WreckMiniGame> game_;
  double startedAt_ = -1.0;  // game time of the first tap
  int spawnedAtStop_ = -1;
  int heard_ = 0;  // crushes announced since the game was found
  engine::Connection crushes_;
};

}  // namespace app
