#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

// What a rewarded video came to, as an ad mediation service reports it.
enum class RewardedResult { Failed = 0, Skipped = 1, Finished = 2 };
const char* RewardedResultName(RewardedResult result);  // "Failed", "Skipped", "Finished"

// One thing that happened between the game and the ad provider, for the trace.
enum class AdCall {
  Init,                // the game initialised the provider
  InitComplete,        // the provider announced it is ready
  LoadBanner,          // the game asked for the banner
  ShowRewarded,        // the game asked for a rewarded video
  RewardedResult,      // a rewarded video ended (detail: the result's name)
  ShowInterstitial,    // the game asked for an interstitial
  InterstitialClosed,  // an interstitial ended (detail: how)
  Refused,             // a request the provider could not serve (detail: why)
};
const char* AdCallName(AdCall call);  // "init", "init_complete", "load_banner", ...

struct AdActivity {
  AdCall call;
  std::string detail;
};

// The ad-unit identifiers of each format, as issued by the ad network.
struct AdUnitLists {
  std::vector<std::string> rewardedVideo;
  std::vector<std::string> banner;
  std::vector<std::string> interstitial;
};

// An ad mediation service: rewarded videos with a result, interstitials and a banner.
// Callers ask for availability before showing; a show that cannot be served is
// refused, and a refused rewarded video reports Failed so that nobody waits for a
// result that never comes. Everything happens on the main thread.
//
// The public calls record themselves (counts and OnActivity) and then hand over to
// the implementation, so every provider is traced the same way.
class IAdProvider {
 public:
  virtual ~IAdProvider() = default;

  // Starts the service with the ad units of each format. The service announces
  // readiness later through OnInitialisationComplete.
  void Init(const std::vector<std::string>& rewardedVideoUnits,
            const std::vector<std::string>& bannerUnits,
            const std::vector<std::string>& interstitialUnits, bool logging);
  void LoadBanner();
  void ShowRewardedVideo();
  void ShowInterstitial();

  virtual bool IsInitialised() const = 0;
  virtual bool IsRewardedVideoAvailable() const = 0;
  virtual bool IsInterstitialReady() const = 0;
  virtual bool IsBannerShown() const = 0;

  // Raised once the service is ready; the text is the service's own message.
  Event<const std::string&> OnInitialisationComplete;
  // Raised when a rewarded video ends, and at once for a refused one.
  Event<RewardedResult> OnRewardedResult;
  // Every call above and every outcome, in order.
  Event<const AdActivity&> OnActivity;

  // What was asked so far (tests and the dump).
  struct Requests {
    int init = 0;
    int loadBanner = 0;
    int showRewarded = 0;
    int showInterstitial = 0;
    int refused = 0;
  };
  const Requests& requests() const { return requests_; }
  const AdUnitLists& units() const { return units_; }
  bool loggingEnabled() const { return logging_; }

 protected:
  virtual void DoInit() = 0;  // units() holds the new lists
  virtual void DoLoadBanner() = 0;
  virtual void DoShowRewardedVideo() = 0;
  virtual void DoShowInterstitial() = 0;

  // For implementations: announce readiness, report outcomes, refuse a request.
  void CompleteInitialisation(const std::string& message);
  void ReportRewardedResult(RewardedResult result);
  void ReportInterstitialClosed(std::string_view how);
  // Rewarded requests that are refused also report Failed.
  void Refuse(AdCall request, std::string_view why);

 private:
  void Note(AdCall call, std::string_view detail = {});

  Requests requests_;
  AdUnitLists units_;
  bool logging_ = false;
};

// The process-wide ad provider. The app installs one at start-up, before the game
// scene loads; until then, and after Set(nullptr), Get() answers with a provider that
// never initialises and has nothing to show.
class Ads {
 public:
  // Replacing the provider drops every subscription to the old one.
  static void Set(std::unique_ptr<IAdProvider> provider);
  static IAdProvider& Get();
};

}  // namespace engine
