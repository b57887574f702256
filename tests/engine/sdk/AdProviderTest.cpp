/*
 * Drives a simulated ad provider through game frames and checks what it offers, refuses and
 * reports, then checks the installed-provider slot and the recording double. The fixture's
 * listeners copy outcomes into vectors that the tests compare. World frames run through the
 * fixture's Advance and RunFrames, while the provider's own Advance moves the ad countdown alone.
 * A frame must pass after Init before anything is served, and MakeReady packs those steps into one
 * call.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "engine/sdk/AdProvider.h"
#include "engine/sdk/RecordingAdProvider.h"
#include "engine/sdk/SimulatedAdProvider.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// One distinct id per format, so a list stored under the wrong format would fail the checks on
// units().
const std::vector<std::string> kRewarded{"r0"}, kBanner{"b0"}, kInterstitial{"i0"};

// A simulated provider with its outcomes and activity recorded.
struct AdTest : SdkTest {
  // Declared before the connections, so it is destroyed after them: members are destroyed in
  // reverse order.
  std::unique_ptr<SimulatedAdProvider> ads;
  std::vector<RewardedResult> results;
  std::vector<std::string> activity;  // "call:detail"
  int readyNotices = 0;
  Connection c1, c2, c3;

  // Replaces any earlier provider and connects the listeners before Init can run, so the start-up
  // notice and early activity are caught. The vectors and readyNotices are not cleared, so a test
  // that calls this in a loop must clear what it compares.
  void Make(SimulatedAdProvider::Settings s) {
    ads = std::make_unique<SimulatedAdProvider>(s);
    c1 = ads->OnRewardedResult.Connect([this](RewardedResult r) { results.push_back(r); });
    c2 = ads->OnActivity.Connect([this](const AdActivity& a) {
      activity.push_back(std::string(AdCallName(a.call)) + ":" + a.detail);
    });
    c3 = ads->OnInitialisationComplete.Connect([this](const std::string&) { ++readyNotices; });
  }
  // Made, initialised and ready after one frame.
  void MakeReady(AdPolicy policy, float seconds = 0.5f) {
    Make({policy, seconds});
    ads->Init(kRewarded, kBanner, kInterstitial, false);
    RunFrames(1);
  }
};

// Init only starts the work; the world tick completes it. Both banner calls count as requests, but
// the one made before the tick also counts as refused, hence 2 and 1 at the end. The three extra
// frames prove that the ready notice is raised once and not on each tick.
TEST_F(AdTest, InitialisationCompletesOnTheNextFrameAndOnlyThenServes) {
  Make({AdPolicy::Finish, 0.5f});
  ads->Init(kRewarded, kBanner, kInterstitial, false);
  EXPECT_FALSE(ads->IsInitialised());
  EXPECT_FALSE(ads->IsRewardedVideoAvailable());
  ads->LoadBanner();  // too early: refused, not remembered
  EXPECT_FALSE(ads->IsBannerShown());
  RunFrames(1);
  EXPECT_EQ(readyNotices, 1);
  EXPECT_TRUE(ads->IsRewardedVideoAvailable());
  EXPECT_TRUE(ads->IsInterstitialReady());
  ads->LoadBanner();
  EXPECT_TRUE(ads->IsBannerShown());
  RunFrames(3);
  EXPECT_EQ(readyNotices, 1);
  EXPECT_EQ(ads->units().rewardedVideo, kRewarded);
  EXPECT_EQ(ads->units().interstitial, kInterstitial);
  EXPECT_EQ(ads->requests().loadBanner, 2);
  EXPECT_EQ(ads->requests().refused, 1);
}

// Pairs a policy with both outcomes it must produce: the rewarded result, and the detail that
// closes the interstitial's activity line.
struct PolicyCase {
  AdPolicy policy;
  RewardedResult rewarded;
  const char* interstitialEnd;
};

TEST_F(AdTest, EachPolicyEndsAVideoAfterItsGameTimeDelay) {
  for (PolicyCase c : {PolicyCase{AdPolicy::Finish, RewardedResult::Finished, "finished"},
                       PolicyCase{AdPolicy::Skip, RewardedResult::Skipped, "skipped"},
                       PolicyCase{AdPolicy::Fail, RewardedResult::Failed, "failed"}}) {
    SCOPED_TRACE(AdPolicyName(c.policy));
    results.clear();
    MakeReady(c.policy, 0.5f);
    ads->ShowRewardedVideo();
    ASSERT_TRUE(ads->showing());
    EXPECT_EQ(ads->showing()->format, AdFormat::RewardedVideo);
    // One ad at a time: nothing else is offered while it shows.
    EXPECT_FALSE(ads->IsRewardedVideoAvailable());
    EXPECT_FALSE(ads->IsInterstitialReady());
    // Three frames of 1/8 s leave 0.5 - 0.375 = 0.125 s, and a fourth brings the countdown to
    // zero. These values are exact in binary, so the exact float comparison holds.
    Advance(0.375f);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(ads->showing()->secondsLeft, 0.125f);
    Advance(0.125f);
    EXPECT_THAT(results, ElementsAre(c.rewarded));
    EXPECT_FALSE(ads->showing());
    EXPECT_TRUE(ads->IsRewardedVideoAvailable());

    // Drops the rewarded video's lines so that only the interstitial's pair remains. Its show call
    // carries no detail, which is why that entry ends in a bare colon.
    activity.clear();
    ads->ShowInterstitial();
    Advance(0.5f);
    EXPECT_THAT(activity, ElementsAre("show_interstitial:",
                                      std::string("interstitial_closed:") + c.interstitialEnd));
    EXPECT_EQ(results.size(), 1u);  // an interstitial has no rewarded result
  }
}

// Three requests are refused: the banner, the rewarded video and the interstitial. Only the
// rewarded one adds a result, and it does so inside the call, so game code waiting for an outcome
// gets one. The last two seconds check that no second result follows later.
TEST_F(AdTest, PolicyNoneNeverOffersAnythingAndARefusedVideoFailsAtOnce) {
  MakeReady(AdPolicy::None);
  EXPECT_EQ(readyNotices, 1);  // the service starts; it just has nothing
  Advance(5.0f);
  EXPECT_FALSE(ads->IsRewardedVideoAvailable());
  EXPECT_FALSE(ads->IsInterstitialReady());
  ads->LoadBanner();
  EXPECT_FALSE(ads->IsBannerShown());
  ads->ShowRewardedVideo();
  EXPECT_THAT(results, ElementsAre(RewardedResult::Failed));
  ads->ShowInterstitial();
  EXPECT_FALSE(ads->showing());
  Advance(2.0f);
  EXPECT_EQ(results.size(), 1u);
  EXPECT_EQ(ads->requests().refused, 3);
}

// Availability is decided per format: an empty rewarded list switches off rewarded videos and
// leaves interstitials working.
TEST_F(AdTest, AFormatWithoutAdUnitsIsNeverAvailable) {
  Make({AdPolicy::Finish, 0.5f});
  ads->Init({}, kBanner, kInterstitial, false);
  RunFrames(1);
  EXPECT_FALSE(ads->IsRewardedVideoAvailable());
  EXPECT_TRUE(ads->IsInterstitialReady());
}

// Under this policy the end of the countdown does not end the ad. It only makes Close possible,
// while Skip works before that. World frames alone never finish the video.
TEST_F(AdTest, InteractiveVideosWaitForThePlayerAndCountDownWhileTheWorldIsPaused) {
  MakeReady(AdPolicy::Interactive, 5.0f);
  ads->ShowRewardedVideo();
  // The window pauses the world and drives the countdown itself.
  ads->Advance(2.0f);
  EXPECT_NEAR(ads->showing()->secondsLeft, 3.0f, 1e-4f);
  EXPECT_FALSE(ads->Close());  // not before the countdown ends
  // 3.5 s against the 3 s left: the countdown stops at zero instead of going negative.
  ads->Advance(3.5f);
  EXPECT_EQ(ads->showing()->secondsLeft, 0.0f);
  Advance(10.0f);
  EXPECT_TRUE(ads->showing());  // still waiting for the player
  EXPECT_TRUE(results.empty());
  // Closing after the countdown gives Finished. The second call returns false because no ad is
  // showing any more, so a repeated press cannot report a second outcome.
  EXPECT_TRUE(ads->Close());
  EXPECT_FALSE(ads->Close());
  ads->ShowRewardedVideo();
  ads->Advance(1.0f);
  // Skipped with 4 of 5 seconds left, where Close would still be refused.
  EXPECT_TRUE(ads->Skip());
  EXPECT_FALSE(ads->Skip());
  ads->ShowInterstitial();
  // Ends the interstitial at once. It adds nothing to results, so the list below holds just the
  // two videos.
  EXPECT_TRUE(ads->Skip());
  EXPECT_THAT(results, ElementsAre(RewardedResult::Finished, RewardedResult::Skipped));
  EXPECT_EQ(activity.back(), "interstitial_closed:skipped");
}

// The provider is already initialised when the world is reset, so a frame hook installed once
// during start-up would be gone. The video shown afterwards must still be counted down by world
// frames and end after its 0.5 s.
TEST_F(AdTest, AWorldResetThatClearsHooksDoesNotStrandTheNextVideo) {
  MakeReady(AdPolicy::Finish);
  World::Get().Reset(true);
  ads->ShowRewardedVideo();
  Advance(0.5f);
  EXPECT_THAT(results, ElementsAre(RewardedResult::Finished));
}

// The listener asks again from inside the outcome signal, so the provider must treat the old ad as
// over before it raises the result; otherwise the new request would be refused. The first two
// outcomes each ask for another video and the third does not, and three videos of 0.5 s fit into
// the 2 s advanced.
TEST_F(AdTest, AnOutcomeListenerMayAskForTheNextVideoAtOnce) {
  MakeReady(AdPolicy::Finish);
  int shown = 0;
  Connection again = ads->OnRewardedResult.Connect([&](RewardedResult) {
    if (++shown < 3) ads->ShowRewardedVideo();
  });
  ads->ShowRewardedVideo();
  Advance(2.0f);
  EXPECT_EQ(results.size(), 3u);
  EXPECT_EQ(ads->requests().showRewarded, 3);
  EXPECT_EQ(ads->requests().refused, 0);
}

// The provider is freed in the middle of a video. Neither its destruction nor later frames may
// deliver an outcome, and the fixture's connections outlive it here.
TEST_F(AdTest, FreeingAProviderRemovesItsFrameHook) {
  MakeReady(AdPolicy::Finish);
  ads->ShowRewardedVideo();
  ads.reset();
  Advance(1.0f);  // would touch the freed provider under the sanitizer
  EXPECT_TRUE(results.empty());
}

// The name of Finish is not its enumerator spelling, since "Finish" itself is rejected. A failed
// parse returns false and leaves the output argument as it was.
TEST_F(AdTest, PolicyNamesRoundTripAndUnknownNamesAreRejected) {
  for (AdPolicy p :
       {AdPolicy::Finish, AdPolicy::Skip, AdPolicy::Fail, AdPolicy::None, AdPolicy::Interactive}) {
    AdPolicy parsed = AdPolicy::Fail;
    EXPECT_TRUE(ParseAdPolicy(AdPolicyName(p), parsed));
    EXPECT_EQ(parsed, p);
  }
  AdPolicy untouched = AdPolicy::Skip;
  EXPECT_FALSE(ParseAdPolicy("Finish", untouched));
  EXPECT_FALSE(ParseAdPolicy("", untouched));
  EXPECT_EQ(untouched, AdPolicy::Skip);
}

// With the slot empty, Get still returns a usable provider, so callers need no null check. That
// provider never becomes initialised, yet it answers a rewarded request with Failed so that the
// caller is not left waiting.
TEST_F(AdTest, WithoutAnInstalledProviderNothingShowsAndARewardedRequestFails) {
  Ads::Set(nullptr);
  IAdProvider& none = Ads::Get();
  std::vector<RewardedResult> got;
  Connection c = none.OnRewardedResult.Connect([&](RewardedResult r) { got.push_back(r); });
  none.Init(kRewarded, kBanner, kInterstitial, false);
  RunFrames(2);
  EXPECT_FALSE(none.IsInitialised());
  EXPECT_FALSE(none.IsRewardedVideoAvailable());
  EXPECT_FALSE(none.IsInterstitialReady());
  none.ShowRewardedVideo();
  EXPECT_THAT(got, ElementsAre(RewardedResult::Failed));

  auto installed = std::make_unique<RecordingAdProvider>();
  // Ownership moves into the slot below, so this pointer serves purely as an address to compare
  // with.
  RecordingAdProvider* raw = installed.get();
  Ads::Set(std::move(installed));
  EXPECT_EQ(&Ads::Get(), raw);
  Ads::Set(nullptr);
  EXPECT_NE(&Ads::Get(), raw);
}

// The recorder decides no outcome by itself: the test completes the initialisation and delivers
// the result. Unlike the simulated provider, it does not answer a show request with Failed when
// nothing is available, so the trace holds the delivered Skipped alone.
TEST_F(AdTest, TheRecorderServesWhatTheTestSaysAndTracesEveryCall) {
  RecordingAdProvider rec;
  std::vector<std::string> calls;
  Connection c = rec.OnActivity.Connect([&](const AdActivity& a) {
    calls.push_back(std::string(AdCallName(a.call)) + ":" + a.detail);
  });
  rec.Init(kRewarded, kBanner, kInterstitial, true);
  rec.FinishInitialisation("up");
  rec.rewardedAvailable = false;
  EXPECT_FALSE(rec.IsRewardedVideoAvailable());
  rec.ShowRewardedVideo();
  rec.Deliver(RewardedResult::Skipped);
  EXPECT_TRUE(rec.loggingEnabled());
  EXPECT_THAT(
      calls, ElementsAre("init:", "init_complete:up", "show_rewarded:", "rewarded_result:Skipped"));
}

}  // namespace
}  // namespace engine::test
