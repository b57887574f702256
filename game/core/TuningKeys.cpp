#include "game/core/TuningKeys.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Assert.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/sdk/RemoteConfig.h"

namespace game {

namespace {
constexpr const char* kDefaultPrices =
    "100,200,400,700,1000,1400,1800,2300,2900,3600,4400,5300,6300,7400,8600,9900";

// Prices are cash amounts: at least 1 (a price of 0 or less would give cash instead of
// taking it) and at most 100 million, so a balance of a few prices stays far inside 32
// bits. A list holds one price per area of a map (8 at most, one byte of the masks) or
// per rank of a track (16 in the scene's tables); 64 leaves room for longer tables,
// while a list of thousands is a mistake that would cost time at every read.
constexpr double kMinPrice = 1;
constexpr double kMaxPrice = 1e8;
constexpr std::size_t kMaxPrices = 64;
// Trash pieces per area: a few thousand still play at the frame budget; a whole map
// is seven areas of them.
constexpr double kMaxTrash = 5000;
// Seconds for the ad timers: up to a day.
constexpr double kDaySeconds = 86400;

TuningEntry IntKey(TuningKey key, const char* name, const char* value, double min, double max,
                   std::vector<TuningKey> notAbove = {}) {
  return {key, name, TuningType::Int, value, min, max, 0, std::move(notAbove)};
}
TuningEntry FloatKey(TuningKey key, const char* name, const char* value, double min, double max) {
  return {key, name, TuningType::Float, value, min, max, 0, {}};
}
TuningEntry BoolKey(TuningKey key, const char* name, const char* value) {
  return {key, name, TuningType::Bool, value, 0, 1, 0, {}};
}
TuningEntry ListKey(TuningKey key, const char* name, const char* value, double min, double max,
                    std::size_t maxLength) {
  return {key, name, TuningType::List, value, min, max, maxLength, {}};
}

const std::vector<TuningEntry>& Table() {
  using K = TuningKey;
  static const std::vector<TuningEntry> table{
      // The price of each area of a map after the first, in cash.
      ListKey(K::AreaCosts, "_AreaCosts", "200,350,500,650,800,950", kMinPrice, kMaxPrice,
              kMaxPrices),
      // The share of big pieces among an area's trash (area 1 has none): 0 to all.
      FloatKey(K::BigTrashPercent, "_BigTrashPercent", "0.07", 0, 1),
      // Collected pieces per booster; read by no code until boosters exist. Positive,
      // up to a million.
      FloatKey(K::BoosterSpawnRate, "_BoosterSpawnRate", "700", 1, 1e6),
      // The price of each capacity rank, in cash.
      ListKey(K::CapacityCosts, "_CapacityCosts", kDefaultPrices, kMinPrice, kMaxPrice, kMaxPrices),
      // Hold room added per capacity rank, in weight units: at least 1 so every rank
      // holds more (odd ranks hold one less than the line), up to 200 (a top rank of
      // about 4000).
      IntKey(K::CapacityIncrement, "_CapacityIncrement", "3", 1, 200),
      // The hold at rank 0, in weight units: 1 to 1000 (a full hold is sold piece by
      // piece, one cash bundle a frame).
      IntKey(K::CapacityStart, "_CapacityStart", "10", 1, 1000),
      // Cash per bundle: 1 to a million, so a sale adds cash and a hold of sales stays
      // far inside the 32-bit balance.
      IntKey(K::CashValue, "_CashValue", "2", 1, 1e6),
      // Seconds without interstitials after start-up: none to a day.
      IntKey(K::IgnoredInterstitial, "_IgnoredInterstitial", "80", 0, kDaySeconds),
      // Replacement requests per lowering of an area's cap (0 and 1: every request
      // lowers it), up to a thousand.
      IntKey(K::KillRate, "_KillRate", "2", 0, 1000),
      // The piece count the clearing share is taken of: 1 to a few thousand.
      IntKey(K::MaximumTrashCount, "_MaximumTrashCount", "400", 1, kMaxTrash),
      // On or off: a Bool has no range.
      BoolKey(K::Minigame, "_Minigame", "true"),
      // The floor an uncleared area's cap never goes below: 0 to a few thousand, and
      // not above the pieces an area starts with nor the maximum count.
      IntKey(K::MinumumTrashCount, "_MinumumTrashCount", "15", 0, kMaxTrash,
             {K::MaximumTrashCount, K::TrashCount}),
      // The share of _MaximumTrashCount (times the area's multiplier) an area's pieces
      // must fall below for it to clear: 1 % to all (at none an area never clears).
      FloatKey(K::NeededPercent, "_NeededPercent", "0.25", 0.01, 1),
      // The price of each speed rank, in cash.
      ListKey(K::SpeedCosts, "_SpeedCosts", kDefaultPrices, kMinPrice, kMaxPrice, kMaxPrices),
      // Speed added per speed rank: none to 500 (a top rank of about 12500, some 200
      // units a second).
      IntKey(K::SpeedIncrement, "_SpeedIncrement", "25", 0, 500),
      // The boat's speed at rank 0 (500 is about 8 units a second): 1 to 5000.
      IntKey(K::SpeedStart, "_SpeedStart", "500", 1, 5000),
      // Pieces an uncleared area starts with (a tenth once cleared): none to a few
      // thousand.
      IntKey(K::TrashCount, "_TrashCount", "500", 0, kMaxTrash),
      // Seconds between interstitials: 1 (0 would offer one the moment the last one
      // closes) to a day.
      IntKey(K::TrashInterstitial, "_TrashInterstitial", "80", 1, kDaySeconds),
  };
  return table;
}

void ExpectType(const TuningEntry& e, TuningType t) {
  TT_ASSERT(e.type == t,
            "a tuning key is read with the reader of another type: use the "
            "reader of the type its table entry names");
  if (e.type != t)
    engine::Debug::LogError(engine::Format("Tuning key {0} is read with the wrong type", e.name));
}
}  // namespace

const std::vector<TuningEntry>& AllTuningKeys() {
  return Table();
}

const TuningEntry& TuningInfo(TuningKey key) {
  return Table()[static_cast<std::size_t>(key)];
}

namespace {
// A bound as the table writes it: whole for the integer types.
std::string BoundText(const TuningEntry& e, double v) {
  if (e.type == TuningType::Float) return engine::Format("{0}", v);
  return std::to_string(static_cast<long long>(v));
}

void Reject(const TuningEntry& e, const std::string& value, const std::string& why) {
  engine::Debug::LogWarning(
      engine::Format("Remote value of {0} rejected: {1} {2}; using the default {3}", e.name, value,
                     why, e.defaultValue));
}

bool InRange(const TuningEntry& e, double v) {
  return v >= e.min && v <= e.max;  // false for a NaN as well
}

std::string RangeText(const TuningEntry& e) {
  return engine::Format("outside {0}..{1}", BoundText(e, e.min), BoundText(e, e.max));
}

// A value shown in a warning: the start of a long text is enough to find it.
std::string Shown(std::string_view text) {
  constexpr std::size_t kMax = 80;
  std::string out = "\"" + std::string(text.substr(0, kMax));
  if (text.size() > kMax) out += "...";
  return out + "\"";
}
}  // namespace

int32_t Tuning::Int(TuningKey key) {
  const TuningEntry& e = TuningInfo(key);
  ExpectType(e, TuningType::Int);
  const int32_t fallback = std::stoi(e.defaultValue);
  const int32_t v = engine::RemoteConfig::Get().GetInt(e.name, fallback);
  if (v == fallback) return v;
  if (!InRange(e, v)) {
    Reject(e, std::to_string(v), "is " + RangeText(e));
    return fallback;
  }
  for (TuningKey other : e.notAbove) {
    const int32_t bound = Int(other);
    if (v > bound) {
      Reject(e, std::to_string(v),
             engine::Format("is above {0} ({1})", TuningInfo(other).name, bound));
      return fallback;
    }
  }
  return v;
}

float Tuning::Float(TuningKey key) {
  const TuningEntry& e = TuningInfo(key);
  ExpectType(e, TuningType::Float);
  const float fallback = std::stof(e.defaultValue);
  const float v = engine::RemoteConfig::Get().GetFloat(e.name, fallback);
  if (v == fallback) return v;
  if (!InRange(e, v)) {
    Reject(e, engine::Format("{0}", v), "is " + RangeText(e));
    return fallback;
  }
  return v;
}

bool Tuning::Bool(TuningKey key) {
  const TuningEntry& e = TuningInfo(key);
  ExpectType(e, TuningType::Bool);
  return engine::RemoteConfig::Get().GetBool(e.name, std::string_view(e.defaultValue) == "true");
}

bool Tuning::ParseList(std::string_view text, std::vector<int32_t>& out) {
  out.clear();
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = text.find(',', start);
    std::string_view piece = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    int32_t v = 0;
    auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
    if (piece.empty() || ec != std::errc() || ptr != piece.data() + piece.size()) return false;
    out.push_back(v);
    if (comma == std::string_view::npos) return true;
    start = comma + 1;
  }
}

std::vector<int32_t> Tuning::List(TuningKey key) {
  const TuningEntry& e = TuningInfo(key);
  ExpectType(e, TuningType::List);
  std::string text = engine::RemoteConfig::Get().GetString(e.name, e.defaultValue);
  std::vector<int32_t> out;
  if (text == e.defaultValue) {
    ParseList(text, out);
    return out;
  }
  // Counted before parsing, so an overlong list costs one pass over its text.
  const auto length = static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1;
  if (length > e.maxLength) {
    Reject(e, Shown(text), engine::Format("holds {0} entries, more than {1}", length, e.maxLength));
  } else if (!ParseList(text, out)) {
    Reject(e, Shown(text), "is not a list of decimal integers");
  } else {
    const auto bad =
        std::find_if(out.begin(), out.end(), [&e](int32_t v) { return !InRange(e, v); });
    if (bad == out.end()) return out;
    Reject(e, Shown(text), engine::Format("holds {0}, {1}", *bad, RangeText(e)));
  }
  ParseList(e.defaultValue, out);
  return out;
}

}  // namespace game
