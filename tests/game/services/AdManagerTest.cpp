/*
 * Checks how the AdManager pays rewarded videos, times interstitials and loads the banner. Most
 * tests use the fixture's fake ad service, which records requests and delivers a result when told
 * to; two put a simulated service in its place. A test sets the times first, then starts the
 * manager, then moves the clock and compares the requests made, the callbacks run and the
 * OnShownAd events raised. Interstitials follow one schedule: a grace period, then an offer at the
 * end of each interval.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "engine/sdk/SimulatedAdProvider.h"
#include "game/core/TuningKeys.h"
#include "game/services/AdManager.h"

namespace game::test {
namespace {

using engine::RewardedResult;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct AdManagerTest : ServicesTest {
  int shownAds = 0;
  std::vector<std::string> paid;  // what the callbacks did, in order
  engine::Connection shown;

  // Both times are in seconds. The tests call this ahead of Start(), so that Init() finds the
  // values in place.
  void SetTimes(int grace, int loop) {
    remote_->SetInt(TuningInfo(TuningKey::IgnoredInterstitial).name, grace);
    remote_->SetInt(TuningInfo(TuningKey::TrashInterstitial).name, loop);
  }
  // An AdManager in the scene, initialised the way start-up does it.
  AdManager* Start() {
    auto* m = GameObject::Create("AdManager")->AddComponent<AdManager>();
    // Connected before Init(), so that no event can be raised unheard.
    shown = m->OnShownAd.Connect([this] { ++shownAds; });
    m->Init();
    return m;
  }
  // The text is captured by value, so the callback can run long after the call that made it, such
  // as when a result is delivered later.
  std::function<void()> Note(std::string what) {
    return [this, what] { paid.push_back(what); };
  }
  // Counts what the service was asked to show, while shownAds counts the manager's own events;
  // tests compare the two to see that they keep step.
  int interstitialsShown() const { return ads_->requests().showInterstitial; }
};

TEST_F(AdManagerTest, InitStartsTheServiceWithTheConfiguredUnitsAndLoadsTheBannerWhenReady) {
  AdManager* m = Start();
  ASSERT_EQ(ads_->requests().init, 1);
  EXPECT_EQ(ads_->units().rewardedVideo, m->rewardedVideoAdUnits());
  EXPECT_EQ(ads_->units().banner, m->bannerAdUnits());
  EXPECT_EQ(ads_->units().interstitial, m->interstitialAdUnits());
  ASSERT_EQ(m->rewardedVideoAdUnits().size(), 1u);
  EXPECT_EQ(m->rewardedVideoAdUnits()[0].size(), 32u);
  EXPECT_NE(m->rewardedVideoAdUnits(), m->bannerAdUnits());
  EXPECT_FALSE(ads_->loggingEnabled());
  // The banner has to wait for the service: no load is asked for until initialisation reports its
  // end.
  EXPECT_EQ(ads_->requests().loadBanner, 0);
  ads_->FinishInitialisation("ok");
  EXPECT_EQ(ads_->requests().loadBanner, 1);
  EXPECT_TRUE(Logged(engine::LogType::Error).empty());
  EXPECT_TRUE(Logged(engine::LogType::Warning).empty());
}

TEST_F(AdManagerTest, ASecondRequestBeforeTheResultReplacesThePendingPair) {
  AdManager* m = Start();
  m->PlayRewarded(Note("first paid"), Note("first failed"));
  m->PlayRewarded(Note("second paid"), Note("second failed"));
  // One result for two requests. It finds the second pair in place, so neither callback of the
  // first request runs.
  ads_->Deliver(RewardedResult::Finished);
  EXPECT_THAT(paid, ElementsAre("second paid"));
  // The pair is used up: a stray second result pays nothing more.
  ads_->Deliver(RewardedResult::Finished);
  ads_->Deliver(RewardedResult::Failed);
  EXPECT_THAT(paid, ElementsAre("second paid"));
  // Both requests reached the service, and the event goes with the asking and not with the result,
  // so the two stray results add nothing.
  EXPECT_EQ(shownAds, 2);
}

TEST_F(AdManagerTest, WithTheSimulatedServiceTheSecondRequestFailsAtOnceAndTheResultPaysIt) {
  auto sim = std::make_unique<engine::SimulatedAdProvider>();
  // Replaced before Start(), because Init() sets up whichever service is current.
  engine::Ads::Set(std::move(sim));
  AdManager* m = Start();
  RunFrames(1);  // the service is ready
  m->PlayRewarded(Note("first paid"));
  // The new pair takes the place of the first before the service turns the request down. Its
  // failure callback therefore runs at once, and when the first video ends, its result pays the
  // second pair.
  m->PlayRewarded(Note("second paid"), Note("second failed"));  // one video at a time
  EXPECT_THAT(paid, ElementsAre("second failed"));
  AdvanceTo(engine::Time::timeAsDouble() + 1.0);
  EXPECT_THAT(paid, ElementsAre("second failed", "second paid"));
  EXPECT_EQ(shownAds, 1);
  EXPECT_TRUE(engine::Ads::Get().IsBannerShown());
}

TEST_F(AdManagerTest, RewardedOutcomesRunTheMatchingCallback) {
  AdManager* m = Start();
  struct Case {
    bool available;
    RewardedResult result;
    std::vector<std::string> expected;
  };
  for (const Case& c : {Case{true, RewardedResult::Finished, {"paid"}},
                        Case{true, RewardedResult::Skipped, {"failed"}},
                        Case{true, RewardedResult::Failed, {"failed"}},
                        Case{false, RewardedResult::Finished, {"failed"}}}) {
    paid.clear();
    ads_->rewardedAvailable = c.available;
    m->PlayRewarded(Note("paid"), Note("failed"));
    // With no video available nothing is delivered, so in the last case the failure has to come
    // from PlayRewarded() itself and the listed result plays no part.
    if (c.available) ads_->Deliver(c.result);
    EXPECT_EQ(paid, c.expected) << engine::RewardedResultName(c.result) << " " << c.available;
  }
  // Callers without a failure callback simply get nothing.
  paid.clear();
  m->PlayRewarded(Note("paid"));
  ads_->Deliver(RewardedResult::Skipped);
  EXPECT_TRUE(paid.empty());
}

TEST_F(AdManagerTest, ARequestWithoutAFinishedCallbackIsRefused) {
  AdManager* m = Start();
  // The request ends before the service is asked: the failure callback runs, an error is logged
  // and no video is requested.
  m->PlayRewarded(nullptr, Note("failed"));
  EXPECT_THAT(paid, ElementsAre("failed"));
  EXPECT_EQ(ads_->requests().showRewarded, 0);
  EXPECT_THAT(Logged(engine::LogType::Error), ElementsAre(HasSubstr("Finished")));
}

TEST_F(AdManagerTest, InterstitialsComeAfterTheGracePeriodAndThenEveryInterval) {
  // The grace ends at 10 s and the first interval starts there, so the offers come at 10 + 20 = 30
  // s and at 50 s.
  SetTimes(10, 20);
  AdManager* m = Start();
  EXPECT_TRUE(m->inIgnoredTime);
  AdvanceTo(9.75);
  EXPECT_TRUE(m->inIgnoredTime);
  AdvanceTo(10.0);
  EXPECT_FALSE(m->inIgnoredTime);
  AdvanceTo(29.75);
  EXPECT_EQ(interstitialsShown(), 0);
  AdvanceTo(30.0);
  EXPECT_EQ(interstitialsShown(), 1);
  AdvanceTo(50.0);
  EXPECT_EQ(interstitialsShown(), 2);
  EXPECT_EQ(shownAds, 2);
}

// The 160 seconds are the default grace and the default interval added together, since the one
// starts where the other ends.
TEST_F(AdManagerTest, DefaultTimesOfferTheFirstInterstitialAt160Seconds) {
  Start();
  AdvanceTo(159.75);
  EXPECT_EQ(interstitialsShown(), 0);
  AdvanceTo(160.0);
  EXPECT_EQ(interstitialsShown(), 1);
}

TEST_F(AdManagerTest, AFinishedVideoPostponesTheNextInterstitialByAFullInterval) {
  SetTimes(10, 20);
  AdManager* m = Start();
  AdvanceTo(30.0);
  ASSERT_EQ(interstitialsShown(), 1);
  AdvanceTo(35.0);
  m->PlayRewarded(Note("paid"));
  // Finished at 35 s, so the interval starts again and the next offer moves from 50 s to 35 + 20 =
  // 55 s.
  ads_->Deliver(RewardedResult::Finished);
  AdvanceTo(54.75);  // the old schedule would have offered one at 50
  EXPECT_EQ(interstitialsShown(), 1);
  AdvanceTo(55.0);
  EXPECT_EQ(interstitialsShown(), 2);
  // A skipped video leaves the timer alone.
  AdvanceTo(60.0);
  m->PlayRewarded(Note("paid"));
  // After the offer at 55 s the next is due at 75 s, and the skipped video at 60 s does not change
  // that.
  ads_->Deliver(RewardedResult::Skipped);
  AdvanceTo(75.0);
  EXPECT_EQ(interstitialsShown(), 3);
}

// During the grace the interval has not begun, so there is nothing to postpone: the first offer
// still comes at 10 + 20 = 30 s.
TEST_F(AdManagerTest, AFinishedVideoDuringTheGracePeriodDoesNotMoveTheTimer) {
  SetTimes(10, 20);
  AdManager* m = Start();
  AdvanceTo(5.0);
  m->PlayRewarded(Note("paid"));
  ads_->Deliver(RewardedResult::Finished);
  EXPECT_THAT(paid, ElementsAre("paid"));
  AdvanceTo(30.0);
  EXPECT_EQ(interstitialsShown(), 1);
}

TEST_F(AdManagerTest, SkippedOffersRaiseNothingAndAreNotRetriedEarly) {
  SetTimes(10, 10);
  Start();
  bool miniGame = false, wheel = false;
  // The hooks capture the flags by reference, so a flag flipped later in the loop changes the
  // answer at the next offer.
  AdManager::miniGameRunning = [&] { return miniGame; };
  AdManager::wheelPanelActive = [&] { return wheel; };
  struct Case {
    const char* why;
    bool miniGame, wheel, ready;
  };
  double t = 10;  // the loop starts here
  for (const Case& c : {Case{"mini-game", true, false, true}, Case{"wheel", false, true, true},
                        Case{"not ready", false, false, false}}) {
    const int before = interstitialsShown(), shownBefore = shownAds;
    miniGame = c.miniGame;
    wheel = c.wheel;
    ads_->interstitialReady = c.ready;
    // Each case takes two intervals. The first starts at 10 s, has its offer blocked at 20 s, sees
    // nothing by 29.75 s and gets its ad at 30 s; the next two are blocked at 40 s and 60 s.
    AdvanceTo(t += 10.0);
    EXPECT_EQ(interstitialsShown(), before) << c.why;
    EXPECT_EQ(shownAds, shownBefore) << c.why;
    // Nothing blocks any more, yet the next offer comes one full interval later.
    miniGame = wheel = false;
    ads_->interstitialReady = true;
    AdvanceTo(t + 9.75);
    EXPECT_EQ(interstitialsShown(), before) << c.why;
    AdvanceTo(t += 10.0);
    EXPECT_EQ(interstitialsShown(), before + 1) << c.why;
    EXPECT_EQ(shownAds, shownBefore + 1) << c.why;
  }
}

TEST_F(AdManagerTest, OnShownAdIsRaisedOncePerVideoAskedOfTheService) {
  SetTimes(10, 10);
  AdManager* m = Start();
  m->PlayRewarded(Note("paid"));
  ads_->rewardedAvailable = false;
  m->PlayRewarded(Note("paid"));  // nothing available: no video, no event
  AdvanceTo(20.0);                // one interstitial
  ads_->interstitialReady = false;
  AdvanceTo(30.0);  // a skipped offer
  // One video and the interstitial at 20 s make two requests; the unavailable video and the
  // skipped offer at 30 s add neither a request nor an event.
  EXPECT_EQ(ads_->requests().showRewarded + ads_->requests().showInterstitial, 2);
  EXPECT_EQ(shownAds, 2);
}

TEST_F(AdManagerTest, TheStoreReviewCounterCountsStartsThatOutliveTheGraceAndStopsAtThree) {
  SetTimes(10, 20);
  const auto prefsFile = dir_ / "prefs.json";
  std::vector<int> counts;
  for (int start = 0; start < 5; ++start) {
    // A new run of the game: fresh world, settings read back from disk.
    engine::World::Get().Reset(true);
    // Reads back what the Save() at the end of the previous turn wrote, so the counter passes from
    // run to run through the file.
    engine::Prefs().Open(prefsFile);
    Start();
    AdvanceTo(start == 1 ? 9.75 : 10.0);  // the second run quits inside its grace
    counts.push_back(engine::Prefs().GetInt(AdManager::kRequestStoreReviewKey, 0));
    engine::Prefs().Save();
  }
  // The second run ends before its grace does and leaves the count at 1; the fifth finds it at 3
  // and leaves it there.
  EXPECT_THAT(counts, ElementsAre(1, 1, 2, 3, 3));
}

TEST_F(AdManagerTest, ANonPositiveIntervalFallsBackToTheDefaultWithAWarning) {
  SetTimes(0, 0);
  AdManager* m = Start();
  EXPECT_EQ(m->_LoopInterstitial, std::stoi(TuningInfo(TuningKey::TrashInterstitial).defaultValue));
  // Both times are 0 but there is a single warning, for the interval: a grace of zero is accepted
  // as it is.
  EXPECT_THAT(Logged(engine::LogType::Warning), ElementsAre(HasSubstr("_TrashInterstitial")));
  AdvanceTo(5.0);
  EXPECT_EQ(interstitialsShown(), 0);
}

TEST_F(AdManagerTest, MissingOrBrokenAdUnitsAreReportedAndLeaveThoseFormatsEmpty) {
  const auto root = dir_ / "res";
  std::filesystem::create_directories(root);
  engine::Resources::SetRoot(root.string());
  // The resource folder is still empty at this first Init(), so the asset is missing as a whole;
  // the second Init() below reads the file written in between.
  AdManager* m = Start();
  EXPECT_THAT(Logged(engine::LogType::Error), ElementsAre(HasSubstr("\"Ad Units\" is missing")));
  EXPECT_TRUE(ads_->units().rewardedVideo.empty());

  // Dropped so that the error from the missing asset does not count among those of the broken one.
  lines_.clear();
  std::ofstream(root / "Ad Units.json")
      << R"({"rewardedVideo": ["0123456789abcdef0123456789abcdef"], "banner": "x",
            "interstitial": [7, "NOT-HEX"]})";
  m->Init();
  EXPECT_EQ(m->rewardedVideoAdUnits().size(), 1u);
  EXPECT_TRUE(m->bannerAdUnits().empty());
  // The number 7 is left out with an error, while text of the wrong form is kept and just warned
  // about.
  EXPECT_EQ(m->interstitialAdUnits(), std::vector<std::string>{"NOT-HEX"});
  EXPECT_THAT(Logged(engine::LogType::Error),
              ElementsAre(HasSubstr("\"banner\""), HasSubstr("\"interstitial\" is not text")));
  EXPECT_THAT(Logged(engine::LogType::Warning), ElementsAre(HasSubstr("NOT-HEX")));
}

TEST_F(AdManagerTest, ARepeatedInitStartsOverWithOneGracePeriodAndOneLoop) {
  SetTimes(10, 20);
  AdManager* m = Start();
  AdvanceTo(5.0);
  // A new grace runs from 5 s to 15 s and the offers follow at 35 s and 55 s. Had the first loop
  // lived on, its offer at 30 s would make the count at 35 s come out as 2.
  m->Init();
  ads_->FinishInitialisation();
  EXPECT_EQ(ads_->requests().loadBanner, 1);  // one subscription, not two
  AdvanceTo(14.75);
  EXPECT_TRUE(m->inIgnoredTime);
  AdvanceTo(35.0);
  EXPECT_EQ(interstitialsShown(), 1);
  AdvanceTo(55.0);
  EXPECT_EQ(interstitialsShown(), 2);
}

TEST_F(AdManagerTest, WithPolicyNoneCallersGetNothingAndNothingEverShows) {
  engine::Ads::Set(std::make_unique<engine::SimulatedAdProvider>(
      engine::SimulatedAdProvider::Settings{engine::AdPolicy::None, 0.5f}));
  // No grace and a short interval give many chances to offer an interstitial within the 100
  // seconds, and none may reach the service.
  SetTimes(0, 10);
  AdManager* m = Start();
  RunFrames(1);
  m->PlayRewarded(Note("paid"));
  m->PlayRewarded(Note("paid"), Note("failed"));
  AdvanceTo(100.0);
  // The request without a failure callback ends in silence, so the one entry comes from the second
  // request.
  EXPECT_THAT(paid, ElementsAre("failed"));
  EXPECT_EQ(shownAds, 0);
  EXPECT_FALSE(engine::Ads::Get().IsBannerShown());
  EXPECT_EQ(engine::Ads::Get().requests().showInterstitial, 0);
}

}  // namespace
}  // namespace game::test
