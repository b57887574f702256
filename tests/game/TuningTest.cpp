/*
 * Checks how tuning values are looked up: a remote value wins if it parses and lies inside its
 * key's limits, otherwise the default is used and a warning is logged. The plain tests read only
 * the static key table and the list parser. The fixture tests install an in-memory remote config,
 * read through Tuning or through the tables UpgradeManager::Init computes, then search the
 * captured log lines for the key's name. Remote values have to be in place before the read or the
 * Init that should see them.
 */
#include "GameFixture.h"
#include "game/boat/UpgradeManager.h"
#include "game/core/TuningKeys.h"

namespace game::test {
namespace {

// A key's enum value is its position in the table, so a new key needs its entry at the matching
// place and the count below raised.
TEST(TuningKeys, TheTableIsIndexedByItsKeysAndEveryNameStartsWithAnUnderscore) {
  const auto& all = AllTuningKeys();
  ASSERT_EQ(all.size(), 18u);
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(static_cast<std::size_t>(all[i].key), i) << all[i].name;
    EXPECT_EQ(all[i].name[0], '_');
  }
  // Remote values are set under this same string, so its spelling must stay the same on both
  // sides.
  EXPECT_STREQ(TuningInfo(TuningKey::MinumumTrashCount).name, "_MinumumTrashCount");
}

// The parser is strict: a sign is allowed, but a blank, an empty item, a trailing comma or
// trailing letters fail the whole text. 99999999999 does not fit in an int32_t (largest value
// 2147483647) and fails too instead of wrapping.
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
    // What a failed parse leaves in the output vector is not part of the contract, so it is
    // compared on success only.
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
  // The steps alternate between 2 and 4, so the last of the 16 entries is 10 + 8 x 2 + 7 x 4 = 54.
  EXPECT_EQ(um->collectorSizes,
            (std::vector<int32_t>{10, 12, 16, 18, 22, 24, 28, 30, 34, 36, 40, 42, 46, 48, 52, 54}));
  EXPECT_EQ(um->shipSpeeds[0], 500);
  // 15 steps of 25 above the start: 500 + 15 x 25 = 875.
  EXPECT_EQ(um->shipSpeeds[15], 875);
}

// Rejection works per key: the bad speed list is replaced by its default while the good capacity
// values beside it are still used.
TEST_F(TuningTest, RemoteValuesWinAndAMalformedListFallsBackWithAWarning) {
  auto remote = std::make_unique<engine::MemoryRemoteConfig>();
  remote->SetString("_CapacityCosts", "1,2,3,4,5,6,7,8,9,10");
  remote->SetString("_SpeedCosts", "10,x,30");
  remote->SetInt("_CapacityStart", 20);
  engine::RemoteConfig::Set(std::move(remote));
  auto* um = UpgradeManager::Instance();
  um->Init();
  // A valid list may be shorter than the default of 16 entries; it is taken as it is and not
  // padded.
  EXPECT_EQ(um->collectorSizePrices.size(), 10u);
  EXPECT_EQ(um->shipSpeedPrices.size(), 16u);  // the default list
  // The remote start of 20 plus the default first step of 2.
  EXPECT_EQ(um->collectorSizes[1], 22);
  bool warned = false;
  for (auto& l : lines_)
    warned = warned || (l.type == engine::LogType::Warning &&
                        l.message.find("_SpeedCosts") != std::string::npos);
  EXPECT_TRUE(warned);
}

// The table's own values are sound: each default inside its key's range (a list's
// length too), and a minimum's default not above the defaults of the keys it bounds.
TEST(TuningKeys, EveryDefaultIsInsideItsOwnRange) {
  for (const TuningEntry& e : AllTuningKeys()) {
    SCOPED_TRACE(e.name);
    EXPECT_LE(e.min, e.max);
    switch (e.type) {
      case TuningType::Int:
      case TuningType::Float: {
        // Defaults are stored as text, so integer and float keys can share this check through a
        // double.
        const double v = std::stod(e.defaultValue);
        EXPECT_GE(v, e.min);
        EXPECT_LE(v, e.max);
        // notAbove holds the keys whose values this one may not exceed. For the minimum trash
        // count that compares its default of 15 with, among others, the default maximum of 400.
        for (TuningKey other : e.notAbove) EXPECT_LE(v, std::stod(TuningInfo(other).defaultValue));
        break;
      }
      case TuningType::List: {
        std::vector<int32_t> values;
        // An ASSERT, because the length and entry checks mean nothing after a failed parse. It
        // ends the test, so later keys go unchecked until this one is repaired.
        ASSERT_TRUE(Tuning::ParseList(e.defaultValue, values));
        EXPECT_LE(values.size(), e.maxLength);
        for (int32_t v : values) {
          EXPECT_GE(v, e.min);
          EXPECT_LE(v, e.max);
        }
        break;
      }
      case TuningType::Bool:
        break;
    }
  }
}

// A list of `n` copies of `piece`.
std::string ListOf(int n, const char* piece) {
  // Starting with one piece avoids a trailing comma, which the parser would reject: ListOf(3,
  // "10") gives "10,10,10". An n below 1 still gives one piece.
  std::string text = piece;
  for (int i = 1; i < n; ++i) (text += ',') += piece;
  return text;
}

