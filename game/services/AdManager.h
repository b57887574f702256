#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/sdk/AdProvider.h"
#include "game/core/Singleton.h"

namespace game {

// The one gate between the game and the ad service: starts the service with the
// game's ad units, loads the banner once the service is ready, offers an interstitial
// at a fixed interval after a start-up grace period, and plays rewarded videos for the
// features that pay with one. Nothing else talks to the ad service.
//
// The ad units come from the resource "Ad Units":
//   {"rewardedVideo": ["<id>"], "banner": ["<id>"], "interstitial": ["<id>"]}
class AdManager : public Singleton<AdManager>, public IManager {
 public:
  static constexpr const char* kTypeName = "AdManager";
  static constexpr const char* kAdUnitsResource = "Ad Units";
  static constexpr const char* kRequestStoreReviewKey = "RequestStoreReview";
  static constexpr int kStoreReviewRequestsMax = 3;

  // Raised just before a rewarded video or an interstitial is asked of the service.
  Event<> OnShownAd;
  bool inIgnoredTime = false;            // the start-up grace period is running
  int32_t _ignoredInterstitial = 0;      // seconds of start-up grace; read in Init from tuning
  int32_t _LoopInterstitial = 0;         // seconds between interstitial offers; read in Init
  std::function<void()> onHoldFinished;  // the pending rewarded video's payout
  std::function<void()> onHoldFailed;    // and what runs when it does not pay; may be empty

  const std::vector<std::string>& bannerAdUnits() const { return _bannerAdUnits; }
  const std::vector<std::string>& interstitialAdUnits() const { return _interstitialAdUnits; }
  const std::vector<std::string>& rewardedVideoAdUnits() const { return _rewardedVideoAdUnits; }

  // Query points of the features that suppress an interstitial offer. Unset means
  // "no": the mini-game framework sets the first (true while a mini-game runs), the
  // game screen the second (true while its wheel-of-fortune panel is active).
  static inline std::function<bool()> miniGameRunning;
  static inline std::function<bool()> wheelPanelActive;

  // Called by the game manager during start-up (only when the scene has an AdManager).
  // Calling it again starts over.
  void Init() override;
  void EndInit() override {}

  // Stores the pair (replacing any pending one) and asks for a rewarded video; the
  // result arrives later through RewardedAdResultCallback. With no video available,
  // `Failed` (if given) runs at once. `Finished` is required.
  void PlayRewarded(std::function<void()> Finished, std::function<void()> Failed = nullptr);
  // Finished: restarts the interstitial interval once the grace period is over, then
  // pays out. Skipped or Failed: runs the failure callback. Either way the pending pair
  // is used up, so a video pays out at most once.
  void RewardedAdResultCallback(engine::RewardedResult result);
  // Offers an interstitial now, unless a mini-game runs, the wheel panel is open, or
  // none is ready; a dropped offer is not retried early.
  void PlayInterstitial();

  bool interstitialLoopRunning() const { return static_cast<bool>(loop_); }

 private:
  void LoadAdUnits();
  void InterstitialSetup();
  void RestartInterstitialLoop();
  Routine IgnoredTime();
  Routine Interstitial();

  std::vector<std::string> _bannerAdUnits;
  std::vector<std::string> _interstitialAdUnits;
  std::vector<std::string> _rewardedVideoAdUnits;
  Coroutine ignoredTime_;
  Coroutine loop_;
};

}  // namespace game
