#pragma once

#include <cstdint>

#include "game/Engine.h"

namespace game {

// The player's boat. The ship ranks are process-wide: the save file keeps them and
// every newly built boat takes them.
class PlayerShip : public Behaviour {
 public:
  static inline int32_t shipRank = 0;
  static inline int32_t shipSpeedRank = 0;
  static inline int32_t shipSizeRank = 0;
};

}  // namespace game
