/*
 * Plays the wheel of fortune inside the built game scene and checks the draw weights, the resting
 * angle, the payouts, the video that comes before a spin, the button locks and the spot that opens
 * the panel. A spin starts either from a direct call or from a finished video; the test then runs
 * frames until the turn ends or calls Land to complete it at once. Prizes are judged by how the
 * balances change, so these are read just before the spin.
 */
#include <array>
#include <cmath>

#include "PrizeFixture.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/boosters/BoosterManager.h"
#include "game/boosters/Boosters.h"
#include "game/boosters/Timer.h"
#include "game/prizes/WheelOfFortune.h"
#include "game/services/AdManager.h"

namespace game::test {
namespace {

struct WheelTest : PrizeTest {
  // The lookup passes true to take in inactive objects: the wheel sits on the panel itself, and
  // several tests spin it while that panel is closed.
  WheelOfFortune* Wheel() const { return engine::FindObjectOfType<WheelOfFortune>(true); }
  WheelOfFortuneZone* Spot() const { return engine::FindObjectOfType<WheelOfFortuneZone>(true); }
  GameObject* Panel() const { return Hud()->WheelOfFortunePanel.get(); }
  // Ends the turning at once, with its completion (the prize).
  void Land() const { engine::Tweens::KillTweensOf(Wheel()->Wheel.get(), true); }
  float RestingAngle() const {
    // fmod keeps the sign of its input, so a negative rest needs a full turn added: -90 becomes
    // 270, while 1125 is already reduced to 45.
    float a = std::fmod(Wheel()->wheelAngle(), 360.0f);
    return a < 0 ? a + 360.0f : a;
  }
};

TEST_F(WheelTest, ThePanelIsTheScreensAndTheDrawListHoldsEachSectorByItsWeight) {
  ASSERT_NE(Wheel(), nullptr);
  EXPECT_EQ(Panel(), Wheel()->gameObject());
  const std::vector<float>& angles = Wheel()->angles;
  // The list holds a sector's start angle once per unit of its weight, so an even pick from the
  // list is a weighted pick of a sector. 164 is the sum of the weights, and sector 3 appears as
  // 135.
  ASSERT_EQ(angles.size(), 164u);
  for (int i = 0; i < WheelOfFortune::kSectors; ++i)
    EXPECT_EQ(std::count(angles.begin(), angles.end(), 45.0f * static_cast<float>(i)),
              WheelOfFortune::kChance[static_cast<std::size_t>(i)])
        << i;
  EXPECT_TRUE(std::is_sorted(angles.begin(), angles.end()));
}

// Thousands of seeded spins, each landed at once: the sectors come up in proportion to
// their weights, the wheel always rests well inside the drawn sector, and each spin pays
// that sector's prize, once.
TEST_F(WheelTest, SeededSpinsPayTheDrawnSectorInProportionToItsWeight) {
  // The fixed seed makes the run repeatable. 8200 spins are 50 times the total weight of 164, so a
  // sector expects 50 draws for each unit of its weight.
  Random::InitState(20261224);
  constexpr int kSpins = 8200;
  std::array<int, WheelOfFortune::kSectors> drawn{};
  WheelOfFortune* w = Wheel();
  int paid = 0;
  engine::Connection c = WheelOfFortune::OnPrizePaid.Connect([&](int) { ++paid; });
  for (int n = 0; n < kSpins; ++n) {
    // Read again for every spin, so that a coin prize must leave the cash untouched, a cash prize
    // the coins, and a prize of any other kind both.
    const int32_t cash = Money()->Balance(), coins = Money()->BalanceCoin();
    w->Spin();
    ASSERT_TRUE(w->spinning());
    Land();
    ASSERT_FALSE(w->spinning());
    const int i = w->lastDrawn();
    ASSERT_EQ(w->lastSector(), i);
    const float a = RestingAngle();
    // The bounds keep the rest away from the dividing lines: sector 3 covers 135 to 180, and the
    // wheel must stop between 137 and 179.
    ASSERT_GE(a, 45.0f * static_cast<float>(i) + 2.0f) << n;
    ASSERT_LE(a, 45.0f * static_cast<float>(i) + 44.0f) << n;
    const WheelOfFortune::SectorPrize& p = WheelOfFortune::kPrizes[static_cast<std::size_t>(i)];
    ASSERT_EQ(Money()->Balance() - cash, p.kind == WheelOfFortune::PrizeKind::Cash ? p.amount : 0);
    ASSERT_EQ(Money()->BalanceCoin() - coins,
              p.kind == WheelOfFortune::PrizeKind::Coins ? p.amount : 0);
    ++drawn[static_cast<std::size_t>(i)];
  }
  c.Disconnect();
  EXPECT_EQ(paid, kSpins);
  EXPECT_EQ(w->spins(), kSpins);
  EXPECT_EQ(Events(WheelOfFortune::kSpinEvent), kSpins);
  for (int i = 0; i < WheelOfFortune::kSectors; ++i) {
    const double expect = WheelOfFortune::kChance[static_cast<std::size_t>(i)] / 164.0;
    // The tolerance of 0.015 is 123 draws out of 8200 either way, which leaves room for chance.
    EXPECT_NEAR(drawn[static_cast<std::size_t>(i)] / static_cast<double>(kSpins), expect, 0.015)
        << "sector " << i;
  }
}

TEST_F(WheelTest, AFinishedVideoSpinsWithBothButtonsLockedAndThePointerTicking) {
  WheelOfFortune* w = Wheel();
  Panel()->SetActive(true);
  const int32_t cash = Money()->Balance(), coins = Money()->BalanceCoin();
  w->SpinButton->onClick.Invoke();
  EXPECT_FALSE(w->spinning());  // the video plays first
  ads_->Deliver(engine::RewardedResult::Finished);
  ASSERT_TRUE(w->spinning());
  EXPECT_FALSE(w->SpinButton->interactable());
  EXPECT_FALSE(w->ExitButton->interactable());
  // A press during the spin asks for no video.
  const int shown = ads_->requests().showRewarded;
  w->SpinButton->onClick.Invoke();
  EXPECT_EQ(ads_->requests().showRewarded, shown);
  // The highest tilt starts below the arrow's range so that the first frame replaces it; the
  // lowest starts at the upright position. The loop's cap of six seconds ends the test if the spin
  // hangs.
  float lowest = 0.0f, highest = -100.0f;
  int frames = 0;
  for (; w->spinning() && frames < 6 * 60; ++frames) {
    RunFrames(1);
    const float arrow = w->Arrow->localEulerAngles().z;
    // The Euler angle is read as a positive turn, so a tilt of -20 arrives as 340 and has to be
    // folded back before it is compared.
    const float signed_ = arrow > 180.0f ? arrow - 360.0f : arrow;
    lowest = std::min(lowest, signed_);
    highest = std::max(highest, signed_);
    EXPECT_NEAR(signed_, WheelOfFortune::ArrowAngle(w->wheelAngle()), 1e-3f) << frames;
  }
  // A turn takes four to five seconds at 60 frames a second, with one frame of slack at each end.
  EXPECT_GE(frames, 4 * 60 - 1);
  EXPECT_LE(frames, 5 * 60 + 1);
  EXPECT_GE(lowest, -25.01f);
  EXPECT_LT(lowest, -15.0f);  // it flicked as sectors went by
  EXPECT_LE(highest, 0.01f);
  EXPECT_TRUE(w->SpinButton->interactable());
  EXPECT_TRUE(w->ExitButton->interactable());
  EXPECT_GT(w->wheelAngle(), 1080.0f);  // the extra turns were made
  const auto& p = WheelOfFortune::kPrizes[static_cast<std::size_t>(w->lastSector())];
  EXPECT_EQ(Money()->Balance() - cash, p.kind == WheelOfFortune::PrizeKind::Cash ? p.amount : 0);
  EXPECT_EQ(Money()->BalanceCoin() - coins,
            p.kind == WheelOfFortune::PrizeKind::Coins ? p.amount : 0);
  EXPECT_EQ(Events("RW_Wheel_of_Fortune"), 1);
}

TEST_F(WheelTest, ASkippedFailedOrMissingVideoSpinsNothing) {
  struct Case {
    const char* name;
    bool available;
    engine::RewardedResult result;
  };
  for (const Case& c : {Case{"skipped", true, engine::RewardedResult::Skipped},
                        Case{"failed", true, engine::RewardedResult::Failed},
                        Case{"none available", false, engine::RewardedResult::Failed}}) {
    SCOPED_TRACE(c.name);
    ads_->rewardedAvailable = c.available;
    Wheel()->OnClick();
    // Without an available video there is no request to answer, so the third case ends at the
    // click and its result goes unused.
    if (c.available) ads_->Deliver(c.result);
    // Six seconds outlast the longest turn, so a spin started by mistake would have moved the
    // wheel and raised the counter by now.
    RunSeconds(6.0f);
    EXPECT_FALSE(Wheel()->spinning());
    EXPECT_EQ(Wheel()->spins(), 0);
    EXPECT_FLOAT_EQ(Wheel()->wheelAngle(), 0.0f);
    EXPECT_EQ(Events("RW_Wheel_of_Fortune"), 0);
  }
}

TEST_F(WheelTest, ABoosterPrizeForARunningBoosterRestartsItsTimerOnActivation) {
  BoosterManager* m = BoosterManager::Instance();
  BoosterBase* speed = m->Booster(0);
  speed->ActivateBooster(true);
  ASSERT_TRUE(speed->activated);
  RunSeconds(10.0f);
  const float left = speed->boosterTimer->tempTime;
  EXPECT_LT(left, speed->boosterTimer->givenTime - 9.0f);
  // Sector 5 only: the speed booster.
  Wheel()->angles = {225.0f};
  const int32_t coins = Money()->BalanceCoin();
  Wheel()->Spin();
  Land();
  EXPECT_EQ(Wheel()->lastSector(), 5);
  // Landing only offers the booster. The timer already running goes back to its full time when the
  // offer is activated below.
  EXPECT_TRUE(speed->offered());
  EXPECT_FLOAT_EQ(speed->timer, BoosterManager::kWheelOfferTime);
  EXPECT_EQ(engine::Prefs().GetInt("SpeedBooster"), 0);  // free again
  RunSeconds(1.1f);                                      // the pick-up's trigger comes on
  speed->ActivateBooster(false);
  EXPECT_TRUE(speed->activated);
  EXPECT_FLOAT_EQ(speed->boosterTimer->tempTime, speed->boosterTimer->givenTime);
  EXPECT_EQ(Money()->BalanceCoin(), coins);  // the wheel paid for it
  EXPECT_EQ(engine::Prefs().GetInt("SpeedBooster"), 1);
}

TEST_F(WheelTest, ThePanelOpensOnlyAfterHalfASecondOnTheSpotAndTellsTheAdGateWhileOpen) {
  WheelOfFortuneZone* spot = Spot();
  ASSERT_NE(spot, nullptr);
  ASSERT_NE(Zone(), nullptr);
  // Tested here without a call: this line checks wheelPanelActive itself, while the later ones
  // call it for the panel's state.
  ASSERT_TRUE(AdManager::wheelPanelActive);
  // In and out within half a second, twice: never open, not even 0.5 s after the first
  // entry while the boat is back on the spot.
  spot->OnTriggerEnter(Zone());
  RunSeconds(0.3f);
  spot->OnTriggerExit(Zone());
  RunSeconds(0.1f);
  spot->OnTriggerEnter(Zone());
  RunSeconds(0.3f);
  EXPECT_FALSE(Panel()->activeSelf());
  spot->OnTriggerExit(Zone());
  RunSeconds(1.0f);
  EXPECT_FALSE(Panel()->activeSelf());
  EXPECT_FALSE(AdManager::wheelPanelActive());
  // Staying opens it.
  spot->OnTriggerEnter(Zone());
  // This is 27 frames, three short of half a second; the 6 frames that follow bring the stay to
  // 33.
  RunSeconds(0.45f);
  EXPECT_FALSE(Panel()->activeSelf());
  RunSeconds(0.1f);
  EXPECT_TRUE(Panel()->activeSelf());
  EXPECT_TRUE(AdManager::wheelPanelActive());
  // Leaving mid-spin closes the panel; the spin still pays.
  Wheel()->Spin();
  RunSeconds(1.0f);
  spot->OnTriggerExit(Zone());
  EXPECT_FALSE(Panel()->activeSelf());
  EXPECT_TRUE(Wheel()->spinning());
  // Together with the second above this makes 5.5 seconds, more than the longest turn. The wheel
  // belongs to the closed panel, so its turn has to finish on an inactive object.
  RunSeconds(4.5f);
  EXPECT_FALSE(Wheel()->spinning());
  EXPECT_EQ(Wheel()->lastSector(), Wheel()->lastDrawn());
}

TEST_F(WheelTest, TheExitButtonClosesThePanel) {
  Panel()->SetActive(true);
  Wheel()->ExitButton->onClick.Invoke();
  EXPECT_FALSE(Panel()->activeSelf());
}

}  // namespace
}  // namespace game::test
