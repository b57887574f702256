#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/Engine.h"

namespace game {

// Where the player stands on the maps: which map is played, which maps are open,
// which areas are unlocked and cleared (one byte per map in two masks: bit 8*m + k
// is area k of map m), and what has been paid towards each area price. Process-wide;
// the save file stores and restores it.
struct MapData {
  static inline int32_t areaCounts[5] = {7, 7, 7, 6, 7};
  static inline int32_t area_cleared_bitmask = 0;
  static inline int32_t area_unlocked_bitmask = 0x01010101;
  static constexpr const char* kInitialPaidAmounts =
      "0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0";
  static inline std::string PaidAmounts = kInitialPaidAmounts;
  static inline int32_t mapId = -1;  // -1: the tutorial map
  static inline int32_t unlockedMapId = 0;
  static inline Event<> OnUnlockMap;

  // The number of set cleared bits of map m (map -1 reads map 0's byte).
  static int32_t ClearProgress(int32_t m);
  // floor(log2(v + 1)) of map m's unlocked byte v: the number of areas open in order.
  static int32_t UnlockProgress(int32_t m);
  static std::vector<bool> AreasUnlocked(int32_t m);
  static std::vector<bool> AreasCleared(int32_t m);
  static std::vector<int32_t> AreaPaidAmounts(int32_t m);

  // Opens the next map (never beyond map 3), raises OnUnlockMap, writes the save.
  static void UnlockMap();
  // Replaces the current map's line of PaidAmounts (nothing on the tutorial map).
  static void SetPaidAmounts(const std::string& s);

  static std::vector<bool> GetBits(int32_t m, int32_t mask);
  static int32_t BoolArrayToInt(const std::vector<bool>& bits);

  // Back to the values of class initialisation (tests, a fresh run).
  static void ResetToInitial();
};

}  // namespace game
