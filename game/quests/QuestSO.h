#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/CurrencyManager.h"

namespace game {

// One daily-quest definition: what to do, how much of it, and the reward. The pool of
// definitions is a data asset (assets/resources/Daily Quests.json).
struct QuestSO {
  enum class QuestType : int32_t {
    Drone = 0,
    Sell = 1,
    AreaClear = 2,
    MiniGame = 3,
    UpgradePicker = 4,
    UpgradeShip = 5,
    SpotAnimal = 6,
    FillTrucks = 7,
    Crush = 8,
    Shred = 9,
    SellType = 10,
    EarnMoney = 11,
    EarnCoin = 12,
    Travel = 13,
  };
  static constexpr int kTypeCount = 14;

  // The zone a map belongs to, as flags, so a definition can allow several.
  enum class MapZones : int32_t {
    None = 0,
    Mexico = 1,
    Antarctica = 2,
    Amsterdam = 4,
    NewYork = 8,
    All = 15,
  };

  std::string Description;
  int32_t Reward = 0;
  CurrencyType currencyType = CurrencyType::Cash;
  int32_t Count = 1;   // progress that completes the quest: a count, cash, or units sailed
  std::string Helper;  // selling types: the one trash model that counts; empty: any
  QuestType questType = QuestType::Drone;
  MapZones CityLimitations = MapZones::All;  // selling types: where sales count

  static const char* TypeName(QuestType t);
  static std::optional<QuestType> ParseType(std::string_view name);
  // A zone's name ("Mexico", ..., "None", "All") or a number; nothing for anything else.
  static std::optional<MapZones> ParseZones(std::string_view name);
};

// The pool of definitions, in the file's order. Entries that do not parse are
// reported with their index and key and left out; `error` says what was wrong with
// the file as a whole (missing, not an object, no list).
struct QuestPool {
  static constexpr const char* kResourceName = "Daily Quests";

  std::vector<std::shared_ptr<QuestSO>> quests;

  static QuestPool FromJson(const nlohmann::json& j, const std::string& source,
                            std::vector<std::string>* problems = nullptr);
  // Loads the resource, logging each problem as an error.
  static QuestPool Load(const std::string& name = kResourceName);
};

}  // namespace game
