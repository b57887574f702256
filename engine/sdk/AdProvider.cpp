/*
 * Routes ad requests and their outcomes through shared base-class steps, so counts and trace
 * entries are kept the same way for each implementation. A public request is counted, noted, then
 * handed to its Do method; the implementation answers through the protected report methods, which
 * note the outcome and, for readiness and rewarded results, raise the matching event. Ads holds
 * the installed provider and falls back to one that refuses show and load requests.
 */
#include "engine/sdk/AdProvider.h"

#include <utility>

#include "engine/core/World.h"

namespace engine {

const char* RewardedResultName(RewardedResult result) {
  switch (result) {
    case RewardedResult::Failed:
      return "Failed";
    case RewardedResult::Skipped:
      return "Skipped";
    case RewardedResult::Finished:
      return "Finished";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "Unknown";
}

const char* AdCallName(AdCall call) {
  switch (call) {
    case AdCall::Init:
      return "init";
    case AdCall::InitComplete:
      return "init_complete";
    case AdCall::LoadBanner:
      return "load_banner";
    case AdCall::ShowRewarded:
      return "show_rewarded";
    case AdCall::RewardedResult:
      return "rewarded_result";
    case AdCall::ShowInterstitial:
      return "show_interstitial";
    case AdCall::InterstitialClosed:
      return "interstitial_closed";
    case AdCall::Refused:
      return "refused";
  }
  return "unknown";
}

void IAdProvider::Init(const std::vector<std::string>& rewardedVideoUnits,
                       const std::vector<std::string>& bannerUnits,
                       const std::vector<std::string>& interstitialUnits, bool logging) {
  // The lists and the logging flag are stored before DoInit runs, because implementations read
  // them through units() and loggingEnabled().
  units_ = AdUnitLists{rewardedVideoUnits, bannerUnits, interstitialUnits};
  logging_ = logging;
  ++requests_.init;
  Note(AdCall::Init);
  DoInit();
}

void IAdProvider::LoadBanner() {
  ++requests_.loadBanner;
  Note(AdCall::LoadBanner);
  DoLoadBanner();
}

void IAdProvider::ShowRewardedVideo() {
  ++requests_.showRewarded;
  // Noted before the implementation runs, since it may refuse or finish within the call; the trace
  // then still shows the request ahead of its outcome.
  Note(AdCall::ShowRewarded);
  DoShowRewardedVideo();
}

void IAdProvider::ShowInterstitial() {
  ++requests_.showInterstitial;
  Note(AdCall::ShowInterstitial);
  DoShowInterstitial();
}

void IAdProvider::CompleteInitialisation(const std::string& message) {
  Note(AdCall::InitComplete, message);
  OnInitialisationComplete.Invoke(message);
}

void IAdProvider::ReportRewardedResult(RewardedResult result) {
  Note(AdCall::RewardedResult, RewardedResultName(result));
  OnRewardedResult.Invoke(result);
}

void IAdProvider::ReportInterstitialClosed(std::string_view how) {
  Note(AdCall::InterstitialClosed, how);
}

// With no provider installed, ShowRewardedVideo notes show_rewarded, then refused with
// "show_rewarded: no ad provider installed", then rewarded_result with "Failed", and raises
// OnRewardedResult, all before it returns. Both showRewarded and refused go up by one.
void IAdProvider::Refuse(AdCall request, std::string_view why) {
  ++requests_.refused;
  Note(AdCall::Refused, std::string(AdCallName(request)) + ": " + std::string(why));
  if (request == AdCall::ShowRewarded) ReportRewardedResult(RewardedResult::Failed);
}

void IAdProvider::Note(AdCall call, std::string_view detail) {
  OnActivity.Invoke(AdActivity{call, std::string(detail)});
}

namespace {

// Never initialises and has nothing to show.
class NoAdProvider final : public IAdProvider {
 public:
  bool IsInitialised() const override { return false; }
  bool IsRewardedVideoAvailable() const override { return false; }
  bool IsInterstitialReady() const override { return false; }
  bool IsBannerShown() const override { return false; }

 protected:
  // Init is still counted and noted, but readiness is not announced, so a caller waiting for
  // OnInitialisationComplete keeps waiting.
  void DoInit() override {}
  void DoLoadBanner() override { Refuse(AdCall::LoadBanner, "no ad provider installed"); }
  void DoShowRewardedVideo() override { Refuse(AdCall::ShowRewarded, "no ad provider installed"); }
  void DoShowInterstitial() override {
    Refuse(AdCall::ShowInterstitial, "no ad provider installed");
  }
};

std::unique_ptr<IAdProvider>& Installed() {
  // A provider may hook into the frame loop and unhook when it is freed, so the world
  // must outlive the installed provider: constructing it first makes it die last.
  World::Get();
  static std::unique_ptr<IAdProvider> provider;
  return provider;
}

}  // namespace

void Ads::Set(std::unique_ptr<IAdProvider> provider) {
  // Assigning frees the previous provider, so references obtained earlier from Get() must not be
  // used afterwards.
  Installed() = std::move(provider);
}

IAdProvider& Ads::Get() {
  // One fallback serves the whole process, so its counts and subscriptions persist while another
  // provider is installed, and they do not carry over to that provider.
  static NoAdProvider none;
  IAdProvider* p = Installed().get();
  return p ? *p : none;
}

}  // namespace engine
