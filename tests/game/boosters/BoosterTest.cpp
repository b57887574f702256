/*
 * Checks the three boosters in a running game scene, from the pick-up on offer through activation
 * to the end of the effect. BoosterManager spawns an offer and gives it a time limit; activating
 * it, free, for coins or after a video, starts its timer and changes speed, capacity or the sell
 * can until the timer or DisableBooster ends it. A stored preference entry per booster records
 * whether the free activation is used up. The tests step time with RunFrames, 60 frames to the
 * second, and read balances, analytics events and ship values.
 */
#include <memory>
#include <string>

#include "../ui/UiFixture.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Camera.h"
#include "engine/sdk/MemoryRemoteConfig.h"
#include "engine/storage/KeyValueStore.h"
#include "game/boat/PlayerMovement.h"
#include "game/boat/TrashController.h"
#include "game/boosters/BoosterManager.h"
#include "game/boosters/BoosterUI.h"
#include "game/boosters/Boosters.h"
#include "game/boosters/Timer.h"
#include "game/boosters/TimerUI.h"
#include "game/core/Tags.h"
#include "game/flow/LevelManager.h"

namespace game::test {
namespace {

// The game scene with map 0 built and shown.
struct BoosterTest : UiTest {
  void SetUp() override {
    UiTest::SetUp();
    MapData::mapId = 0;
    Menu()->PlayButton->onClick.Invoke();  // the HUD and its timers show in play
    RunFrames(2);
    Load(0);
  }
  void Load(int map) {
    LevelManager::Instance()->SetCurrentLevel(map, true);
    RunFrames(2);
  }
  BoosterManager* Mgr() const { return BoosterManager::Instance(); }
  BoosterBase* B(int i) const { return Mgr()->Booster(i); }
  PlayerShip* Ship() const { return engine::FindObjectOfType<PlayerShip>(); }
  float Speed() const { return Ship()->GetComponent<PlayerMovement>()->PlayerSpeed; }
  int Capacity() const { return Ship()->GetComponent<TrashController>()->trashCanSize; }
  void SetCoins(int32_t coins) {
    CurrencyManager* cm = Money();
    // Emptying the balance first makes the result exactly `coins`, whatever the scene started
    // with.
    cm->Spend(cm->BalanceCoin(), CurrencyType::Coin);
    cm->Gain(coins, CurrencyType::Coin);
  }
  // Counts over the whole test so far, so a second activation is expected to raise the number, not
  // to start again at one.
  int Events(const std::string& name) const {
    int n = 0;
    for (auto& e : analytics_->events)
      if (e.name == name) ++n;
    return n;
  }
  // Replaces the installed remote config. The tests use a rate of 1 so that a permitted spawn
  // check is sure to produce a pick-up.
  void SetRate(double rate) {
    auto remote = std::make_unique<engine::MemoryRemoteConfig>();
    remote->SetFloat("_BoosterSpawnRate", rate);
    engine::RemoteConfig::Set(std::move(remote));
  }
  static int Offered(BoosterManager* m) {
    int n = 0;
    for (int i = 0; i < BoosterManager::kBoosterCount; ++i)
      if (m->Booster(i)->offered()) ++n;
    return n;
  }
};

// The entry under KeyName drives the choice: at 0 the free button shows, at 1 the coin and video
// buttons do. Starting with 25 coins, the free activation leaves 25 and the paid one leaves 15.
TEST_F(BoosterTest, EachFirstActivationIsFreeThenTheEntryReadsOneAndActivationsCostTenCoins) {
  for (int i = 0; i < BoosterManager::kBoosterCount; ++i) {
    SCOPED_TRACE(i);
    BoosterBase* b = B(i);
    // The fallback of -1 tells an entry stored as 0 from one that does not exist.
    EXPECT_EQ(engine::Prefs().GetInt(b->KeyName(), -1), 0);  // made at start
    SetCoins(25);
    Mgr()->SpawnBooster(i);
    Mgr()->EnableBoosterUI(i);
    EXPECT_TRUE(b->freeButton->activeSelf());
    EXPECT_FALSE(b->coinButton->activeSelf());
    EXPECT_FALSE(b->adButton->activeSelf());
    b->ActivateBooster(false);
    EXPECT_TRUE(b->activated);
    EXPECT_EQ(Money()->BalanceCoin(), 25);
    EXPECT_EQ(engine::Prefs().GetInt(b->KeyName()), 1);
    EXPECT_EQ(Events(b->KeyName()), 1);
    EXPECT_TRUE(b->boosterTimer->gameObject()->activeSelf());
    EXPECT_FALSE(b->model->activeSelf());
    // From now on the coins and the video are offered.
    Mgr()->SpawnBooster(i);  // the next index takes over while this one runs...
    b->Spawn();              // ...so offer this one by hand
    // Spawn is called without the manager here, so the offer time is filled in by hand.
    b->timer = BoosterManager::kOfferTime;
    Mgr()->EnableBoosterUI(i);
    EXPECT_FALSE(b->freeButton->activeSelf());
    EXPECT_TRUE(b->coinButton->activeSelf());
    EXPECT_TRUE(b->adButton->activeSelf());
    EXPECT_TRUE(b->_coinButton->interactable());
    b->ActivateBooster(false);
    EXPECT_EQ(Money()->BalanceCoin(), 15);
    EXPECT_EQ(engine::Prefs().GetInt(b->KeyName()), 1);
    // A booster still running would push the next round's spawn on to another index.
    Mgr()->DisableAllBoosters();
    RunFrames(60);
  }
}

TEST_F(BoosterTest, AVideoActivationSetsTheEntryAndSendsTheVideoEvent) {
  BoosterBase* b = B(2);
  Mgr()->SpawnBooster(2);
  // WatchAd only asks for the video; the activation waits for the result delivered below.
  b->WatchAd();
  EXPECT_FALSE(b->activated);
  ads_->Deliver(engine::RewardedResult::Finished);
  EXPECT_TRUE(b->activated);
  EXPECT_EQ(engine::Prefs().GetInt("QuickSellBooster"), 1);
  EXPECT_EQ(Events("RW_QuickSellBooster"), 1);
  // A video activation is reported under the RW_ name instead of the plain one, not in addition to
  // it.
  EXPECT_EQ(Events("QuickSellBooster"), 0);
  // Paid for by a video again: no coins are needed.
  SetCoins(0);
  b->WatchAd();
  ads_->Deliver(engine::RewardedResult::Finished);
  EXPECT_TRUE(b->activated);
  // The booster was still running from the first video, so this count is what shows that the
  // second one went through.
  EXPECT_EQ(Events("RW_QuickSellBooster"), 2);
}

TEST_F(BoosterTest, ASkippedVideoActivatesNothing) {
  B(0)->WatchAd();
  ads_->Deliver(engine::RewardedResult::Skipped);
  EXPECT_FALSE(B(0)->activated);
  // The entry stays 0, so a skipped video does not use up the free activation.
  EXPECT_EQ(engine::Prefs().GetInt("SpeedBooster"), 0);
}

// If the drawn booster is running, the offer moves to the next index, wrapping from 2 to 0. It
// moves once only: with all three running, drawing 1 offers 2 although 2 runs as well.
TEST_F(BoosterTest, ARunningBoosterGivesWayToTheNextIndexOneStepOnly) {
  struct Case {
    std::vector<int> running;
    int drawn;
    int expect;
  };
  for (const Case& c : {Case{{}, 1, 1}, Case{{1}, 1, 2}, Case{{2}, 2, 0}, Case{{0, 1, 2}, 1, 2},
                        Case{{0, 1, 2}, 2, 0}}) {
    for (int i : c.running) B(i)->ActivateBooster(true);
    Mgr()->SpawnBooster(c.drawn);
    EXPECT_TRUE(B(c.expect)->offered()) << c.drawn;
    EXPECT_EQ(Offered(Mgr()), 1) << c.drawn;
    EXPECT_FLOAT_EQ(B(c.expect)->timer, 20.0f);
    Mgr()->DisableAllBoosters();
    // Ending the boosters does not withdraw an offer, so its time is set to zero and the frames
    // below let it lapse.
    for (int i = 0; i < 3; ++i) B(i)->timer = 0.0f;
    RunFrames(2);
    // A leftover offer would spoil the next case's count, hence the ASSERT.
    ASSERT_EQ(Offered(Mgr()), 0);
  }
}

TEST_F(BoosterTest, AnUnclaimedPickupLeavesAfterItsOfferTime) {
  Mgr()->SpawnBooster(0);
  // 630 frames are 10.5 s of the 20 s offer; the label shows the remaining 9.5 s as 10.
  RunFrames(60 * 10 + 30);  // 9.5 s left
  EXPECT_TRUE(B(0)->offered());
  EXPECT_EQ(B(0)->_timerText->text, "Speed Boost! (10)");
  RunFrames(60 * 10);
  EXPECT_FALSE(B(0)->offered());
  EXPECT_FALSE(B(0)->model->activeSelf());
  Mgr()->SpawnBoosterWheel(1);
  // An offer from the wheel lasts 120 s instead of the usual 20.
  EXPECT_FLOAT_EQ(B(1)->timer, 120.0f);
}

TEST_F(BoosterTest, TheTutorialMapSpawnsNoRandomPickupButTheKeysStillWork) {
  // At this rate a check would spawn if it were allowed to, so finding no offer after 50 checks
  // shows that the map blocks it.
  SetRate(1);
  Load(-1);
  EXPECT_TRUE(Mgr()->shouldNotSpawn);
  for (int i = 0; i < 50; ++i) Mgr()->BoosterSpawnCheck();
  EXPECT_EQ(Offered(Mgr()), 0);
  // The number key 2 offers index 1, and shouldNotSpawn does not stop it.
  engine::InputFeed::KeyDown(engine::KeyCode::Alpha2);
  RunFrames(1);
  engine::InputFeed::KeyUp(engine::KeyCode::Alpha2);
  EXPECT_TRUE(B(1)->offered());
  // Back on a map the random pick-ups come again.
  Load(0);
  EXPECT_FALSE(Mgr()->shouldNotSpawn);
  Mgr()->BoosterSpawnCheck();
  EXPECT_GE(Offered(Mgr()), 1);
}

TEST_F(BoosterTest, ACollectedPieceRunsTheSpawnCheck) {
  SetRate(1);
  TrashController::OnPieceCollected.Invoke();
  EXPECT_EQ(Offered(Mgr()), 1);
}

TEST_F(BoosterTest, TheSpeedBoostNeverPassesTwelveHundred) {
  struct Case {
    float boost;
    int rank;
    float expect;
  };
  for (const Case c :
       {Case{1.5f, 0, 750}, Case{1.5f, 4, 900}, Case{3.0f, 4, 1200}, Case{10.0f, 15, 1200}}) {
    PlayerShip::shipSpeedRank = c.rank;
    auto* speed = static_cast<SpeedBooster*>(B(0));
    speed->speedBoost = c.boost;
    speed->ActivateBooster(true);
    EXPECT_FLOAT_EQ(Speed(), c.expect) << c.boost << " " << c.rank;
    speed->DisableBooster();
    // Ending the booster goes back to the rank's own speed, even if the boosted one was capped.
    EXPECT_FLOAT_EQ(Speed(), 500.0f + 25.0f * c.rank);
  }
}

TEST_F(BoosterTest, DisableAllBoostersEndsEveryBoosterAndRestoresSpeedAndCapacity) {
  PlayerShip::shipSpeedRank = 2;
  PlayerShip::shipSizeRank = 4;
  for (int i = 0; i < 3; ++i) B(i)->ActivateBooster(true);
  // Rank 2 gives 550, times the default boost of 1.5.
  EXPECT_FLOAT_EQ(Speed(), 825.0f);
  EXPECT_EQ(Capacity(), 250);
  auto* sell = static_cast<QuickSellBooster*>(B(2));
  EXPECT_TRUE(sell->garbageCan->gameObject()->activeSelf());
  Mgr()->DisableAllBoosters();
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(B(i)->activated);
    EXPECT_FALSE(B(i)->boosterTimer->gameObject()->activeSelf());
  }
  EXPECT_FLOAT_EQ(Speed(), 550.0f);
  // Back to the size table's entry for rank 4, in place of the 250 that the running booster gives.
  EXPECT_EQ(Capacity(), 22);
  EXPECT_FALSE(sell->garbageCan->gameObject()->activeSelf());
}

TEST_F(BoosterTest, ABoosterEndsWithItsTimerAndARestartCountsFromTheFullLength) {
  BoosterBase* b = B(1);
  b->ActivateBooster(true);
  BoosterTimer* t = b->boosterTimer.get();
  EXPECT_EQ(t, Hud()->timerUI->unlimitedCanTimer.get());
  RunFrames(60 * 20);
  EXPECT_TRUE(b->activated);
  b->ActivateBooster(true);  // restarted while running
  // The tolerance covers one frame, about 0.017 s.
  EXPECT_NEAR(t->tempTime, t->givenTime, 0.02f);
  RunFrames(60 * 20);
  // 40 s after the first activation but only 20 s after the restart. The 11 s that follow take it
  // to 31 s, past the full length, so a restart replaces the remaining time and does not add to
  // it.
  EXPECT_TRUE(b->activated);
  EXPECT_EQ(Capacity(), 250);
  RunFrames(60 * 11);
  EXPECT_FALSE(b->activated);
  EXPECT_EQ(Capacity(), 10);
  EXPECT_FALSE(t->gameObject()->activeSelf());
}

// With 3 coins the price of 10 cannot be paid. That must withdraw the offer and show the notice
// without ending a run that was already obtained.
TEST_F(BoosterTest, AFailedTopUpShowsTheNoticeAndKeepsAPaidBoosterRunning) {
  BoosterBase* b = B(0);
  b->ActivateBooster(false);  // the free one
  SetCoins(3);
  b->Spawn();
  b->timer = BoosterManager::kOfferTime;
  b->ActivateBooster(false);
  EXPECT_TRUE(Mgr()->BoosterUIOf(0)->notEnougMoneyUI->gameObject()->activeSelf());
  EXPECT_TRUE(b->activated);
  EXPECT_FLOAT_EQ(Speed(), 750.0f);
  EXPECT_FALSE(b->model->activeSelf());
  EXPECT_EQ(Money()->BalanceCoin(), 3);
  // Not running: the offer just ends.
  BoosterBase* hold = B(1);
  // Marks the free activation as used, so that this attempt needs coins as well.
  engine::Prefs().SetInt(hold->KeyName(), 1);
  hold->Spawn();
  hold->ActivateBooster(false);
  EXPECT_FALSE(hold->activated);
  EXPECT_FALSE(hold->model->activeSelf());
  EXPECT_EQ(Capacity(), 10);
}

TEST_F(BoosterTest, TheSellCanDrivesTowardsTheNearestOpenAreaAndTakesTheHold) {
  auto* sell = static_cast<QuickSellBooster*>(B(2));
  Mgr()->SpawnBooster(2);
  RunFrames(30);
  // Read before the activation, because the can drives off from the booster's position.
  const Vector3 start = sell->transform()->position();
  sell->ActivateBooster(true);
  RunFrames(60 * 3 + 5);
  Transform* can = sell->garbageCan.get();
  EXPECT_TRUE(can->gameObject()->activeInHierarchy());
  EXPECT_TRUE(can->gameObject()->CompareTag(Tags::TrashBin));
  Vector3 moved = can->position() - start;
  // Only the distance over the water is compared; a change in height does not count.
  moved.y = 0;
  EXPECT_NEAR(moved.magnitude(), QuickSellBooster::kDriveDistance, 0.05f);
}

TEST_F(BoosterTest, ThePopupFacesAwayFromTheCamera) {
  Mgr()->SpawnBooster(0);
  Transform* popup = B(0)->popupCanvas->transform();
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  const Vector3 away = (popup->position() - cam->transform()->position()).normalized();
  // Both vectors have length one, so the dot product is the cosine of the angle between them;
  // 0.999 allows about 2.6 degrees.
  EXPECT_GT(Vector3::Dot(popup->forward(), away), 0.999f);
}

}  // namespace
}  // namespace game::test
