#include "game/core/Save.h"

#include "engine/nrbf/ClassMessageReader.h"
#include "engine/nrbf/ClassMessageWriter.h"

namespace game {

namespace nrbf = engine::nrbf;

const nrbf::ClassSchema& SaveCodec::Schema() {
  using K = nrbf::MemberKind;
  static const nrbf::ClassSchema schema{
      "Save", SaveCodec::kLibraryName, {{"Version", K::String},
                                        {"LevelId", K::Int32},
                                        {"Balance", K::Int32},
                                        {"BalanceCoin", K::Int32},
                                        {"AudioMode", K::Int32},
                                        {"VibrationMode", K::Int32},
                                        {"TutorialMode", K::Int32},
                                        {"shipRank", K::Int32},
                                        {"shipSpeedRank", K::Int32},
                                        {"shipSizeRank", K::Int32},
                                        {"PaidAmounts", K::String},
                                        {"cleared", K::Int32},
                                        {"unlocked", K::Int32},
                                        {"unlockedMapId", K::Int32},
                                        {"mapId", K::Int32},
                                        {"map_00_refresh", K::DateTime},
                                        {"map_01_refresh", K::DateTime},
                                        {"map_02_refresh", K::DateTime},
                                        {"map_03_refresh", K::DateTime},
                                        {"DailyQuestTime", K::DateTime}}};
  return schema;
}

namespace {
nrbf::Value D(const DateTime& d) {
  return nrbf::DateTimeValue{d.Ticks(), static_cast<uint8_t>(d.Kind())};
}
DateTime ToDate(const nrbf::Value& v) {
  const auto& d = std::get<nrbf::DateTimeValue>(v);
  return DateTime(d.ticks, static_cast<DateTimeKind>(d.kind));
}
int32_t I(const nrbf::Value& v) {
  return std::get<int32_t>(v);
}
std::optional<std::string> S(const nrbf::Value& v) {
  return std::get<std::optional<std::string>>(v);
}
bool SameDate(const DateTime& a, const DateTime& b) {
  return a.Ticks() == b.Ticks() && a.Kind() == b.Kind();
}
}  // namespace

bool Save::operator==(const Save& o) const {
  return Version == o.Version && LevelId == o.LevelId && Balance == o.Balance &&
         BalanceCoin == o.BalanceCoin && AudioMode == o.AudioMode &&
         VibrationMode == o.VibrationMode && TutorialMode == o.TutorialMode &&
         shipRank == o.shipRank && shipSpeedRank == o.shipSpeedRank &&
         shipSizeRank == o.shipSizeRank && PaidAmounts == o.PaidAmounts && cleared == o.cleared &&
         unlocked == o.unlocked && unlockedMapId == o.unlockedMapId && mapId == o.mapId &&
         SameDate(map_00_refresh, o.map_00_refresh) && SameDate(map_01_refresh, o.map_01_refresh) &&
         SameDate(map_02_refresh, o.map_02_refresh) && SameDate(map_03_refresh, o.map_03_refresh) &&
         SameDate(DailyQuestTime, o.DailyQuestTime);
}

std::vector<nrbf::Value> SaveCodec::ToValues(const Save& s) {
  return {s.Version,           s.LevelId,           s.Balance,
          s.BalanceCoin,       s.AudioMode,         s.VibrationMode,
          s.TutorialMode,      s.shipRank,          s.shipSpeedRank,
          s.shipSizeRank,      s.PaidAmounts,       s.cleared,
          s.unlocked,          s.unlockedMapId,     s.mapId,
          D(s.map_00_refresh), D(s.map_01_refresh), D(s.map_02_refresh),
          D(s.map_03_refresh), D(s.DailyQuestTime)};
}

std::vector<uint8_t> SaveCodec::Encode(const Save& s) {
  return nrbf::WriteClassMessage(Schema(), ToValues(s));
}

Save SaveCodec::Decode(std::span<const uint8_t> bytes) {
  return FromValues(nrbf::ReadClassMessage(bytes, Schema()).values);
}

Save SaveCodec::FromValues(const std::vector<nrbf::Value>& v) {
  Save s;
  s.Version = S(v[0]);
  s.LevelId = I(v[1]);
  s.Balance = I(v[2]);
  s.BalanceCoin = I(v[3]);
  s.AudioMode = I(v[4]);
  s.VibrationMode = I(v[5]);
  s.TutorialMode = I(v[6]);
  s.shipRank = I(v[7]);
  s.shipSpeedRank = I(v[8]);
  s.shipSizeRank = I(v[9]);
  s.PaidAmounts = S(v[10]);
  s.cleared = I(v[11]);
  s.unlocked = I(v[12]);
  s.unlockedMapId = I(v[13]);
  s.mapId = I(v[14]);
  s.map_00_refresh = ToDate(v[15]);
  s.map_01_refresh = ToDate(v[16]);
  s.map_02_refresh = ToDate(v[17]);
  s.map_03_refresh = ToDate(v[18]);
  s.DailyQuestTime = ToDate(v[19]);
  return s;
}

}  // namespace game
