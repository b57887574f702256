#include "game/core/GameData.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "game/core/CurrencyManager.h"
#include "game/core/MapData.h"
#include "game/core/Save.h"
#include "game/core/SaveLoadManager.h"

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

// A loaded value the game cannot hold, reported with the record member's name.
void Warn(const char* member, const std::string& value, const char* why, const std::string& used) {
  Debug::LogWarning(Format("Save {0}: {1} {2} {3}; using {4}", SaveLoadManager::SavePath(), member,
                           value, why, used));
}

// A text in a log line: on one line, and the start of a long one.
std::string Quoted(const std::string& text) {
  constexpr std::size_t kMax = 80;
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size() && i < kMax; ++i)
    out += text[i] == '\n' ? std::string("\\n") : std::string(1, text[i]);
  if (text.size() > kMax) out += "...";
  return out + "\"";
}

std::string Hex(int32_t mask) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<uint32_t>(mask));
  return text;
}

// Takes a member that is a flag (0 off, 1 on) to the nearer of the two.
void KeepFlag(int32_t& value, const char* member) {
  if (value == 0 || value == 1) return;
  const int32_t was = value;
  value = value < 0 ? 0 : 1;
  Warn(member, std::to_string(was), "is neither 0 nor 1", std::to_string(value));
}

// The first `most` pieces of `text` between the separators.
std::vector<std::string_view> Pieces(std::string_view text, char sep, std::size_t most) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (out.size() < most) {
    const std::size_t at = text.find(sep, start);
    out.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return out;
}

// The paid amounts as the game writes them: a line per map, kPaidAreas amounts of 0 or
// more apart by single spaces. A piece that is not a number, or is negative, becomes 0;
// missing lines and pieces are 0, extra ones are dropped.
std::string SoundPaidAmounts(const std::string& text) {
  constexpr auto kMaps = static_cast<std::size_t>(MapData::kLastMap + 1);
  constexpr auto kAreas = static_cast<std::size_t>(MapData::kPaidAreas);
  const auto lines = Pieces(text, '\n', kMaps);
  std::string out;
  for (std::size_t m = 0; m < kMaps; ++m) {
    if (m > 0) out += '\n';
    const auto pieces = m < lines.size() ? Pieces(lines[m], ' ', kAreas) : decltype(lines){};
    for (std::size_t k = 0; k < kAreas; ++k) {
      int32_t v = 0;
      if (k < pieces.size()) {
        const std::string_view piece = pieces[k];
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
        if (ec != std::errc() || end != piece.data() + piece.size() || v < 0) v = 0;
      }
      if (k > 0) out += ' ';
      out += std::to_string(v);
    }
  }
  return out;
}

// The bits of the areas each map has (bit 8 x map + area).
int32_t ExistingAreas() {
  uint32_t bits = 0;
  for (int32_t m = 0; m <= MapData::kLastMap; ++m)
    bits |= ((1u << MapData::areaCounts[m]) - 1u) << (8 * m);
  return static_cast<int32_t>(bits);
}

// The members a loaded record may give that the game cannot hold, each taken to the
// nearest value it can, with a warning naming the member. The ranks wait for their
// tables (UpgradeManager::ClampRanks). A negative balance is one the game can hold (a
// spend is unchecked) and stays as it is.
void KeepSound(GameData& g) {
  if (g.Stats.LevelId < 0) {
    Warn("LevelId", std::to_string(g.Stats.LevelId), "is negative", "0");
    g.Stats.LevelId = 0;
  }
  KeepFlag(g.Stats.AudioMode, "AudioMode");
  KeepFlag(g.Stats.VibrationMode, "VibrationMode");
  KeepFlag(g.Stats.TutorialMode, "TutorialMode");

  const std::string paid = SoundPaidAmounts(g.map.PaidAmounts);
  if (paid != g.map.PaidAmounts) {
    const std::string why =
        Format("is not a line per map of {0} paid amounts from 0 up", MapData::kPaidAreas);
    Warn("PaidAmounts", Quoted(g.map.PaidAmounts), why.c_str(), Quoted(paid));
    g.map.PaidAmounts = paid;
  }

  const int32_t cleared = g.map.area_cleared_bitmask & ExistingAreas();
  if (cleared != g.map.area_cleared_bitmask) {
    Warn("cleared", Hex(g.map.area_cleared_bitmask), "marks areas no map has", Hex(cleared));
    g.map.area_cleared_bitmask = cleared;
  }
  // The first area of every map is open from the start.
  const int32_t unlocked = (g.map.area_unlocked_bitmask & ExistingAreas()) | 0x01010101;
  if (unlocked != g.map.area_unlocked_bitmask) {
    Warn("unlocked", Hex(g.map.area_unlocked_bitmask),
         "marks areas no map has or misses a first area", Hex(unlocked));
    g.map.area_unlocked_bitmask = unlocked;
  }

  const bool mapReached = g.map.unlockedMapId >= 0 && g.map.unlockedMapId <= MapData::kLastMap;
  if (!mapReached) {
    const int32_t was = g.map.unlockedMapId;
    g.map.unlockedMapId = std::clamp(was, 0, MapData::kLastMap);
    Warn("unlockedMapId", std::to_string(was), "is not a map", std::to_string(g.map.unlockedMapId));
  }
  // A map without a level becomes the highest map reached, or the tutorial when the
  // record does not know that either.
  if (g.map.mapId < -1 || g.map.mapId > MapData::kLastMap) {
    const int32_t was = g.map.mapId;
    g.map.mapId = mapReached ? g.map.unlockedMapId : -1;
    Warn("mapId", std::to_string(was), "has no level", std::to_string(g.map.mapId));
  }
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
  KeepSound(gameData);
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
