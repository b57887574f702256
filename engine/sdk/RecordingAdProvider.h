#pragma once

#include <string>

#include "engine/sdk/AdProvider.h"

namespace engine {

// An ad provider driven by hand, for tests: the test says what is available, and
// completes the initialisation and delivers results when it wants to. Show requests
// are only recorded (see requests()); nothing ends on its own.
class RecordingAdProvider final : public IAdProvider {
 public:
  bool rewardedAvailable = true;
  bool interstitialReady = true;

  bool IsInitialised() const override { return initialised_; }
  bool IsRewardedVideoAvailable() const override { return rewardedAvailable; }
  bool IsInterstitialReady() const override { return interstitialReady; }
  bool IsBannerShown() const override { return bannerShown_; }

  // Announces readiness to the subscribers, as the service would.
  void FinishInitialisation(const std::string& message = "ready");
  // Ends the rewarded video with `result`, as the service would.
  void Deliver(RewardedResult result) { ReportRewardedResult(result); }

 protected:
  void DoInit() override {}
  void DoLoadBanner() override { bannerShown_ = true; }
  void DoShowRewardedVideo() override {}
  void DoShowInterstitial() override {}

 private:
  bool initialised_ = false;
  bool bannerShown_ = false;
};

}  // namespace engine
