#include "game/map/MapData.h"

namespace game {

namespace {
// Map -1 reads the flags of map 0; a map past the mask reads fewer (none).
int32_t CountBits(int32_t m, int32_t mask) {
  int skip = m < 0 ? 0 : 8 * m;
  int count = 0;
  for (int i = skip; i < skip + 8 && i < 32; ++i)
    if ((static_cast<uint32_t>(mask) >> i) & 1u) ++count;
  return count;
}
}  // namespace

int32_t MapData::UnlockProgress(int32_t m) {
  return CountBits(m, area_unlocked_bitmask);
}
int32_t MapData::ClearProgress(int32_t m) {
  return CountBits(m, area_cleared_bitmask);
}

void MapData::ResetToInitial() {
  area_cleared_bitmask = 0;
  area_unlocked_bitmask = 0x01010101;
  PaidAmounts = kInitialPaidAmounts;
  mapId = -1;
  unlockedMapId = 0;
  OnUnlockMap.Clear();
}

}  // namespace game
