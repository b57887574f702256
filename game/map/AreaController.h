#pragma once

#include "game/Engine.h"

namespace game {

// Area unlocking. OnAreaUnlock carries the index (from 0) of the newly opened area.
class AreaController : public Behaviour {
 public:
  static inline Event<int> OnAreaUnlock;
};

}  // namespace game
