/*
 * Turns the daily-quest JSON into quest definitions. Load reads the resource and passes the parsed
 * tree to FromJson, which walks the "quests" list, has ParseType and ParseZones turn names into
 * enum values, and keeps the entries that show no fault. Faults gather as text in a list that Load
 * logs afterwards, so a bad entry costs itself and not the rest of the pool.
 */
#include "game/quests/QuestSO.h"

#include <array>
#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Resources.h"
#include "game/util/JsonEntry.h"

namespace game {

namespace {

// A name's position is the numeric value of its enum member: TypeName indexes with the value and
// ParseType casts the index back. A new type needs its name at the matching place and a larger
// kTypeCount.
constexpr std::array<const char*, QuestSO::kTypeCount> kTypeNames{
    "Drone",      "Sell",  "AreaClear", "MiniGame", "UpgradePicker", "UpgradeShip", "SpotAnimal",
    "FillTrucks", "Crush", "Shred",     "SellType", "EarnMoney",     "EarnCoin",    "Travel"};

struct ZoneName {
  const char* name;
  QuestSO::MapZones zones;
};
constexpr std::array<ZoneName, 6> kZoneNames{{{"None", QuestSO::MapZones::None},
                                              {"Mexico", QuestSO::MapZones::Mexico},
                                              {"Antarctica", QuestSO::MapZones::Antarctica},
                                              {"Amsterdam", QuestSO::MapZones::Amsterdam},
                                              {"NewYork", QuestSO::MapZones::NewYork},
                                              {"All", QuestSO::MapZones::All}}};

}  // namespace

const char* QuestSO::TypeName(QuestType t) {
  const auto i = static_cast<std::size_t>(t);
  // A negative value becomes a huge index in the cast, so it also ends up as "?".
  return i < kTypeNames.size() ? kTypeNames[i] : "?";
}

std::optional<QuestSO::QuestType> QuestSO::ParseType(std::string_view name) {
  for (std::size_t i = 0; i < kTypeNames.size(); ++i)
    if (name == kTypeNames[i]) return static_cast<QuestType>(i);
  return std::nullopt;
}

// Enum names as the engine's enum parser reads them: a name, a comma-separated list of
// names, or a number; surrounding spaces are ignored, case counts.
std::optional<QuestSO::MapZones> QuestSO::ParseZones(std::string_view text) {
  auto trim = [](std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
  };
  text = trim(text);
  if (text.empty()) return std::nullopt;
  // A leading digit or minus makes the whole text one int32 number: "5" gives Mexico and Amsterdam
  // (1 + 4), while "5x", "1,2" or an overflowing value gives nothing. The number is not compared
  // with the known flags.
  if ((text.front() >= '0' && text.front() <= '9') || text.front() == '-') {
    int32_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return static_cast<MapZones>(v);
  }
  // The names' flags are OR-ed: "Mexico, NewYork" gives 1 | 8 = 9. One unmatched part rejects the
  // whole text, and that includes the empty part after a trailing comma or a number inside a list.
  int32_t flags = 0;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view part = trim(text.substr(0, comma));
    bool found = false;
    for (const ZoneName& z : kZoneNames)
      if (part == z.name) {
        flags |= static_cast<int32_t>(z.zones);
        found = true;
      }
    if (!found) return std::nullopt;
    // Has to come before the cut below: npos + 1 wraps to 0, which would keep the same text and
    // loop for ever.
    if (comma == std::string_view::npos) break;
    text = text.substr(comma + 1);
  }
  return static_cast<MapZones>(flags);
}

QuestPool QuestPool::FromJson(const nlohmann::json& j, const std::string& source,
                              std::vector<std::string>* problems) {
  QuestPool pool;
  // Without a list the messages are dropped, but faulty entries are still left out.
  auto report = [&](const std::string& what) {
    if (problems) problems->push_back(source + ": " + what);
  };
  if (!j.is_object() || !j.contains("quests") || !j["quests"].is_array()) {
    report("expected an object with a list 'quests'");
    return pool;
  }
  const nlohmann::json& list = j["quests"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& e = list[i];
    const std::string at = Format("quests[{0}]", i);
    if (!e.is_object()) {
      report(at + ": expected an object");
      continue;
    }
    auto q = std::make_shared<QuestSO>();
    JsonEntry entry(e, at, report);
    entry.Text("description", q->Description, true);
    entry.Int("reward", q->Reward, 0, true);
    entry.Int("count", q->Count, 1, true);
    entry.Text("helper", q->Helper, false);
    std::string name;
    entry.Text("type", name, true);
    // The type name is looked up only while the entry has no fault, so an earlier fault can hide
    // an unknown type from the report.
    if (entry.ok()) {
      if (auto t = QuestSO::ParseType(name))
        q->questType = *t;
      else
        entry.Fail("type", "is not a quest type");
    }
    // Preset to a name the checks below accept; "All" does the same for the zones.
    std::string currency = "Cash";
    entry.Text("currency", currency, false);
    if (currency == "Cash")
      q->currencyType = CurrencyType::Cash;
    else if (currency == "Coin")
      q->currencyType = CurrencyType::Coin;
    else
      entry.Fail("currency", "must be \"Cash\" or \"Coin\"");
    std::string zones = "All";
    entry.Text("zones", zones, false);
    if (auto z = QuestSO::ParseZones(zones))
      q->CityLimitations = *z;
    else
      entry.Fail("zones", "is not a zone list");
    if (entry.ok()) pool.quests.push_back(std::move(q));
  }
  return pool;
}

QuestPool QuestPool::Load(const std::string& name) {
  nlohmann::json j;
  if (!engine::Resources::LoadJson(name, j)) {
    engine::Debug::LogError(Format("Quests: the resource '{0}' could not be read", name));
    return {};
  }
  std::vector<std::string> problems;
  QuestPool pool = FromJson(j, name, &problems);
  for (const std::string& p : problems) engine::Debug::LogError("Quests: " + p);
  return pool;
}

}  // namespace game
