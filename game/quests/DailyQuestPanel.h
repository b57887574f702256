#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/core/Engine.h"
#include "game/core/GameData.h"
#include "game/quests/QuestSO.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class QuestInfo;

// The daily-quest panel: the pool of definitions, the rows, the daily draw and the
// countdown to the next one. The set of quests expires at DailyQuestTime (local time,
// kept in the game data and the save file); the first start after it draws a new set,
// every start before it restores the rows from the key-value store ("Quest{row}_ID").
class DailyQuestPanel : public Behaviour {
 public:
  static inline DateTime& DailyQuestTime = gameData.DailyQuestTime;
  // The expiry (ticks) whose last-minute redraw has been made; a clock set back to
  // 23:58 and forward again must not deal the same day fresh rewards.
  static constexpr const char* kLastMinuteKey = "QuestLastMinuteDraw";

  Ref<engine::Button> DailyQuestButton;          // on the game screen: opens the panel
  Ref<engine::Text> RemainingTime;               // the countdown, "HH:MM"
  Ref<engine::Image> Lock;                       // shown while a fresh last-minute set is up
  std::vector<std::shared_ptr<QuestSO>> quests;  // the pool, indexed from 0
  std::vector<Ref<QuestInfo>> questInfos;        // the rows; row i has id i
  bool randomized = false;

  // The definitions of `pool` that the game can count today, in the pool's order.
  static std::vector<std::shared_ptr<QuestSO>> Playable(const QuestPool& pool);

  // Called once by the game screen when it initialises.
  void Init();
  void Update() override;

  // Pool index shown in each row (-1 for a row with no definition).
  std::vector<int> RowIndices() const;
  // Sets drawn by this panel so far (a restored set is not a draw).
  int draws() const { return draws_; }

  static std::string KeyId(int row);

 private:
  void LoadQuests();
  void RandomizeQuests();
  void SetLock(bool shown);

  std::vector<int> indices_;
  int draws_ = 0;
};

}  // namespace game
