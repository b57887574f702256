#pragma once

#include "game/core/Engine.h"
#include "game/core/GameData.h"

namespace game {

// The daily-quest panel. DailyQuestTime is when the current set of quests expires
// (local time), kept in the game data and saved in the save file.
class DailyQuestPanel : public Behaviour {
 public:
  static inline DateTime& DailyQuestTime = gameData.DailyQuestTime;
};

}  // namespace game
