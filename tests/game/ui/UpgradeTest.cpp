#include "UiFixture.h"
#include "engine/sdk/Haptics.h"
#include "game/boat/PlayerMovement.h"
#include "game/boat/TrashController.h"
#include "game/boat/UpgradeManager.h"
#include "game/flow/LevelManager.h"

namespace game::test {
namespace {

struct UpgradeTest : UiTest {
  UpgradeManager* um() const { return UpgradeManager::Instance(); }
  void SetCash(int32_t cash) {
    CurrencyManager* cm = Money();
    cm->Spend(cm->Balance(), CurrencyType::Cash);
    cm->Gain(cash, CurrencyType::Cash);
  }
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
  um()->ConfigCollectorButton();
  EXPECT_EQ(um()->sizePriceText->text, "9900");
  EXPECT_FALSE(um()->sizeButton->interactable());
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
  um()->speedButton->onClick.Invoke();
  EXPECT_EQ(PlayerShip::shipSpeedRank, 0);
  um()->speedButtonAd->onClick.Invoke();
  ads_->Deliver(engine::RewardedResult::Failed);
  EXPECT_EQ(PlayerShip::shipSpeedRank, 0);
  um()->speedButtonAd->onClick.Invoke();
  ads_->Deliver(engine::RewardedResult::Finished);
  EXPECT_EQ(PlayerShip::shipSpeedRank, 1);
  EXPECT_FLOAT_EQ(boat->PlayerSpeed, 525.0f);
  EXPECT_EQ(Money()->Balance(), 0);
  EXPECT_EQ(CustomEvents("RW_Ship_Speed_Rank", "Speed_Rank", 1), 1);
  EXPECT_EQ(um()->speedPriceText->text, "200");
}

TEST_F(UpgradeTest, TheUpgradePulseHonoursTheVibrationSetting) {
  gm_->VibrationMode = 0;
  um()->SpeedUI(true);
  um()->speedButton->onClick.Invoke();
  EXPECT_EQ(PlayerShip::shipSpeedRank, 1);
  EXPECT_EQ(engine::Haptics::TotalPlayCount(), 0u);
}

TEST_F(UpgradeTest, ANewlyBuiltBoatTakesTheSpeedOfItsRankAndTheCheatPaysTenThousand) {
  PlayerShip::shipSpeedRank = 3;
  LevelManager::Instance()->SetCurrentLevel(0, false);
  RunFrames(1);
  ASSERT_NE(um()->playerMovement.get(), nullptr);
  EXPECT_FLOAT_EQ(um()->playerMovement->PlayerSpeed, 575.0f);
  const int32_t before = Money()->Balance();
  um()->CheatButton();
  EXPECT_EQ(Money()->Balance(), before + 10000);
}

}  // namespace
}  // namespace game::test
