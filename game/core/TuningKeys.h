#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

enum class TuningType { Int, Float, Bool, List };

// Every remote tuning key the game reads, with its type and default, in one table.
// Readers go through Tuning::..., so no key or default is spelled twice.
enum class TuningKey {
  AreaCosts,
  BigTrashPercent,
  BoosterSpawnRate,
  CapacityCosts,
  CapacityIncrement,
  CapacityStart,
  CashValue,
  IgnoredInterstitial,
  KillRate,
  MaximumTrashCount,
  Minigame,
  MinumumTrashCount,
  NeededPercent,
  SpeedCosts,
  SpeedIncrement,
  SpeedStart,
  TrashCount,
  TrashInterstitial,
};

struct TuningEntry {
  TuningKey key;
  const char* name;  // the service's key, letter for letter
  TuningType type;
  const char* defaultValue;  // as text; lists are comma-separated decimal integers
  // The values the game can play with, bounds included: the value's for an Int or a
  // Float, each element's for a List (unused for a Bool).
  double min;
  double max;
  std::size_t maxLength;  // a List's most elements (0 for the other types)
  // Keys this one may not exceed (a minimum and the maxima it is the floor of).
  std::vector<TuningKey> notAbove;
};

const TuningEntry& TuningInfo(TuningKey key);
const std::vector<TuningEntry>& AllTuningKeys();

// Reads through the remote-configuration service; a missing key gives the table's
// default. A malformed value, or one outside the key's range in the table (or above a
// key it may not exceed), is rejected with a warning naming the key, and the reader
// gets the default. The table's own defaults are taken as they are.
struct Tuning {
  static int32_t Int(TuningKey key);
  static float Float(TuningKey key);
  static bool Bool(TuningKey key);
  static std::vector<int32_t> List(TuningKey key);

  // Splits at every comma and parses each piece as a decimal integer; false when a
  // piece is not one (empty pieces included).
  static bool ParseList(std::string_view text, std::vector<int32_t>& out);
};

}  // namespace game
