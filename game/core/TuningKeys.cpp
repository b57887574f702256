#include "game/core/TuningKeys.h"

#include <charconv>

#include "engine/core/Assert.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/sdk/RemoteConfig.h"

namespace game {

namespace {
constexpr const char* kDefaultPrices =
    "100,200,400,700,1000,1400,1800,2300,2900,3600,4400,5300,6300,7400,8600,9900";

const std::vector<TuningEntry>& Table() {
  static const std::vector<TuningEntry> table{
      {TuningKey::AreaCosts, "_AreaCosts", TuningType::List, "200,350,500,650,800,950"},
      {TuningKey::BigTrashPercent, "_BigTrashPercent", TuningType::Float, "0.07"},
      {TuningKey::BoosterSpawnRate, "_BoosterSpawnRate", TuningType::Float, "700"},
      {TuningKey::CapacityCosts, "_CapacityCosts", TuningType::List, kDefaultPrices},
      {TuningKey::CapacityIncrement, "_CapacityIncrement", TuningType::Int, "3"},
      {TuningKey::CapacityStart, "_CapacityStart", TuningType::Int, "10"},
      {TuningKey::CashValue, "_CashValue", TuningType::Int, "2"},
      {TuningKey::IgnoredInterstitial, "_IgnoredInterstitial", TuningType::Int, "80"},
      {TuningKey::KillRate, "_KillRate", TuningType::Int, "2"},
      {TuningKey::MaximumTrashCount, "_MaximumTrashCount", TuningType::Int, "400"},
      {TuningKey::Minigame, "_Minigame", TuningType::Bool, "true"},
      {TuningKey::MinumumTrashCount, "_MinumumTrashCount", TuningType::Int, "15"},
      {TuningKey::NeededPercent, "_NeededPercent", TuningType::Float, "0.25"},
      {TuningKey::SpeedCosts, "_SpeedCosts", TuningType::List, kDefaultPrices},
      {TuningKey::SpeedIncrement, "_SpeedIncrement", TuningType::Int, "25"},
      {TuningKey::SpeedStart, "_SpeedStart", TuningType::Int, "500"},
      {TuningKey::TrashCount, "_TrashCount", TuningType::Int, "500"},
      {TuningKey::TrashInterstitial, "_TrashInterstitial", TuningType::Int, "80"},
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

int32_t Tuning::Int(TuningKey key) {
  const TuningEntry& e = TuningInfo(key);
  ExpectType(e, TuningType::Int);
  return engine::RemoteConfig::Get().GetInt(e.name, std::stoi(e.defaultValue));
}

float Tuning::Float(TuningKey key) {
  const TuningEntry& e = TuningInfo(key);
  ExpectType(e, TuningType::Float);
  return engine::RemoteConfig::Get().GetFloat(e.name, std::stof(e.defaultValue));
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
  if (!ParseList(text, out)) {
    engine::Debug::LogWarning(engine::Format(
        "Remote value of {0} rejected: \"{1}\" is not a list of decimal integers; using the "
        "default",
        e.name, text));
    ParseList(e.defaultValue, out);
  }
  return out;
}

}  // namespace game
