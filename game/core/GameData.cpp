#include "game/core/GameData.h"

#include <array>

#include "game/core/CurrencyManager.h"
#include "game/core/MapData.h"
#include "game/core/Save.h"

namespace game {

namespace {

// One member of the save record: where a write takes it from, where a load of a
// record of the running version puts it, and where a record of another version puts
// it (its migration). A null load or migration leaves the value alone.
struct RecordRow {
  const char* member;
  void (*gather)(const GameData& g, Save& r);
  void (*load)(GameData& g, const Save& r);
  void (*migrate)(GameData& g, const Save& r);
};

using G = GameData;
using S = Save;

// In the record's order, which is also the order the rules need: the migration of
// unlockedMapId counts the unlocked mask taken just before it.
const std::array<RecordRow, 20>& RecordTable() {
  static const std::array<RecordRow, 20> table{{
      {"Version", [](const G&, S& r) { r.Version = Application::version(); }, nullptr, nullptr},
      // The player record: the same in both cases.
      {"LevelId", [](const G& g, S& r) { r.LevelId = g.LevelIndex; },
       [](G& g, const S& r) { g.Stats.LevelId = r.LevelId; },
       [](G& g, const S& r) { g.Stats.LevelId = r.LevelId; }},
      {"Balance", [](const G&, S& r) { r.Balance = CurrencyManager::Instance()->Balance(); },
       [](G& g, const S& r) { g.Stats.Balance = r.Balance; },
       [](G& g, const S& r) { g.Stats.Balance = r.Balance; }},
      {"BalanceCoin",
       [](const G&, S& r) { r.BalanceCoin = CurrencyManager::Instance()->BalanceCoin(); },
       [](G& g, const S& r) { g.Stats.BalanceCoin = r.BalanceCoin; },
       [](G& g, const S& r) { g.Stats.BalanceCoin = r.BalanceCoin; }},
      {"AudioMode", [](const G& g, S& r) { r.AudioMode = g.AudioMode; },
       [](G& g, const S& r) { g.Stats.AudioMode = r.AudioMode; },
       [](G& g, const S& r) { g.Stats.AudioMode = r.AudioMode; }},
      {"VibrationMode", [](const G& g, S& r) { r.VibrationMode = g.VibrationMode; },
       [](G& g, const S& r) { g.Stats.VibrationMode = r.VibrationMode; },
       [](G& g, const S& r) { g.Stats.VibrationMode = r.VibrationMode; }},
      {"TutorialMode", [](const G& g, S& r) { r.TutorialMode = g.Stats.TutorialMode; },
       [](G& g, const S& r) { g.Stats.TutorialMode = r.TutorialMode; },
       [](G& g, const S& r) { g.Stats.TutorialMode = r.TutorialMode; }},
      {"shipRank", [](const G& g, S& r) { r.shipRank = g.ranks.shipRank; },
       [](G& g, const S& r) { g.Stats.shipRank = r.shipRank; },
       [](G& g, const S& r) { g.Stats.shipRank = r.shipRank; }},
      {"shipSpeedRank", [](const G& g, S& r) { r.shipSpeedRank = g.ranks.shipSpeedRank; },
       [](G& g, const S& r) { g.Stats.shipSpeedRank = r.shipSpeedRank; },
       [](G& g, const S& r) { g.Stats.shipSpeedRank = r.shipSpeedRank; }},
      {"shipSizeRank", [](const G& g, S& r) { r.shipSizeRank = g.ranks.shipSizeRank; },
       [](G& g, const S& r) { g.Stats.shipSizeRank = r.shipSizeRank; },
       [](G& g, const S& r) { g.Stats.shipSizeRank = r.shipSizeRank; }},
      // The map progress. Payments towards locked areas start again after an update;
      // a null text in the file leaves the model's own.
      {"PaidAmounts", [](const G& g, S& r) { r.PaidAmounts = g.map.PaidAmounts; },
       [](G& g, const S& r) {
         if (r.PaidAmounts) g.map.PaidAmounts = *r.PaidAmounts;
       },
       nullptr},
      {"cleared", [](const G& g, S& r) { r.cleared = g.map.area_cleared_bitmask; },
       [](G& g, const S& r) { g.map.area_cleared_bitmask = r.cleared; },
       [](G& g, const S& r) { g.map.area_cleared_bitmask = r.cleared; }},
      {"unlocked", [](const G& g, S& r) { r.unlocked = g.map.area_unlocked_bitmask; },
       [](G& g, const S& r) { g.map.area_unlocked_bitmask = r.unlocked; },
       // The first area of each of the four maps is always open.
       [](G& g, const S& r) { g.map.area_unlocked_bitmask = r.unlocked | 0x01010101; }},
      {"unlockedMapId", [](const G& g, S& r) { r.unlockedMapId = g.map.unlockedMapId; },
       [](G& g, const S& r) { g.map.unlockedMapId = r.unlockedMapId; },
       // A player past the third area of map 2 has reached the last map.
       [](G& g, const S& r) {
         g.map.unlockedMapId = MapData::UnlockProgress(2) > 3 ? 3 : r.unlockedMapId;
       }},
      {"mapId", [](const G& g, S& r) { r.mapId = g.map.mapId; },
       [](G& g, const S& r) { g.map.mapId = r.mapId; },
       [](G& g, const S& r) { g.map.mapId = r.mapId; }},
      // After an update no map waits for its refresh.
      {"map_00_refresh", [](const G& g, S& r) { r.map_00_refresh = g.map_00_refresh; },
       [](G& g, const S& r) { g.map_00_refresh = r.map_00_refresh; },
       [](G& g, const S&) { g.map_00_refresh = DateTime::MinValue; }},
      {"map_01_refresh", [](const G& g, S& r) { r.map_01_refresh = g.map_01_refresh; },
       [](G& g, const S& r) { g.map_01_refresh = r.map_01_refresh; },
       [](G& g, const S&) { g.map_01_refresh = DateTime::MinValue; }},
      {"map_02_refresh", [](const G& g, S& r) { r.map_02_refresh = g.map_02_refresh; },
       [](G& g, const S& r) { g.map_02_refresh = r.map_02_refresh; },
       [](G& g, const S&) { g.map_02_refresh = DateTime::MinValue; }},
      {"map_03_refresh", [](const G& g, S& r) { r.map_03_refresh = g.map_03_refresh; },
       [](G& g, const S& r) { g.map_03_refresh = r.map_03_refresh; },
       [](G& g, const S&) { g.map_03_refresh = DateTime::MinValue; }},
      // After an update a new set of quests comes tomorrow.
      {"DailyQuestTime", [](const G& g, S& r) { r.DailyQuestTime = g.DailyQuestTime; },
       [](G& g, const S& r) { g.DailyQuestTime = r.DailyQuestTime; },
       [](G& g, const S&) { g.DailyQuestTime = DateTime::Today().AddDays(1); }},
  }};
  return table;
}

}  // namespace

void GameData::Reset() {
  gameData = GameData{};
  MapData::OnUnlockMap.Clear();
}

void GameData::LoadRecord(const Save& record) {
  const bool sameVersion = record.Version && *record.Version == Application::version();
  gameData.Stats = PlayerStats{};
  for (const RecordRow& row : RecordTable())
    if (auto take = sameVersion ? row.load : row.migrate) take(gameData, record);
}

Save GameData::ToRecord() {
  Save record;
  for (const RecordRow& row : RecordTable()) row.gather(gameData, record);
  return record;
}

std::vector<std::string> GameData::RecordMembers() {
  std::vector<std::string> names;
  for (const RecordRow& row : RecordTable()) names.emplace_back(row.member);
  return names;
}

}  // namespace game
