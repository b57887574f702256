/*
 * Converts the save record to and from its file bytes, driven by one table of member names and
 * member pointers. Encode turns the record into a value list and hands it to the message writer
 * with the schema; Decode runs the same path backwards. Schema, values and comparison all walk the
 * table in its order, so position i means the same member everywhere. Small overloads, chosen by
 * member type, do the per-type work.
 */
#include "game/core/Save.h"

#include "engine/nrbf/ClassMessageReader.h"
#include "engine/nrbf/ClassMessageWriter.h"

namespace game {

namespace nrbf = engine::nrbf;

// A new member of the record needs a row here, or it is neither saved nor compared. Moving or
// renaming a row changes the schema that files are read against.
const std::array<SaveMember, 20>& SaveMembers() {
  static const std::array<SaveMember, 20> members{{
      {"Version", &Save::Version},
      {"LevelId", &Save::LevelId},
      {"Balance", &Save::Balance},
      {"BalanceCoin", &Save::BalanceCoin},
      {"AudioMode", &Save::AudioMode},
      {"VibrationMode", &Save::VibrationMode},
      {"TutorialMode", &Save::TutorialMode},
      {"shipRank", &Save::shipRank},
      {"shipSpeedRank", &Save::shipSpeedRank},
      {"shipSizeRank", &Save::shipSizeRank},
      {"PaidAmounts", &Save::PaidAmounts},
      {"cleared", &Save::cleared},
      {"unlocked", &Save::unlocked},
      {"unlockedMapId", &Save::unlockedMapId},
      {"mapId", &Save::mapId},
      {"map_00_refresh", &Save::map_00_refresh},
      {"map_01_refresh", &Save::map_01_refresh},
      {"map_02_refresh", &Save::map_02_refresh},
      {"map_03_refresh", &Save::map_03_refresh},
      {"DailyQuestTime", &Save::DailyQuestTime},
  }};
  return members;
}

namespace {
// The overloads below are picked by the member's type, so one visit covers the three.
nrbf::MemberKind KindOf(std::optional<std::string> Save::*) {
  return nrbf::MemberKind::String;
}
// Only the type of the pointer matters here and it is never followed, so the schema can be built
// without a record.
nrbf::MemberKind KindOf(int32_t Save::*) {
  return nrbf::MemberKind::Int32;
}
nrbf::MemberKind KindOf(DateTime Save::*) {
  return nrbf::MemberKind::DateTime;
}

nrbf::Value ToValue(const std::optional<std::string>& v) {
  return v;
}
nrbf::Value ToValue(int32_t v) {
  return v;
}
nrbf::Value ToValue(const DateTime& d) {
  return SaveCodec::ToDateValue(d);
}

// std::get throws std::bad_variant_access when the value holds another type, so a list that
// doesn't follow the table's types fails instead of being converted.
void FromValue(const nrbf::Value& v, std::optional<std::string>& out) {
  out = std::get<std::optional<std::string>>(v);
}
void FromValue(const nrbf::Value& v, int32_t& out) {
  out = std::get<int32_t>(v);
}
void FromValue(const nrbf::Value& v, DateTime& out) {
  out = SaveCodec::FromDateValue(std::get<nrbf::DateTimeValue>(v));
}

bool Same(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  return a == b;
}
bool Same(int32_t a, int32_t b) {
  return a == b;
}
// Dates compare with their kind bits: a local and a universal date of equal ticks differ,
// and so do a plain local one and one marked as in the repeated daylight-saving hour,
// since the file tells them apart.
bool Same(const DateTime& a, const DateTime& b) {
  return a.Ticks() == b.Ticks() && a.Kind() == b.Kind() &&
         a.IsAmbiguousDaylightSavingTime() == b.IsAmbiguousDaylightSavingTime();
}
}  // namespace

// Built on the first call and shared from then on by reading and writing.
const nrbf::ClassSchema& SaveCodec::Schema() {
  static const nrbf::ClassSchema schema = [] {
    nrbf::ClassSchema s{"Save", SaveCodec::kLibraryName, {}};
    for (const SaveMember& m : SaveMembers())
      s.members.push_back({m.name, std::visit([](auto p) { return KindOf(p); }, m.field)});
    return s;
  }();
  return schema;
}

// Stops at the first member that differs. Each pointer is applied to both records, so the two
// sides always compare the same member.
bool Save::operator==(const Save& o) const {
  for (const SaveMember& m : SaveMembers())
    if (!std::visit([&](auto p) { return Same(this->*p, o.*p); }, m.field)) return false;
  return true;
}

// The kind travels as its number and the repeated-hour mark as a separate flag, because ticks
// alone would not restore an equal date under Same.
nrbf::DateTimeValue SaveCodec::ToDateValue(const DateTime& d) {
  return nrbf::DateTimeValue{d.Ticks(), static_cast<uint8_t>(d.Kind()),
                             d.IsAmbiguousDaylightSavingTime()};
}

DateTime SaveCodec::FromDateValue(const nrbf::DateTimeValue& v) {
  return DateTime(v.ticks, static_cast<DateTimeKind>(v.kind), v.ambiguousDst);
}

// The values carry no names; their order alone ties them to the schema's members.
std::vector<nrbf::Value> SaveCodec::ToValues(const Save& s) {
  std::vector<nrbf::Value> values;
  for (const SaveMember& m : SaveMembers())
    values.push_back(std::visit([&](auto p) { return ToValue(s.*p); }, m.field));
  return values;
}

std::vector<uint8_t> SaveCodec::Encode(const Save& s) {
  return nrbf::WriteClassMessage(Schema(), ToValues(s));
}

// The reader gets the schema along with the bytes, and its values are then matched to members by
// position alone.
Save SaveCodec::Decode(std::span<const uint8_t> bytes) {
  return FromValues(nrbf::ReadClassMessage(bytes, Schema()).values);
}

// Expects one value per table row, in table order. A list that is too short throws
// std::out_of_range from at(), while values beyond the last row are ignored. The record is
// returned only once every member is filled, so a failure never hands out a partial one.
Save SaveCodec::FromValues(const std::vector<nrbf::Value>& v) {
  Save s;
  const auto& members = SaveMembers();
  for (std::size_t i = 0; i < members.size(); ++i)
    std::visit([&](auto p) { FromValue(v.at(i), s.*p); }, members[i].field);
  return s;
}

}  // namespace game
