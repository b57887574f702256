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
using Gather = void (*)(const G&, S&);
using Take = void (*)(G&, const S&);

// A member of the player record: a record of either version gives it as it stands.
template <int32_t Save::*member, int32_t PlayerStats::*stat>
RecordRow StatsRow(const char* name, Gather gather) {
  const Take take = [](G& g, const S& r) { g.Stats.*stat = r.*member; };
  return {name, gather, take, take};
}
// A member of the map progress, written from and read into the model; a record of
// another version gives it through `migrate` (or as it stands).
template <auto member, auto field>
RecordRow MapRow(const char* name, Take migrate = nullptr) {
  const Gather gather = [](const G& g, S& r) { r.*member = g.map.*field; };
  const Take take = [](G& g, const S& r) { g.map.*field = r.*member; };
  return {name, gather, take, migrate ? migrate : take};
}
// A date of the game data; after an update it becomes what `migrate` says.
template <DateTime Save::*member, DateTime GameData::*field>
RecordRow DateRow(const char* name, Take migrate) {
  const Gather gather = [](const G& g, S& r) { r.*member = g.*field; };
  const Take take = [](G& g, const S& r) { g.*field = r.*member; };
  return {name, gather, take, migrate};
}

using P = PlayerStats;
using M = GameData::MapProgress;

// After an update no map waits for its refresh.
template <DateTime GameData::*field>
void NoWait(G& g, const S&) {
  g.*field = DateTime::MinValue;
}

// In the record's order, which is also the order the rules need: the migration of
// unlockedMapId counts the unlocked mask taken just before it.
const std::array<RecordRow, 20>& RecordTable() {
  static const std::array<RecordRow, 20> table{{
      {"Version", [](const G&, S& r) { r.Version = Application::version(); }, nullptr, nullptr},
      StatsRow<&S::LevelId, &P::LevelId>("LevelId",
                                         [](const G& g, S& r) { r.LevelId = g.LevelIndex; }),
      StatsRow<&S::Balance, &P::Balance>(
          "Balance", [](const G&, S& r) { r.Balance = CurrencyManager::Instance()->Balance(); }),
      StatsRow<&S::BalanceCoin, &P::BalanceCoin>(
          "BalanceCoin",
          [](const G&, S& r) { r.BalanceCoin = CurrencyManager::Instance()->BalanceCoin(); }),
      StatsRow<&S::AudioMode, &P::AudioMode>("AudioMode",
                                             [](const G& g, S& r) { r.AudioMode = g.AudioMode; }),
      StatsRow<&S::VibrationMode, &P::VibrationMode>(
          "VibrationMode", [](const G& g, S& r) { r.VibrationMode = g.VibrationMode; }),
      StatsRow<&S::TutorialMode, &P::TutorialMode>(
          "TutorialMode", [](const G& g, S& r) { r.TutorialMode = g.Stats.TutorialMode; }),
      StatsRow<&S::shipRank, &P::shipRank>("shipRank",
                                           [](const G& g, S& r) { r.shipRank = g.ranks.shipRank; }),
      StatsRow<&S::shipSpeedRank, &P::shipSpeedRank>(
          "shipSpeedRank", [](const G& g, S& r) { r.shipSpeedRank = g.ranks.shipSpeedRank; }),
      StatsRow<&S::shipSizeRank, &P::shipSizeRank>(
          "shipSizeRank", [](const G& g, S& r) { r.shipSizeRank = g.ranks.shipSizeRank; }),
      // Payments towards locked areas start again after an update; a null text in the
      // file leaves the model's own.
      {"PaidAmounts", [](const G& g, S& r) { r.PaidAmounts = g.map.PaidAmounts; },
       [](G& g, const S& r) {
         if (r.PaidAmounts) g.map.PaidAmounts = *r.PaidAmounts;
       },
       nullptr},
      MapRow<&S::cleared, &M::area_cleared_bitmask>("cleared"),
      // After an update the first area of each of the four maps is open.
      MapRow<&S::unlocked, &M::area_unlocked_bitmask>(
          "unlocked",
          [](G& g, const S& r) { g.map.area_unlocked_bitmask = r.unlocked | 0x01010101; }),
      // A player past the third area of map 2 has reached the last map.
      MapRow<&S::unlockedMapId, &M::unlockedMapId>(
          "unlockedMapId",
          [](G& g, const S& r) {
            g.map.unlockedMapId = MapData::UnlockProgress(2) > 3 ? 3 : r.unlockedMapId;
          }),
      MapRow<&S::mapId, &M::mapId>("mapId"),
      DateRow<&S::map_00_refresh, &G::map_00_refresh>("map_00_refresh", NoWait<&G::map_00_refresh>),
      DateRow<&S::map_01_refresh, &G::map_01_refresh>("map_01_refresh", NoWait<&G::map_01_refresh>),
      DateRow<&S::map_02_refresh, &G::map_02_refresh>("map_02_refresh", NoWait<&G::map_02_refresh>),
      DateRow<&S::map_03_refresh, &G::map_03_refresh>("map_03_refresh", NoWait<&G::map_03_refresh>),
      // After an update a new set of quests comes tomorrow.
      DateRow<&S::DailyQuestTime, &G::DailyQuestTime>(
          "DailyQuestTime",
          [](G& g, const S&) { g.DailyQuestTime = DateTime::Today().AddDays(1); }),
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
