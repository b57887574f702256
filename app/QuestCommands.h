#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

namespace game {
class DailyQuestPanel;
}

namespace app {

class Session;

// The "quests" part of "dump": each row's definition, type, text, progress and claim
// state, the set's expiry and whether the panel shows.
void RegisterQuestCommands(Session& session);

// The daily-quest panel of the game screen, or null.
game::DailyQuestPanel* QuestPanel();

// The soak's watch over the daily quests: within one set (one draw of the panel), a
// row's progress never goes down and a row pays its reward at most once, exactly the
// reward of its definition. Checked after every frame.
class QuestWatch {
 public:
  QuestWatch();
  void Check(std::vector<std::string>& out);

 private:
  struct Row {
    int draw = -1;
    int index = -1;
    double progress = 0.0;
    int claims = 0;
  };
  std::vector<Row> rows_;
  // Claims heard since the last check: row id, reward, currency.
  std::vector<std::pair<int, std::pair<int32_t, int>>> claims_;
  // The balance changes announced since the last check, by currency.
  std::map<int, std::vector<int32_t>> gains_;
  engine::Connection claimed_, transaction_;
};

}  // namespace app