// Installs an empty remote config for each test and keeps a borrowed pointer to it, so that a test
// can clear and refill it between cases. RemoteConfig owns the object, so the pointer is good only
// while that config stays installed.
struct TuningRangeTest : GameTest {
  engine::MemoryRemoteConfig* remote = nullptr;
  void SetUp() override {
    GameTest::SetUp();
    auto config = std::make_unique<engine::MemoryRemoteConfig>();
    // Taken before the move below, which leaves config null.
    remote = config.get();
    engine::RemoteConfig::Set(std::move(config));
  }
  // Whether a warning names `key`; forgets the lines seen so far.
  bool Warned(const char* key) {
    bool found = false;
    for (auto& l : lines_)
      found =
          found || (l.type == engine::LogType::Warning && l.message.find(key) != std::string::npos);
    lines_.clear();
    return found;
  }
};

TEST_F(TuningRangeTest, AValueOutsideItsKeysRangeIsRejectedWithAWarningAndTheDefaultUsed) {
  struct Case {
    TuningKey key;
    // A double holds every 32-bit integer exactly, so the cases at the int limits survive the cast
    // back unchanged.
    double number;  // set as an int or a float by the key's type
  } cases[] = {
      {TuningKey::CapacityStart, -10},
      {TuningKey::CapacityStart, 0},
      {TuningKey::CapacityStart, 2147483600},
      {TuningKey::CapacityIncrement, -3},
      {TuningKey::CapacityIncrement, 2147483600},
      {TuningKey::SpeedStart, -500},
      {TuningKey::SpeedIncrement, -25},
      {TuningKey::SpeedIncrement, 2147483600},
      {TuningKey::CashValue, 0},
      {TuningKey::CashValue, -2},
      {TuningKey::CashValue, 2147483647},
      {TuningKey::TrashCount, 10000000},
      {TuningKey::TrashCount, -1},
      {TuningKey::MaximumTrashCount, 0},
      {TuningKey::MinumumTrashCount, -1},
      {TuningKey::KillRate, -2147483648.0},
      {TuningKey::IgnoredInterstitial, -1},
      {TuningKey::TrashInterstitial, 0},
      {TuningKey::BigTrashPercent, 1.5},
      {TuningKey::BigTrashPercent, -0.1},
      {TuningKey::NeededPercent, 2},
      {TuningKey::NeededPercent, 0},
      {TuningKey::BoosterSpawnRate, -1},
  };
  for (const Case& c : cases) {
    const TuningEntry& e = TuningInfo(c.key);
    SCOPED_TRACE(::testing::Message() << e.name << " = " << c.number);
    // Both are emptied per case; otherwise the warning from an earlier case of the same key could
    // satisfy this one.
    remote->Clear();
    lines_.clear();
    // Every key that is not an Int is handled as a Float here, so a list or bool key must not be
    // added to the cases.
    if (e.type == TuningType::Int) {
      remote->SetInt(e.name, static_cast<long long>(c.number));
      EXPECT_EQ(Tuning::Int(c.key), std::stoi(e.defaultValue));
    } else {
      remote->SetFloat(e.name, c.number);
      EXPECT_FLOAT_EQ(Tuning::Float(c.key), std::stof(e.defaultValue));
    }
    EXPECT_TRUE(Warned(e.name));
  }
}

// One bad entry discards the whole list, not just that entry. Two cases sit one past the limit: 65
// entries where 64 are accepted, and 100000001 where 100000000 is.
TEST_F(TuningRangeTest, AListWithAnEntryOutsideItsRangeOrTooManyEntriesFallsBackToTheDefault) {
  struct Case {
    TuningKey key;
    std::string text;
  } cases[] = {
      {TuningKey::CapacityCosts, "0,100,200"},   {TuningKey::CapacityCosts, "-100,-100,-100"},
      {TuningKey::SpeedCosts, "100,100000001"},  {TuningKey::AreaCosts, "200,-1,500"},
      {TuningKey::SpeedCosts, ListOf(65, "10")}, {TuningKey::AreaCosts, ListOf(1000000, "1")},
  };
  for (const Case& c : cases) {
    const TuningEntry& e = TuningInfo(c.key);
    // Cut to 40 characters because the longest text has a million entries, 1999999 characters.
    SCOPED_TRACE(::testing::Message() << e.name << " = " << c.text.substr(0, 40));
    remote->Clear();
    lines_.clear();
    remote->SetString(e.name, c.text);
    std::vector<int32_t> expect;
    ASSERT_TRUE(Tuning::ParseList(e.defaultValue, expect));
    EXPECT_EQ(Tuning::List(c.key), expect);
    EXPECT_TRUE(Warned(e.name));
  }
}

