#include "GameFixture.h"
#include "game/core/LevelLayout.h"
#include "game/core/SaveLoadManager.h"

namespace game::test {
namespace {

using Flags = std::vector<bool>;

struct MapDataTest : GameTest {};

TEST_F(MapDataTest, StartingValues) {
  EXPECT_EQ(MapData::UnlockProgress(0), 1);
  EXPECT_EQ(MapData::ClearProgress(0), 0);
  EXPECT_EQ(MapData::AreasUnlocked(0), (Flags{true, false, false, false, false, false, false}));
  EXPECT_EQ(MapData::AreasCleared(3), Flags(6, false));
  EXPECT_EQ(MapData::AreasUnlocked(3).size(), 6u);
  EXPECT_EQ(MapData::AreaPaidAmounts(2), std::vector<int32_t>(6, 0));
  EXPECT_EQ(MapData::mapId, -1);
}

// The model's area counts and the level files must agree: a level with more areas
// than the model knows would open areas the save can never record.
TEST_F(MapDataTest, TheAreaCountsAreThoseOfTheLevelFiles) {
  for (int m = 0; m < 4; ++m) {
    const LevelLayout* layout = MapLayout(m);
    ASSERT_NE(layout, nullptr) << m;
    EXPECT_EQ(static_cast<int32_t>(layout->areas.size()), MapData::areaCounts[m]) << m;
  }
}

TEST_F(MapDataTest, UnlockProgressIsTheLogOfTheByteForEveryValue) {
  for (int v = 0; v < 256; ++v) {
    MapData::area_unlocked_bitmask = v << 8;
    int expect = 0;
    while ((1 << (expect + 1)) <= v + 1) ++expect;
    ASSERT_EQ(MapData::UnlockProgress(1), expect) << v;
  }
  MapData::area_unlocked_bitmask = 0x1F;
  EXPECT_EQ(MapData::UnlockProgress(0), 5);
  MapData::area_unlocked_bitmask = 0x05;
  EXPECT_EQ(MapData::UnlockProgress(0), 2);
  MapData::area_unlocked_bitmask = static_cast<int32_t>(0xFF000000u);
  EXPECT_EQ(MapData::UnlockProgress(3), 8);  // the sign bit is a flag like any
}

TEST_F(MapDataTest, TheTutorialMapReadsMapZerosBitsAndHasFixedLists) {
  MapData::area_cleared_bitmask = 0x3;
  EXPECT_EQ(MapData::ClearProgress(-1), 2);
  EXPECT_EQ(MapData::AreasUnlocked(-1), (Flags{true, false, false, false, false, false, false}));
  EXPECT_EQ(MapData::AreasCleared(-1), Flags(2, false));
  EXPECT_EQ(MapData::AreaPaidAmounts(-1), std::vector<int32_t>(6, 0));
  MapData::SetPaidAmounts("9 9 9 9 9 9");
  EXPECT_EQ(MapData::PaidAmounts, MapData::kInitialPaidAmounts);
}

// After a refresh the open areas may be cleared in any order: each flag is its own
// area's bit, while the count stays the number of bits set.
TEST_F(MapDataTest, ClearedFlagsAreEachAreasOwnBit) {
  MapData::area_cleared_bitmask = 0b1010 << 16;
  EXPECT_EQ(MapData::AreasCleared(2), (Flags{false, true, false, true, false, false, false}));
  EXPECT_EQ(MapData::ClearProgress(2), 2);
  MapData::area_cleared_bitmask = static_cast<int32_t>(0xFFu << 24);
  EXPECT_EQ(MapData::AreasCleared(3), Flags(6, true));  // only the map's own areas
}

TEST_F(MapDataTest, SetPaidAmountsReplacesOnlyTheCurrentMapsLine) {
  MapData::mapId = 1;
  MapData::SetPaidAmounts("10 0 0 0 0 0");
  EXPECT_EQ(MapData::PaidAmounts, "0 0 0 0 0 0\n10 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0");
  EXPECT_EQ(MapData::AreaPaidAmounts(1), (std::vector<int32_t>{10, 0, 0, 0, 0, 0}));
}

TEST_F(MapDataTest, AMalformedPaidTextReadsAsZerosWithAWarning) {
  MapData::PaidAmounts = "0 0 x 0 0 0";
  EXPECT_EQ(MapData::AreaPaidAmounts(0), (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(MapData::AreaPaidAmounts(2), std::vector<int32_t>(6, 0));
  int warnings = 0;
  for (auto& l : lines_) warnings += l.type == engine::LogType::Warning ? 1 : 0;
  EXPECT_EQ(warnings, 2);
}

TEST_F(MapDataTest, UnlockMapStopsAtThreeButAlwaysRaisesAndSaves) {
  int raised = 0, writes = 0;
  auto a = MapData::OnUnlockMap.Connect([&] { ++raised; });
  auto b = SaveLoadManager::OnSaveWritten.Connect([&](const Save&, bool) { ++writes; });
  MapData::unlockedMapId = 2;
  MapData::UnlockMap();
  MapData::UnlockMap();
  EXPECT_EQ(MapData::unlockedMapId, 3);
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(writes, 2);
}

TEST_F(MapDataTest, BitPackingRoundTrips) {
  EXPECT_EQ(MapData::BoolArrayToInt(MapData::GetBits(1, 0x0000A500)), 0xA5);
  EXPECT_EQ(MapData::GetBits(4, -1).size(), 0u);  // past the mask: no flags
  EXPECT_EQ(MapData::BoolArrayToInt(Flags(33, true)), -1);
}

}  // namespace
}  // namespace game::test
