#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/Engine.h"
#include "game/core/GameConfig.h"

namespace game {

struct Save;

// Every value the game keeps for the whole run, across scenes and level instances:
// the map progress, the boat's ranks, the map refresh dates, the daily-quest date,
// the tuning values the pick-ups and the clearing copy into statics, the loaded
// player record, the settings and the level counter.
//
// The classes that own these values by name (MapData, PlayerShip, MapManager,
// GameManager, ...) reach them through static or member references into `gameData`,
// so their code reads as it always did; nothing else keeps a copy.
//
// The member initialisers are the values of a new game. Reset() brings all of them
// back; LoadRecord() and ToRecord() map them from and to the save record, one row per
// record member (GameData.cpp).
struct GameData {
  static constexpr const char* kInitialPaidAmounts =
      "0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0";

  // Where the player stands on the maps (MapData).
  struct MapProgress {
    int32_t area_cleared_bitmask = 0;
    int32_t area_unlocked_bitmask = 0x01010101;  // the first area of every map
    std::string PaidAmounts = kInitialPaidAmounts;
    int32_t mapId = -1;  // -1: the tutorial map
    int32_t unlockedMapId = 0;
  };
  // The boat's upgrade ranks (PlayerShip); they outlive every boat.
  struct ShipRanks {
    int32_t shipRank = 0;
    int32_t shipSpeedRank = 0;
    int32_t shipSizeRank = 0;
  };

  MapProgress map;
  ShipRanks ranks;
  // When each map's refresh lock ends (MapManager); the minimum: never locked.
  DateTime map_00_refresh = DateTime::MinValue;
  DateTime map_01_refresh = DateTime::MinValue;
  DateTime map_02_refresh = DateTime::MinValue;
  DateTime map_03_refresh = DateTime::MinValue;
  // When the current set of daily quests expires (DailyQuestPanel).
  DateTime DailyQuestTime = DateTime::MinValue;

  int32_t cashValue = 6;       // cash per bundle (Cash) until a bundle has started
  int32_t coinValue = 1;       // coins per coin pick-up (Coin)
  float neededPercent = 0.1f;  // share of the trash cap that clears an area (Progress)

  PlayerStats Stats;      // the player record as loaded at start-up (GameManager)
  int32_t AudioMode = 1;  // the live settings (GameManager), 1 on, 0 off
  int32_t VibrationMode = 1;
  int32_t LevelIndex = 0;  // completed levels (LevelManager), saved as LevelId

  // Raised with the player record once start-up has loaded it (GameManager.StatsLoaded).
  static inline Event<const PlayerStats&> StatsLoaded;

  // Back to a new game: every value above, and the map-unlock listeners.
  static void Reset();
  // Takes a record into the values: a record of the running version as it stands,
  // one of another version through the migration rules; both make a new player record.
  // A member the game cannot hold (a map with no level, a negative LevelId, paid
  // amounts that are not numbers, areas no map has, a flag other than 0 or 1) is taken
  // to the nearest value it can, with a warning naming the member; the ranks are
  // bounded by their tables once those are known (UpgradeManager::ClampRanks).
  static void LoadRecord(const Save& record);
  // The record a write stores now: these values, the running version and the live
  // balances.
  static Save ToRecord();
  // The record members the mapping covers, in its order (it must be the record's).
  static std::vector<std::string> RecordMembers();
};

// The one instance, for the whole process.
inline GameData gameData;

}  // namespace game
