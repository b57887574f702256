// Values the game cannot hold, from a save record or from code: each is taken to a
// sound one (with a warning naming it) or handled without undefined behaviour, which
// the sanitizer build of these tests would stop at.

#include <functional>
#include <limits>

#include "GameFixture.h"
#include "content/Scenes.h"
#include "content/Templates.h"
#include "engine/core/Find.h"
#include "engine/pool/Pool.h"
#include "game/boat/UpgradeManager.h"
#include "game/core/CurrencyManager.h"
#include "game/core/SaveLoadManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/map/AreaController.h"
#include "game/map/Collectible.h"

namespace game::test {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// A record of the running version that every check leaves alone.
Save SoundRecord() {
  // The values have to agree with each other, not just lie in range: shipRank 3 is the sum of
  // speed rank 1 and size rank 2, and mapId does not lie beyond unlockedMapId.
  Save s;
  s.Version = engine::Application::version();
  s.LevelId = 4;
  s.Balance = 1234;
  s.BalanceCoin = 56;
  s.AudioMode = 0;
  s.VibrationMode = 1;
  s.TutorialMode = 0;
  s.shipRank = 3;
  s.shipSpeedRank = 1;
  s.shipSizeRank = 2;
  // One line for each map and six amounts in each line, already in the form that loading produces.
  s.PaidAmounts = "10 0 0 0 0 0\n0 0 0 0 0 0\n0 120 0 0 0 0\n0 0 0 0 0 0";
  s.cleared = 0x00030001;
  // Each byte holds the areas of one map, and bit 0 is its first area. That bit is set in all four
  // bytes, since a map without it would be corrected with a warning.
  s.unlocked = 0x01070103;
  s.unlockedMapId = 2;
  s.mapId = 2;
  return s;
}

struct HostileValuesTest : GameTest {
  // Writes the record, then has the game load it. The log is emptied in between, so Warnings()
  // afterwards tells only of the loading.
  void Load(const Save& s) {
    ASSERT_TRUE(SaveLoadManager::WriteRecord(s));
    lines_.clear();
    GameManager::Instance()->LoadPlayerStats();
  }
  // The warnings logged, one text.
  std::string Warnings() const {
    std::string all;
    for (auto& l : lines_)
      if (l.type == engine::LogType::Warning) all += l.message + "\n";
    return all;
  }
  // Builds the game scene into the main menu, which builds the level of the map.
  void Boot() {
    content::RegisterScenes();
    engine::SceneManager::LoadScene(content::kGameScene);
    RunFrames(1);
  }
};

TEST_F(HostileValuesTest, ASoundRecordLoadsAsItStandsWithoutAWarning) {
  const Save s = SoundRecord();
  Load(s);
  EXPECT_EQ(Warnings(), "");
  // The text is compared as a whole, so a sound record must not even be reformatted on its way in.
  EXPECT_EQ(MapData::PaidAmounts, *s.PaidAmounts);
  EXPECT_EQ(MapData::area_cleared_bitmask, s.cleared);
  EXPECT_EQ(MapData::area_unlocked_bitmask, s.unlocked);
  EXPECT_EQ(MapData::mapId, 2);
  EXPECT_EQ(gameData.Stats.LevelId, 4);
}

TEST_F(HostileValuesTest, EachMemberTheGameCannotHoldIsTakenToTheNearestSoundValue) {
  // Each case spoils a sound record in one place. The masks are cut byte by byte: -1 becomes
  // 0x3F7F7F7F, as the top byte keeps six bits and the others seven. The unlocked mask 0x800080FF
  // first loses its foreign bits, which leaves 0x0000007F, and then gains bit 0 in the bytes
  // without it, which gives 0x0101017F.
  struct Case {
    const char* name;
    const char* member;  // the record member the warning must name
    std::function<void(Save&)> set;
    std::function<void()> expect;
  } cases[] = {
      {"a map with no level becomes the highest map reached", "mapId",
       [](Save& s) { s.mapId = 99; }, [] { EXPECT_EQ(MapData::mapId, 2); }},
      {"a map below the tutorial", "mapId", [](Save& s) { s.mapId = kMin; },
       [] { EXPECT_EQ(MapData::mapId, 2); }},
      {"a map with no level and no map reached: the tutorial", "mapId",
       [](Save& s) {
         // Map 4 has no level, and the usual replacement, the highest map reached, is 7 and has
         // none either.
         s.mapId = 4;
         s.unlockedMapId = 7;
       },
       [] {
         // The map falls back to the tutorial, -1, although the reached map itself is brought down
         // to 3.
         EXPECT_EQ(MapData::mapId, -1);
         EXPECT_EQ(MapData::unlockedMapId, 3);
       }},
      {"an open map beyond the last", "unlockedMapId", [](Save& s) { s.unlockedMapId = kMax; },
       [] {
         // Only the reached map is corrected here; map 2 has a level and stays.
         EXPECT_EQ(MapData::unlockedMapId, 3);
         EXPECT_EQ(MapData::mapId, 2);
       }},
      {"an open map below the first", "unlockedMapId", [](Save& s) { s.unlockedMapId = -5; },
       [] { EXPECT_EQ(MapData::unlockedMapId, 0); }},
      {"a negative level counter", "LevelId", [](Save& s) { s.LevelId = -100; },
       [] { EXPECT_EQ(gameData.Stats.LevelId, 0); }},
      {"the lowest level counter", "LevelId", [](Save& s) { s.LevelId = kMin; },
       [] { EXPECT_EQ(gameData.Stats.LevelId, 0); }},
      {"paid amounts that are no numbers", "PaidAmounts",
       [](Save& s) { s.PaidAmounts = "x y\nzz"; },
       [] { EXPECT_EQ(MapData::PaidAmounts, GameData::kInitialPaidAmounts); }},
      {"negative, short, long and missing lines", "PaidAmounts",
       [](Save& s) { s.PaidAmounts = "-5 7 99999999999 1\n1 2 3 4 5 6 7 8\n\n3 3 3 3 3 3\nextra"; },
       [] {
         // In the first line -5 and the number too large for 32 bits become 0, and the two missing
         // amounts are filled with 0. The second line is cut to six amounts, the blank third
         // becomes zeros, and the fifth is dropped.
         EXPECT_EQ(MapData::PaidAmounts, "0 7 0 1 0 0\n1 2 3 4 5 6\n0 0 0 0 0 0\n3 3 3 3 3 3");
         EXPECT_EQ(MapData::AreaPaidAmounts(0), (std::vector<int32_t>{0, 7, 0, 1, 0, 0}));
       }},
      {"a long run of digits", "PaidAmounts",
       [](Save& s) { s.PaidAmounts = std::string(30000, '1'); },
       [] { EXPECT_EQ(MapData::PaidAmounts, GameData::kInitialPaidAmounts); }},
      {"areas no map has are cleared", "cleared", [](Save& s) { s.cleared = -1; },
       [] { EXPECT_EQ(MapData::area_cleared_bitmask, 0x3F7F7F7F); }},
      {"areas no map has are open", "unlocked", [](Save& s) { s.unlocked = kMin | 0x80FF; },
       [] { EXPECT_EQ(MapData::area_unlocked_bitmask, 0x0101017F); }},
      {"a map without its first area open", "unlocked", [](Save& s) { s.unlocked = 0; },
       [] { EXPECT_EQ(MapData::area_unlocked_bitmask, 0x01010101); }},
      {"an audio mode above on", "AudioMode", [](Save& s) { s.AudioMode = 5; },
       [] { EXPECT_EQ(gameData.Stats.AudioMode, 1); }},
      {"a vibration mode below off", "VibrationMode", [](Save& s) { s.VibrationMode = -3; },
       [] { EXPECT_EQ(gameData.Stats.VibrationMode, 0); }},
      {"a tutorial mode above on", "TutorialMode", [](Save& s) { s.TutorialMode = kMax; },
       [] { EXPECT_EQ(gameData.Stats.TutorialMode, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case loaded, so a value left over from it cannot satisfy this one.
    GameData::Reset();
    Save s = SoundRecord();
    c.set(s);
    Load(s);
    c.expect();
    // The space after the name stops it from matching as the mere beginning of a longer word.
    EXPECT_NE(Warnings().find(std::string(c.member) + " "), std::string::npos) << Warnings();
  }
}

TEST_F(HostileValuesTest, NegativeBalancesAreBalancesTheFormatHoldsAndLoadAsTheyAre) {
  Save s = SoundRecord();
  s.Balance = kMin;
  s.BalanceCoin = -5;
  Load(s);
  EXPECT_EQ(Warnings(), "");
  EXPECT_EQ(gameData.Stats.Balance, kMin);
  EXPECT_EQ(gameData.Stats.BalanceCoin, -5);
}

// Every announced amount, and the running sum a listener keeps until the next balance
// line, as the trace does: neither may leave 32 bits, and the sum of the amounts is the
// change of the balance.
struct LedgerTest : GameTest {
  CurrencyManager* cm = nullptr;
  // Kept in 64 bits, because a change from the lowest to the highest balance is 4294967295.
  int64_t announced = 0;
  int64_t running = 0;
  // Stays false once the sum has left the range, even if a later amount brings it back; each case
  // sets it to true again.
  bool runningFits = true;
  Connection t, b;
  void SetUp() override {
    GameTest::SetUp();
    cm = CurrencyManager::Instance();
    t = CurrencyManager::Transaction.Connect([this](int32_t amount, CurrencyType type) {
      if (type != CurrencyType::Cash) return;
      announced += amount;
      running += amount;
      runningFits = runningFits && running >= kMin && running <= kMax;
    });
    // A balance event starts the sum anew. A change too large for 32 bits can therefore pass only
    // as several amounts with a balance event between them.
    b = cm->BalanceChanged.Connect([this](int32_t, CurrencyType) { running = 0; });
  }
};

TEST_F(LedgerTest, GainsAndSpendsStopAtThe32BitLimitsAndAnnounceTheChangeMade) {
  // Spending a negative amount raises the balance: -1 less kMin is 2147483647, exactly kMax, while
  // the change of 2147483648 is one more than a single amount can hold. From kMin, spending kMin
  // gives 0. Where the true result lies outside the range, as with kMax - 1 plus 5, the balance
  // stops at the limit.
  struct Case {
    int32_t start;
    bool gain;  // else a spend
    int32_t amount;
    int32_t expect;
  } cases[] = {
      {kMax - 1, true, 5, kMax}, {kMax, true, kMax, kMax}, {kMin + 1, false, 5, kMin},
      {kMin, false, kMax, kMin}, {kMin, false, kMin, 0},   {-1, false, kMin, kMax},
      {kMax, false, kMin, kMax}, {kMin, true, kMin, kMin}, {100, false, 30, 70},
      {-20, true, 5, -15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << (c.gain ? " + " : " - ") << c.amount);
    // Set directly, so the starting value is not itself announced as a transaction.
    cm->balance = c.start;
    announced = 0;
    runningFits = true;
    if (c.gain)
      cm->Gain(c.amount, CurrencyType::Cash);
    else
      cm->Spend(c.amount, CurrencyType::Cash);
    EXPECT_EQ(cm->Balance(), c.expect);
    // The announced sum is the change really made, not the amount asked for: kMax - 1 plus 5
    // announces 1. The subtraction is done in 64 bits because it could overflow in 32.
    EXPECT_EQ(announced, int64_t{c.expect} - c.start);
    EXPECT_TRUE(runningFits);
  }
}

TEST_F(LedgerTest, TheTutorialMoneyAndALoadedBalanceReplaceABalanceAtEitherLimit) {
  // The tutorial money follows each load, so large changes can come one after the other. Going
  // from kMin + 150 to 0 announces 2147483498; the 200 after it would take the running sum to
  // 2147483698, past kMax, without a balance event in between. The pair of sevens checks that an
  // unchanged balance announces a sum of 0.
  struct Case {
    int32_t before;
    int32_t loaded;
  } cases[] = {{kMin, kMax}, {kMax, kMin}, {kMin + 150, 0}, {0, kMin}, {7, 7}};
  cm->Init();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.before << " to " << c.loaded);
    cm->balance = c.before;
    announced = 0;
    runningFits = true;
    PlayerStats s;
    s.Balance = c.loaded;
    GameData::StatsLoaded.Invoke(s);
    EXPECT_EQ(cm->Balance(), c.loaded);
    EXPECT_EQ(announced, int64_t{c.loaded} - c.before);
    EXPECT_TRUE(runningFits);

    announced = 0;
    cm->SetTutorialMoney();
    EXPECT_EQ(cm->Balance(), CurrencyManager::kTutorialCash);
    EXPECT_EQ(announced, int64_t{CurrencyManager::kTutorialCash} - c.loaded);
    EXPECT_TRUE(runningFits);
  }
}

TEST_F(HostileValuesTest, RanksBeyondTheirTablesAreClampedBeforeTheBoatReadsThem) {
  // The size and speed ranks are held to 0 to 15 first, and the ship rank must then be their sum.
  // Size 16, speed 3 and ship 31 give 15, 3 and 18. In the row 2, 1, 4 the ship rank is within its
  // range but still becomes 3, and it alone is named in a warning.
  struct Case {
    int32_t size, speed, ship;
    int32_t expectSize, expectSpeed, expectShip;
    std::vector<const char*> members;
  } cases[] = {
      {kMax, kMax, kMax, 15, 15, 30, {"shipSizeRank", "shipSpeedRank", "shipRank"}},
      {-5, kMin, -1, 0, 0, 0, {"shipSizeRank", "shipSpeedRank", "shipRank"}},
      {16, 3, 31, 15, 3, 18, {"shipSizeRank", "shipRank"}},
      {2, 1, 4, 2, 1, 3, {"shipRank"}},
      {15, 15, 30, 15, 15, 30, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.size << " " << c.speed << " " << c.ship);
    // Each case boots the whole scene, so the objects of the case before have to go first.
    engine::World::Get().Reset(true);
    GameData::Reset();
    Save s = SoundRecord();
    s.mapId = 0;
    s.shipSizeRank = c.size;
    s.shipSpeedRank = c.speed;
    s.shipRank = c.ship;
    ASSERT_TRUE(SaveLoadManager::WriteRecord(s));
    lines_.clear();
    Boot();
    EXPECT_EQ(PlayerShip::shipSizeRank, c.expectSize);
    EXPECT_EQ(PlayerShip::shipSpeedRank, c.expectSpeed);
    EXPECT_EQ(PlayerShip::shipRank, c.expectShip);
    for (const char* m : c.members)
      EXPECT_NE(Warnings().find(std::string(m) + " "), std::string::npos) << m << Warnings();
    // A record with the highest ranks is sound. Only warnings about ranks are ruled out here, not
    // warnings in general.
    if (c.members.empty()) {
      EXPECT_EQ(Warnings().find("Rank"), std::string::npos) << Warnings();
    }
    // The panels and the purchases read the prices and the tables at the ranks.
    UpgradeManager* um = UpgradeManager::Instance();
    // No expectation follows these calls; the check is that they and the two frames run through
    // with the ranks at their limits.
    um->PickerUI(true);
    um->SpeedUI(true);
    um->UpgradeCollectorSize();
    um->UpgradeShipSpeed();
    RunFrames(2);
  }
}

TEST_F(HostileValuesTest, ASoldPieceWaitsWithoutOverflowWhateverTheRankHolds) {
  for (int32_t rank : {kMax, kMin, -1, 0, 15}) {
    SCOPED_TRACE(rank);
    // Written straight into the game data, past the clamping that loading does, so the piece meets
    // the raw value.
    gameData.ranks.shipSizeRank = rank;
    auto* piece = engine::Pool::Spawn(content::SmallTrash(), Vector3::zero, Quaternion::identity)
                      ->GetComponent<Collectible>();
    ASSERT_NE(piece, nullptr);
    piece->Trash();
    // Trash() only begins the sale; the frame lets the piece's wait run with this rank.
    RunFrames(1);
  }
}

TEST_F(HostileValuesTest, PaidAmountsAboveTheirPricesBecomeThePricesOnceTheLevelKnowsThem) {
  Save s = SoundRecord();
  s.mapId = 0;
  s.PaidAmounts = "201 350 2147483647 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0";
  ASSERT_TRUE(SaveLoadManager::WriteRecord(s));
  // The scene is booted rather than only loading the stats, because the prices come with the
  // level.
  Boot();
  auto* areas = engine::FindObjectOfType<AreaController>(true);
  ASSERT_NE(areas, nullptr);
  // 201 comes down to 200 and 2147483647 to 500. 350 is not above its price, so it stays and, as
  // checked below, causes no warning.
  EXPECT_EQ(areas->paidAmounts(), (std::vector<int32_t>{200, 350, 500, 0, 0, 0}));
  // The corrected amounts must also reach MapData, or the two would disagree about what has been
  // paid.
  EXPECT_EQ(MapData::AreaPaidAmounts(0), areas->paidAmounts());
  EXPECT_NE(Warnings().find("PaidAmounts of map 0 holds 201"), std::string::npos) << Warnings();
  EXPECT_NE(Warnings().find("PaidAmounts of map 0 holds 2147483647"), std::string::npos)
      << Warnings();
  EXPECT_EQ(Warnings().find("holds 350"), std::string::npos) << Warnings();
}

TEST_F(HostileValuesTest, AMapWithNoLevelKeepsTheCurrentLevelAndMap) {
  Save s = SoundRecord();
  s.mapId = 1;
  ASSERT_TRUE(SaveLoadManager::WriteRecord(s));
  Boot();
  LevelManager* lm = LevelManager::Instance();
  BaseLevel* before = lm->CurrentLevel.get();
  ASSERT_NE(before, nullptr);
  // 4 and -2 lie just outside the maps that have a level, -1 to 3.
  for (int bad : {99, 4, -2, kMin}) {
    lm->SetCurrentLevel(bad, true);
    EXPECT_EQ(MapData::mapId, 1);
    // The same object, not an equal one: a refused map must not rebuild the level that is running.
    EXPECT_EQ(lm->CurrentLevel.get(), before);
    EXPECT_TRUE(Logged("LevelManager: there is no level template for map " + std::to_string(bad)));
  }
  // Saving after the refusals shows that none of the bad map numbers finds its way into the
  // record.
  SaveLoadManager::Save();
  std::optional<Save> back;
  ASSERT_TRUE(SaveLoadManager::Load(back));
  EXPECT_EQ(back->mapId, 1);
}

}  // namespace
}  // namespace game::test