// The counterpart of the rejection tests: zeros, full percentages, the longest list and the
// largest cost must be accepted, so tightening a limit in the table shows up here.
TEST_F(TuningRangeTest, ValuesADesignerMayWantAreTakenWithoutAWarning) {
  remote->SetInt("_CapacityStart", 1000);
  remote->SetInt("_CapacityIncrement", 200);
  remote->SetInt("_SpeedStart", 5000);
  remote->SetInt("_SpeedIncrement", 0);
  remote->SetInt("_CashValue", 1000000);
  remote->SetInt("_TrashCount", 0);
  // Goes with the trash count of 0 above: the default minimum of 15 would be above that count.
  remote->SetInt("_MinumumTrashCount", 0);
  remote->SetInt("_KillRate", 0);
  remote->SetInt("_IgnoredInterstitial", 0);
  remote->SetFloat("_BigTrashPercent", 1.0);
  remote->SetFloat("_NeededPercent", 1.0);
  remote->SetString("_AreaCosts", "1,100000000");
  remote->SetString("_SpeedCosts", ListOf(64, "10"));
  EXPECT_EQ(Tuning::Int(TuningKey::CapacityStart), 1000);
  EXPECT_EQ(Tuning::Int(TuningKey::CapacityIncrement), 200);
  EXPECT_EQ(Tuning::Int(TuningKey::SpeedStart), 5000);
  EXPECT_EQ(Tuning::Int(TuningKey::SpeedIncrement), 0);
  EXPECT_EQ(Tuning::Int(TuningKey::CashValue), 1000000);
  EXPECT_EQ(Tuning::Int(TuningKey::TrashCount), 0);
  EXPECT_EQ(Tuning::Int(TuningKey::MinumumTrashCount), 0);
  EXPECT_EQ(Tuning::Int(TuningKey::KillRate), 0);
  EXPECT_EQ(Tuning::Int(TuningKey::IgnoredInterstitial), 0);
  EXPECT_FLOAT_EQ(Tuning::Float(TuningKey::BigTrashPercent), 1.0f);
  EXPECT_FLOAT_EQ(Tuning::Float(TuningKey::NeededPercent), 1.0f);
  EXPECT_EQ(Tuning::List(TuningKey::AreaCosts), (std::vector<int32_t>{1, 100000000}));
  EXPECT_EQ(Tuning::List(TuningKey::SpeedCosts).size(), 64u);
  // Key names start with an underscore, so this matches a warning about any of them.
  EXPECT_FALSE(Warned("_"));
}

// The minimum is a floor for the pieces an area starts with and for the maximum count.
TEST_F(TuningRangeTest, AMinimumAboveTheCountsItBoundsIsRejected) {
  struct Case {
    // -1 leaves the maximum or the count unset, so its default applies; 0 would be set as a real
    // value.
    int minimum, maximum, count;
    int expect;
    const char* named;  // the bound the warning names; null: no warning
  } cases[] = {
      {401, -1, -1, 15, "_MaximumTrashCount"},  // above the default maximum, 400
      {300, 200, -1, 15, "_MaximumTrashCount"},
      {300, -1, 100, 15, "_TrashCount"},
      {100, 100, 100, 100, nullptr},
      {14, 10, 10, 15, "_MaximumTrashCount"},  // the default itself is taken as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.minimum << " " << c.maximum << " " << c.count);
    remote->Clear();
    lines_.clear();
    remote->SetInt("_MinumumTrashCount", c.minimum);
    if (c.maximum >= 0) remote->SetInt("_MaximumTrashCount", c.maximum);
    if (c.count >= 0) remote->SetInt("_TrashCount", c.count);
    // A minimum equal to its bounds is accepted (100, 100, 100). With 14 against bounds of 10 the
    // result is 15, although 15 is above 10 as well, because the fallback is not checked against
    // the bounds again.
    EXPECT_EQ(Tuning::Int(TuningKey::MinumumTrashCount), c.expect);
    // This search has to run before Warned, which empties the log. Both names must be in the same
    // message.
    bool named = false;
    for (auto& l : lines_)
      named = named || (c.named && l.message.find("_MinumumTrashCount") != std::string::npos &&
                        l.message.find(c.named) != std::string::npos);
    EXPECT_EQ(named, c.named != nullptr);
    EXPECT_EQ(Warned("_"), c.named != nullptr);
  }
}

// Remote values near 2^31 once overflowed while the tables were computed; they are
// rejected and the tables are the default ones.
TEST_F(TuningRangeTest, StartAndStepValuesNearTheIntLimitLeaveTheDefaultTables) {
  // Already the first sum, 2147483600 + 2147483600 = 4294967200, is beyond the int32_t maximum of
  // 2147483647.
  remote->SetInt("_CapacityStart", 2147483600);
  remote->SetInt("_CapacityIncrement", 2147483600);
  remote->SetInt("_SpeedStart", 2147483600);
  remote->SetInt("_SpeedIncrement", 2147483600);
  auto* um = UpgradeManager::Instance();
  um->Init();
  EXPECT_EQ(um->collectorSizes,
            (std::vector<int32_t>{10, 12, 16, 18, 22, 24, 28, 30, 34, 36, 40, 42, 46, 48, 52, 54}));
  EXPECT_EQ(um->shipSpeeds[0], 500);
  EXPECT_EQ(um->shipSpeeds[15], 875);
  EXPECT_TRUE(Warned("_SpeedIncrement"));
}

}  // namespace
}  // namespace game::test
