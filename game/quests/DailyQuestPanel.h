#pragma once

#include "game/Engine.h"

namespace game {

// The daily-quest panel. DailyQuestTime is when the current set of quests expires
// (local time), saved in the save file.
class DailyQuestPanel : public Behaviour {
 public:
  static inline DateTime DailyQuestTime = DateTime::MinValue;
};

}  // namespace game
