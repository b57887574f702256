#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/nrbf/Schema.h"
#include "game/core/Engine.h"

namespace game {

// The persisted record, member for member as the save file holds it.
struct Save {
  std::optional<std::string> Version;
  int32_t LevelId = 0;
  int32_t Balance = 0;
  int32_t BalanceCoin = 0;
  int32_t AudioMode = 0;
  int32_t VibrationMode = 0;
  int32_t TutorialMode = 0;
  int32_t shipRank = 0;
  int32_t shipSpeedRank = 0;
  int32_t shipSizeRank = 0;
  std::optional<std::string> PaidAmounts;
  int32_t cleared = 0;
  int32_t unlocked = 0;
  int32_t unlockedMapId = 0;
  int32_t mapId = 0;
  DateTime map_00_refresh;
  DateTime map_01_refresh;
  DateTime map_02_refresh;
  DateTime map_03_refresh;
  DateTime DailyQuestTime;

  bool operator==(const Save& o) const;
};

// One member of the record: its name in the file and where it lives in `Save`.
struct SaveMember {
  using Field = std::variant<std::optional<std::string> Save::*, int32_t Save::*, DateTime Save::*>;
  const char* name;
  Field field;
};
// The record's members in file order. The file's schema, the value lists of the codec
// and the record's comparison all come from this list.
const std::array<SaveMember, 20>& SaveMembers();

// The save file's bytes: one binary-formatter message of the record above, the class
// "Save" of the game's assembly.
struct SaveCodec {
  static constexpr const char* kLibraryName =
      "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  // The record's class as the file describes it: its members in file order.
  static const engine::nrbf::ClassSchema& Schema();
  static std::vector<engine::nrbf::Value> ToValues(const Save& save);
  static Save FromValues(const std::vector<engine::nrbf::Value>& values);
  // One date member's value in the file and back: ticks, kind and the mark of a local
  // time in the repeated daylight-saving hour, all kept.
  static engine::nrbf::DateTimeValue ToDateValue(const DateTime& date);
  static DateTime FromDateValue(const engine::nrbf::DateTimeValue& value);
  static std::vector<uint8_t> Encode(const Save& save);
  // Throws engine::nrbf::FormatError (a std::runtime_error) on anything that is not
  // exactly such a record.
  static Save Decode(std::span<const uint8_t> bytes);
};

}  // namespace game
