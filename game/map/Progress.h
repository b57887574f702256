#pragma once

#include "game/Engine.h"

namespace game {

// Area clearing. OnAreaCleared carries the area's number counted from 1.
class Progress : public Behaviour {
 public:
  static inline Event<int> OnAreaCleared;
};

}  // namespace game
