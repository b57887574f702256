/*
 * Decides which quest each row shows and keeps that choice in the key-value store. Init restores
 * the stored set or draws a new one, depending on the expiry that loading the save file brings
 * back; Update then runs the countdown and can redraw in the day's last minute. RandomizeQuests
 * and LoadQuests both set up a row through QuestInfo::Init. The row builds its own progress and
 * claim keys from its id, so that id has to equal its index here.
 */
#include "game/quests/DailyQuestPanel.h"

#include <optional>

#include "engine/core/Random.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SaveLoadManager.h"
#include "game/quests/QuestInfo.h"

namespace game {

std::string DailyQuestPanel::KeyId(int row) {
  return Format("Quest{0}_ID", row);
}

std::vector<std::shared_ptr<QuestSO>> DailyQuestPanel::Playable(const QuestPool& pool) {
  std::vector<std::shared_ptr<QuestSO>> out;
  for (const auto& q : pool.quests)
    if (q && QuestInfo::Counted(q->questType)) out.push_back(q);
  return out;
}

void DailyQuestPanel::Init() {
  if (engine::Button* b = DailyQuestButton.get())
    b->onClick.AddListener([this] { gameObject()->SetActive(true); });
  std::optional<Save> save;
  // Reading the file also restores DailyQuestTime from it.
  if (SaveLoadManager::Load(save) && !(DailyQuestTime < DateTime::Now())) {
    LoadQuests();
    SaveLoadManager::Save();
    return;
  }
  RandomizeQuests();
  // Set before the save, so that the file carries the new expiry: the coming midnight, whatever
  // the hour of the draw.
  DailyQuestTime = DateTime::Today().AddDays(1);
  SaveLoadManager::Save();
}

void DailyQuestPanel::SetLock(bool shown) {
  if (engine::Image* l = Lock.get()) l->gameObject()->SetActive(shown);
}

void DailyQuestPanel::RandomizeQuests() {
  SetLock(true);
  indices_.assign(questInfos.size(), -1);
  const int n = static_cast<int>(quests.size());
  if (n == 0) {
    Debug::LogError("Quests: the pool is empty; no quests are shown");
  } else {
    int index = engine::Random::Range(0, n);
    for (std::size_t i = 0; i < questInfos.size(); ++i) {
      // Moves 1 to 4 places on and wraps: in a pool of 10, entry 8 plus 4 gives 2. Neighbouring
      // rows differ when the pool has at least five entries; rows further apart can still meet.
      if (i > 0) index = (index + engine::Random::Range(1, 5)) % n;
      indices_[i] = index;
      const int row = static_cast<int>(i);
      if (QuestInfo* q = questInfos[i].get()) q->Init(*quests[static_cast<std::size_t>(index)]);
      engine::Prefs().SetInt(KeyId(row), index);
      // Without these resets the row would take over the old quest's claim and progress. Both
      // counters are cleared because the quest's type decides which one is read back.
      engine::Prefs().SetInt(Format("Quest{0}_Claim", row), 0);
      engine::Prefs().SetFloat(Format("Quest{0}_CurrentFloat", row), 0.0f);
      engine::Prefs().SetInt(Format("Quest{0}_CurrentInt", row), 0);
    }
  }
  engine::Prefs().Save();
  randomized = true;
  ++draws_;
}

void DailyQuestPanel::LoadQuests() {
  const int n = static_cast<int>(quests.size());
  std::vector<int> stored;
  // Checks every row before touching any, so a bad entry leads to one whole new draw and not to a
  // mixed set. A missing key reads as entry 0.
  for (std::size_t i = 0; i < questInfos.size(); ++i) {
    const int index = engine::Prefs().GetInt(KeyId(static_cast<int>(i)), 0);
    // An entry that names no definition of today's pool (edited, or the pool shrank)
    // cannot be restored: the day starts over with a fresh set.
    if (index < 0 || index >= n) {
      Debug::LogWarning(
          Format("Quests: row {0} names definition {1} of {2}; drawing a new set", i, index, n));
      RandomizeQuests();
      return;
    }
    stored.push_back(index);
  }
  indices_ = stored;
  for (std::size_t i = 0; i < questInfos.size(); ++i) {
    QuestInfo* q = questInfos[i].get();
    if (!q) continue;
    const QuestSO& def = *quests[static_cast<std::size_t>(stored[i])];
    // Init comes first: it zeroes the counters and sets the needed count that LoadProgress
    // compares with.
    q->Init(def);
    const int row = static_cast<int>(i);
    if (def.questType == QuestSO::QuestType::Travel)
      q->LoadProgress(engine::Prefs().GetFloat(Format("Quest{0}_CurrentFloat", row), 0.0f));
    else
      q->LoadProgress(engine::Prefs().GetInt(Format("Quest{0}_CurrentInt", row), 0));
  }
}

void DailyQuestPanel::Update() {
  const DateTime now = DateTime::Now();
  // Counts down to the day's last minute: 21:15 gives 02:44, and 23:59 gives zero for both.
  const int H = 23 - now.Hour();
  const int M = 59 - now.Minute();
  if (H != 0 || M != 0) {
    if (randomized) {
      randomized = false;
      SetLock(false);
    }
    if (engine::Text* t = RemainingTime.get())
      t->text = Format("{0}:{1}", H < 10 ? "0" + std::to_string(H) : std::to_string(H),
                       M < 10 ? "0" + std::to_string(M) : std::to_string(M));
    return;
  }
  if (randomized) return;
  // Only the set that expires at the coming midnight is redrawn, and only once: a clock
  // turned back to an earlier day, or back and forth across this minute, deals nothing.
  const std::string expiry = std::to_string(DailyQuestTime.Ticks());
  if (DailyQuestTime.Ticks() != DateTime::Today().AddDays(1).Ticks() ||
      engine::Prefs().GetString(kLastMinuteKey) == expiry)
    return;
  // Written before the draw, whose flush then stores this marker together with the new rows.
  engine::Prefs().SetString(kLastMinuteKey, expiry);
  RandomizeQuests();
}

std::vector<int> DailyQuestPanel::RowIndices() const {
  return indices_;
}

}  // namespace game
