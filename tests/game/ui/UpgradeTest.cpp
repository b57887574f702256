/*
 * Buys boat upgrades through UpgradeManager and checks what they change: the ranks kept as statics
 * in PlayerShip, the cash balance, the hold size or boat speed, and the analytics and haptics that
 * go with them. A test sets the map, rank and cash, opens a track's panel with PickerUI or
 * SpeedUI, and then presses the cash or the video button. A video purchase stays pending until the
 * test delivers a result through ads_. The parameterised suite at the end runs one climb over both
 * tracks with price lists and tables of unequal length.
 */
#include "UiFixture.h"
#include "engine/sdk/Haptics.h"
#include "engine/sdk/MemoryRemoteConfig.h"
#include "game/boat/PlayerMovement.h"
#include "game/boat/TrashController.h"
#include "game/boat/UpgradeManager.h"
#include "game/flow/LevelManager.h"

namespace game::test {
namespace {

struct UpgradeTest : UiTest {
  UpgradeManager* um() const { return UpgradeManager::Instance(); }
  // Spending the whole balance first makes the result exactly the given amount, whatever the
  // player had before.
  void SetCash(int32_t cash) {
    CurrencyManager* cm = Money();
    cm->Spend(cm->Balance(), CurrencyType::Cash);
    cm->Gain(cash, CurrencyType::Cash);
  }
  // The parameter's presence is tested before at(), which would throw for an event without it.
  int CustomEvents(const std::string& name, const std::string& param, int value) const {
    int n = 0;
    for (auto& e : analytics_->events)
      if (e.name == name && e.params.count(param) && e.params.at(param) == value) ++n;
    return n;
  }
};

TEST_F(UpgradeTest, ACashCapacityUpgradeFromRankFourteenPaysAndReachesTheFullyUpgradedState) {
  MapData::mapId = 2;  // 7 x 2 keeps rank 14 unlocked
  PlayerShip::shipSizeRank = 14;
  // The cash equals the price of the step from rank 14, so this also shows that an exact amount is
  // enough and leaves 0.
  SetCash(8600);
  um()->PickerUI(true);
  EXPECT_EQ(um()->sizePriceText->text, "8600");
  EXPECT_TRUE(um()->sizeButton->interactable());
  EXPECT_TRUE(um()->sizeUpgradeButton->activeSelf());
  um()->sizeButton->onClick.Invoke();
  EXPECT_EQ(PlayerShip::shipSizeRank, 15);
  EXPECT_EQ(Money()->Balance(), 0);
  EXPECT_TRUE(um()->sizeFullyUpgradeButton->activeSelf());
  EXPECT_FALSE(um()->sizeUpgradeButton->activeSelf());
  EXPECT_FALSE(um()->sizeButtonAd->interactable());
  EXPECT_FLOAT_EQ(um()->pickerUpgradeImage->fillAmount(), 1.0f);
  // At rank 15 nothing is offered, even with the last listed price at hand.
  SetCash(20000);
  // The buttons are worked out again for the new balance, so lack of cash can't be why the cash
  // button stays off.
  um()->ConfigCollectorButton();
  EXPECT_EQ(um()->sizePriceText->text, "9900");
  EXPECT_FALSE(um()->sizeButton->interactable());
  // Calling the methods directly passes by the disabled buttons, so the methods themselves must
  // refuse at the top rank. The delivered result covers the video path, which would grant its rank
  // only at that point.
  um()->UpgradeCollectorSize();
  um()->UpgradeCollectorSizeWithAd();
  ads_->Deliver(engine::RewardedResult::Finished);
  EXPECT_EQ(PlayerShip::shipSizeRank, 15);
  EXPECT_EQ(Money()->Balance(), 20000);
}

TEST_F(UpgradeTest, OnMapZeroWithOneOpenAreaTheLockShowsFromRankThree) {
  LevelManager::Instance()->SetCurrentLevel(0, false);
  RunFrames(1);
  ASSERT_EQ(MapData::UnlockProgress(0), 1);
  SetCash(5000);
  // Cash stays at 5000 for every row, so only the rank moves across the limit between 2 and 3. The
  // lock also closes the video button, though a video costs no cash.
  for (auto [rank, locked] : {std::pair{2, false}, std::pair{3, true}, std::pair{4, true}}) {
    PlayerShip::shipSpeedRank = rank;
    um()->SpeedUI(true);
    EXPECT_EQ(um()->lock->activeSelf(), locked) << rank;
    EXPECT_EQ(um()->speedButton->interactable(), !locked) << rank;
    EXPECT_EQ(um()->speedButtonAd->interactable(), !locked) << rank;
  }
  um()->UpgradeShipSpeed();  // locked at rank 4: refused
  EXPECT_EQ(PlayerShip::shipSpeedRank, 4);
  EXPECT_EQ(Money()->Balance(), 5000);
}

TEST_F(UpgradeTest, TheFirstCapacityUpgradeGivesTwelveAndAnnouncesTheNewRank) {
  // The table is indexed by rank, so entry 1 is the hold size after the first upgrade.
  EXPECT_EQ(um()->collectorSizes[1], 12);
  auto* hold = um()->trashController.get();
  ASSERT_NE(hold, nullptr);
  int announced = 0;
  auto c = UpgradeManager::OnUpgradeCollector.Connect([&] { ++announced; });
  um()->PickerUI(true);
  um()->sizeButton->onClick.Invoke();  // 100 of the tutorial's 200
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(PlayerShip::shipSizeRank, 1);
  EXPECT_EQ(PlayerShip::shipRank, 1);
  EXPECT_EQ(hold->trashCanSize, 12);
  EXPECT_EQ(Money()->Balance(), 100);
  EXPECT_EQ(CustomEvents("Ship_Picker_Rank", "Picker_Rank", 1), 1);
  // The fixture cleared the counts before loading the scene, so this single pulse belongs to the
  // upgrade.
  EXPECT_EQ(engine::Haptics::PlayCount(engine::HapticType::ImpactHeavy), 1u);
}

TEST_F(UpgradeTest, AVideoSpeedUpgradeNeedsNoCashAndAFailedVideoChangesNothing) {
  auto* boat = um()->playerMovement.get();
  ASSERT_NE(boat, nullptr);
  EXPECT_FLOAT_EQ(boat->PlayerSpeed, 500.0f);
  SetCash(0);
  um()->SpeedUI(true);
  EXPECT_FALSE(um()->speedButton->interactable());
  EXPECT_TRUE(um()->speedButtonAd->interactable());
  // With no cash the click must leave the rank alone, even though Invoke is called on a button
  // that is not interactable.
  um()->speedButton->onClick.Invoke();
  EXPECT_EQ(PlayerShip::shipSpeedRank, 0);
  um()->speedButtonAd->onClick.Invoke();
  ads_->Deliver(engine::RewardedResult::Failed);
  EXPECT_EQ(PlayerShip::shipSpeedRank, 0);
  // A failed video leaves the offer open, so a second click can ask for another one.
  um()->speedButtonAd->onClick.Invoke();
  ads_->Deliver(engine::RewardedResult::Finished);
  EXPECT_EQ(PlayerShip::shipSpeedRank, 1);
  EXPECT_FLOAT_EQ(boat->PlayerSpeed, 525.0f);
  EXPECT_EQ(Money()->Balance(), 0);
  // An upgrade through a video is reported under its own event name with the RW_ prefix, carrying
  // the rank just reached.
  EXPECT_EQ(CustomEvents("RW_Ship_Speed_Rank", "Speed_Rank", 1), 1);
  EXPECT_EQ(um()->speedPriceText->text, "200");
}

TEST_F(UpgradeTest, TheUpgradePulseHonoursTheVibrationSetting) {
  gm_->VibrationMode = 0;
  um()->SpeedUI(true);
  um()->speedButton->onClick.Invoke();
  // The rank shows that the purchase went through, so the zero below comes from the setting and
  // not from a refused upgrade.
  EXPECT_EQ(PlayerShip::shipSpeedRank, 1);
  EXPECT_EQ(engine::Haptics::TotalPlayCount(), 0u);
}

TEST_F(UpgradeTest, ANewlyBuiltBoatTakesTheSpeedOfItsRankAndTheCheatPaysTenThousand) {
  // The rank is set before the map is loaded, so the boat must take its speed from it without an
  // upgrade being bought: 500 + 3 x 25 = 575.
  PlayerShip::shipSpeedRank = 3;
  LevelManager::Instance()->SetCurrentLevel(0, false);
  RunFrames(1);
  ASSERT_NE(um()->playerMovement.get(), nullptr);
  EXPECT_FLOAT_EQ(um()->playerMovement->PlayerSpeed, 575.0f);
  const int32_t before = Money()->Balance();
  um()->CheatButton();
  EXPECT_EQ(Money()->Balance(), before + 10000);
}

// A track whose price list and table differ in length: the climb stops at the end of
// the shorter one, where the panel shows the track fully upgraded and neither button
// buys a rank past it.
struct TopRank {
  const char* name;
  bool capacity;               // else the speed track
  const char* remotePrices;    // the track's remote price list; empty: the default 16
  std::vector<int32_t> table;  // the track's table; empty: the scene's 16
  int32_t top;                 // the rank the climb stops at
  int32_t paid;                // the cash the climb costs
  int32_t reached;             // the table's value at the top: hold size or boat speed
};

// GoogleTest uses this to print a case by its name instead of its raw bytes.
void PrintTo(const TopRank& c, std::ostream* os) {
  *os << c.name;
}

class TopRankTest : public UpgradeTest, public ::testing::WithParamInterface<TopRank> {
 protected:
  void SetUp() override {
    // The remote values arrive as the scene loads, before the managers' Init at the first
    // frame, as the app installs them before any game code runs.
    const TopRank& c = GetParam();
    // The handler is connected before the base SetUp because that is where the scene loads. It is
    // disconnected afterwards so that later scene loads don't install this case's prices.
    Connection remote =
        engine::SceneManager::sceneLoaded().Connect([&c](engine::Scene*, engine::LoadSceneMode) {
          if (*c.remotePrices == '\0') return;
          auto config = std::make_unique<engine::MemoryRemoteConfig>();
          config->SetString(c.capacity ? "_CapacityCosts" : "_SpeedCosts", c.remotePrices);
          engine::RemoteConfig::Set(std::move(config));
        });
    UpgradeTest::SetUp();
    remote.Disconnect();
    // The table is swapped after boot, when the manager exists; an empty one keeps what the scene
    // supplied.
    if (!c.table.empty()) (c.capacity ? um()->collectorSizes : um()->shipSpeeds) = c.table;
  }
  int32_t& Rank() const {
    return GetParam().capacity ? PlayerShip::shipSizeRank : PlayerShip::shipSpeedRank;
  }
  void Open() const {
    if (GetParam().capacity)
      um()->PickerUI(true);
    else
      um()->SpeedUI(true);
  }
  engine::Button* Cash() const {
    return GetParam().capacity ? um()->sizeButton.get() : um()->speedButton.get();
  }
  engine::Button* Video() const {
    return GetParam().capacity ? um()->sizeButtonAd.get() : um()->speedButtonAd.get();
  }
  GameObject* Full() const {
    return GetParam().capacity ? um()->sizeFullyUpgradeButton.get()
                               : um()->speedFullyUpgradeButton.get();
  }
  GameObject* Offer() const {
    return GetParam().capacity ? um()->sizeUpgradeButton.get() : um()->speedUpgradeButton.get();
  }
  // The cast drops any fraction of the speed; the speeds expected here are whole numbers.
  int32_t Reached() const {
    return GetParam().capacity ? um()->trashController->trashCanSize
                               : static_cast<int32_t>(um()->playerMovement->PlayerSpeed);
  }
};

TEST_P(TopRankTest, TheClimbStopsAtTheShorterOfThePricesAndTheTable) {
  const TopRank& c = GetParam();
  ASSERT_NE(um()->trashController.get(), nullptr);
  ASSERT_NE(um()->playerMovement.get(), nullptr);
  MapData::mapId = 3;  // 7 x 3 leaves every rank unlocked
  constexpr int32_t kCash = 100000;
  SetCash(kCash);
  Open();
  // The panel isn't reopened between purchases, so each one must itself refresh the offer and the
  // button for the next rank.
  for (int32_t r = 0; r < c.top; ++r) {
    ASSERT_TRUE(Offer()->activeSelf()) << r;
    ASSERT_TRUE(Cash()->interactable()) << r;
    Cash()->onClick.Invoke();
    ASSERT_EQ(Rank(), r + 1);
  }
  EXPECT_EQ(Money()->Balance(), kCash - c.paid);
  EXPECT_EQ(Reached(), c.reached);
  // Checked before any further purchase: one would read past the shorter list.
  ASSERT_TRUE(Full()->activeSelf());
  EXPECT_FALSE(Offer()->activeSelf());
  EXPECT_FALSE(Cash()->interactable());
  EXPECT_FALSE(Video()->interactable());
  // Both buttons are pressed although they are off, a finished video is delivered and the panel is
  // reopened. None of this may move the rank or the balance.
  Cash()->onClick.Invoke();
  Video()->onClick.Invoke();
  ads_->Deliver(engine::RewardedResult::Finished);
  Open();
  EXPECT_EQ(Rank(), c.top);
  EXPECT_EQ(Money()->Balance(), kCash - c.paid);
  EXPECT_TRUE(Full()->activeSelf());
}

constexpr const char* kEighteenTens = "10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10";

// Entry r of a price list is the cost of leaving rank r, and the top rank is the shorter length
// minus 1. Three prices of 100, 200 and 300 against 16 sizes stop at rank 2 after 100 + 200 = 300;
// the last price is never paid. Eighteen prices of 10 against 16 speeds stop at rank 15 for 150,
// at a speed of 500 + 15 x 25 = 875.
INSTANTIATE_TEST_SUITE_P(
    Tracks, TopRankTest,
    ::testing::Values(TopRank{"ShortRemoteCapacityList", true, "100,200,300", {}, 2, 300, 16},
                      TopRank{"ShortRemoteSpeedList", false, "40,80,120,160", {}, 3, 240, 575},
                      TopRank{"LongRemoteSpeedList", false, kEighteenTens, {}, 15, 150, 875},
                      TopRank{"ShortCapacityTable", true, "", {10, 12, 16, 18}, 3, 700, 18},
                      TopRank{"ShortSpeedTable", false, "", {500, 530, 560}, 2, 300, 560}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test
