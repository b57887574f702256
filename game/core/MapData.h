#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/Engine.h"
#include "game/core/GameData.h"

namespace game {

// Where the player stands on the maps: which map is played, which maps are open,
// which areas are unlocked and cleared (one byte per map in two masks: bit 8*m + k
// is area k of map m), and what has been paid towards each area price. The values live
// in the process-wide game data; the save file stores and restores them.
struct MapData {
  static constexpr int32_t areaCounts[5] = {7, 7, 7, 6, 7};
  // The maps with a level: 0 to kLastMap (and -1, the tutorial).
  static constexpr int32_t kLastMap = 3;
  // Paid amounts per map in PaidAmounts: one per area after the first.
  static constexpr int32_t kPaidAreas = 6;
  static inline int32_t& area_cleared_bitmask = gameData.map.area_cleared_bitmask;
  static inline int32_t& area_unlocked_bitmask = gameData.map.area_unlocked_bitmask;
  static constexpr const char* kInitialPaidAmounts = GameData::kInitialPaidAmounts;
  static inline std::string& PaidAmounts = gameData.map.PaidAmounts;
  static inline int32_t& mapId = gameData.map.mapId;  // -1: the tutorial map
  static inline int32_t& unlockedMapId = gameData.map.unlockedMapId;
  static inline Event<> OnUnlockMap;

  // The number of set cleared bits of map m (map -1 reads map 0's byte).
  static int32_t ClearProgress(int32_t m);
  // floor(log2(v + 1)) of map m's unlocked byte v: the number of areas open in order.
  static int32_t UnlockProgress(int32_t m);
  static std::vector<bool> AreasUnlocked(int32_t m);
  // One flag per area of map m: its own cleared bit (map -1: two false flags).
  static std::vector<bool> AreasCleared(int32_t m);
  static std::vector<int32_t> AreaPaidAmounts(int32_t m);

  // Opens the next map (never beyond map 3), raises OnUnlockMap, writes the save.
  static void UnlockMap();
  // Replaces the current map's line of PaidAmounts (nothing on the tutorial map).
  static void SetPaidAmounts(const std::string& s);

  static std::vector<bool> GetBits(int32_t m, int32_t mask);
  static int32_t BoolArrayToInt(const std::vector<bool>& bits);

  // Back to the map progress of a new game, and no map-unlock listeners.
  static void ResetToInitial();
};

}  // namespace game
