#pragma once

#include <cstdint>
#include <string>

#include "game/Engine.h"

namespace game {

// Where the player stands on the maps: process-wide, saved in the save file.
struct MapData {
  static inline int32_t areaCounts[5] = {7, 7, 7, 6, 7};
  static inline int32_t area_cleared_bitmask = 0;
  static inline int32_t area_unlocked_bitmask = 0x01010101;
  static constexpr const char* kInitialPaidAmounts =
      "0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0";
  static inline std::string PaidAmounts = kInitialPaidAmounts;
  static inline int32_t mapId = -1;
  static inline int32_t unlockedMapId = 0;
  static inline Event<> OnUnlockMap;

  // The number of unlocked areas of map m (its eight bits of the unlocked mask).
  static int32_t UnlockProgress(int32_t m);
  static int32_t ClearProgress(int32_t m);

  // Back to the values of class initialisation (tests, a fresh run).
  static void ResetToInitial();
};

}  // namespace game
