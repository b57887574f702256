#include "GameFixture.h"
#include "game/boat/UpgradeManager.h"
#include "game/core/TuningKeys.h"

namespace game::test {
namespace {

TEST(TuningKeys, TheTableIsIndexedByItsKeysAndEveryNameStartsWithAnUnderscore) {
  const auto& all = AllTuningKeys();
  ASSERT_EQ(all.size(), 18u);
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(static_cast<std::size_t>(all[i].key), i) << all[i].name;
    EXPECT_EQ(all[i].name[0], '_');
  }
  EXPECT_STREQ(TuningInfo(TuningKey::MinumumTrashCount).name, "_MinumumTrashCount");
}

TEST(TuningKeys, ListParsingTable) {
  struct Case {
    const char* text;
    bool ok;
    std::vector<int32_t> values;
  } cases[] = {{"200,350,500", true, {200, 350, 500}},
               {"7", true, {7}},
               {"-3,4", true, {-3, 4}},
               {"1, 2", false, {}},
               {"1,,2", false, {}},
               {"", false, {}},
               {"1,2,", false, {}},
               {"12abc", false, {}},
               {"99999999999", false, {}}};
  for (const Case& c : cases) {
    std::vector<int32_t> out;
    EXPECT_EQ(Tuning::ParseList(c.text, out), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(out, c.values) << c.text;
    }
  }
}

struct TuningTest : GameTest {};

TEST_F(TuningTest, WithNoRemoteValuesTheDefaultsApply) {
  EXPECT_EQ(Tuning::Int(TuningKey::SpeedStart), 500);
  EXPECT_EQ(Tuning::List(TuningKey::AreaCosts).size(), 6u);
  EXPECT_EQ(Tuning::List(TuningKey::CapacityCosts).size(), 16u);
  EXPECT_FLOAT_EQ(Tuning::Float(TuningKey::NeededPercent), 0.25f);
  EXPECT_TRUE(Tuning::Bool(TuningKey::Minigame));
  auto* um = UpgradeManager::Instance();
  um->Init();
  EXPECT_EQ(um->collectorSizes,
            (std::vector<int32_t>{10, 12, 16, 18, 22, 24, 28, 30, 34, 36, 40, 42, 46, 48, 52, 54}));
  EXPECT_EQ(um->shipSpeeds[0], 500);
  EXPECT_EQ(um->shipSpeeds[15], 875);
}

TEST_F(TuningTest, RemoteValuesWinAndAMalformedListFallsBackWithAWarning) {
  auto remote = std::make_unique<engine::MemoryRemoteConfig>();
  remote->SetString("_CapacityCosts", "1,2,3,4,5,6,7,8,9,10");
  remote->SetString("_SpeedCosts", "10,x,30");
  remote->SetInt("_CapacityStart", 20);
  engine::RemoteConfig::Set(std::move(remote));
  auto* um = UpgradeManager::Instance();
  um->Init();
  EXPECT_EQ(um->collectorSizePrices.size(), 10u);
  EXPECT_EQ(um->shipSpeedPrices.size(), 16u);  // the default list
  EXPECT_EQ(um->collectorSizes[1], 22);
  bool warned = false;
  for (auto& l : lines_)
    warned = warned || (l.type == engine::LogType::Warning &&
                        l.message.find("_SpeedCosts") != std::string::npos);
  EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace game::test
