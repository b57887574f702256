#pragma once

#include "game/core/Engine.h"

namespace game {

// What the features ask of the start-up and level flow above them. The flow answers
// these events, so a feature never includes the flow's classes; each request has
// exactly one listener in a running game.
struct FlowRequests {
  // Load map `index` and play it at once (travel from the map screen). The level
  // manager answers.
  static inline Event<int> ChangeLevel;
  // Show the rank board for a while (an area of a real map was cleared). The game
  // manager answers.
  static inline Event<> ShowRankBoard;
};

}  // namespace game
