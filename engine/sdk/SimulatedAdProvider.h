#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/sdk/AdProvider.h"

namespace engine {

// How the simulated videos end.
enum class AdPolicy {
  Finish,       // each video plays to its end (rewarded: Finished)
  Skip,         // each video is skipped at its end (rewarded: Skipped)
  Fail,         // each video fails at its end (rewarded: Failed)
  None,         // nothing is ever available, so nothing shows
  Interactive,  // a video waits for Close or Skip (the windowed overlay's player)
};
const char* AdPolicyName(AdPolicy policy);  // "finish", "skip", "fail", "none", "interactive"
// Reads one of the names above; false for anything else.
bool ParseAdPolicy(std::string_view text, AdPolicy& out);

enum class AdFormat { RewardedVideo, Interstitial };

// A local stand-in for an ad mediation service, for headless runs and the window.
//
// Initialisation completes on the next frame. A format is available once the
// service is ready, while it has at least one ad unit, no video is showing and the
// policy is not None. A shown video counts down `videoSeconds` of game time (driven
// by a FrameStart hook, or by Advance() from a window that pauses the world while the
// video is up); at zero the policy ends it, or in Interactive mode it waits for the
// player's Close. Skip ends it at any time.
//
// The frame hook is installed by Init and every show request (so a test's world reset
// with cleared hooks does not strand a video) and removed when the provider is freed.
class SimulatedAdProvider final : public IAdProvider {
 public:
  struct Settings {
    AdPolicy policy = AdPolicy::Finish;
    float videoSeconds = 0.5f;  // = 0.5 // seconds a video runs; the windowed overlay uses 5
  };

  explicit SimulatedAdProvider(Settings settings);
  SimulatedAdProvider() : SimulatedAdProvider(Settings{}) {}
  ~SimulatedAdProvider() override;
  SimulatedAdProvider(const SimulatedAdProvider&) = delete;
  SimulatedAdProvider& operator=(const SimulatedAdProvider&) = delete;

  bool IsInitialised() const override { return initialised_; }
  bool IsRewardedVideoAvailable() const override;
  bool IsInterstitialReady() const override;
  bool IsBannerShown() const override { return bannerShown_; }

  const Settings& settings() const { return settings_; }
  void set_policy(AdPolicy policy) { settings_.policy = policy; }

  // The video on screen, for the overlay: its format and the countdown left.
  struct Showing {
    AdFormat format;
    float secondsLeft;
  };
  const std::optional<Showing>& showing() const { return showing_; }

  // The player's buttons. Close works once the countdown is over (a rewarded video
  // then counts as Finished); Skip works while anything shows (rewarded: Skipped).
  // Both return whether they did anything.
  bool Close();
  bool Skip();

  // Moves the countdown on by `seconds`; ends the video when the policy says so.
  void Advance(float seconds);
  // (Re)installs the FrameStart hook that calls Advance with the frame's game time.
  void Install();

  static constexpr int kFrameStartOrder = 100;  // after input

 protected:
  void DoInit() override;
  void DoLoadBanner() override;
  void DoShowRewardedVideo() override;
  void DoShowInterstitial() override;

 private:
  void Show(AdFormat format);
  void End(RewardedResult rewardedResult, std::string_view how);
  bool Serves(const std::vector<std::string>& units) const;

  Settings settings_;
  bool initialising_ = false;
  bool initialised_ = false;
  bool bannerShown_ = false;
  std::optional<Showing> showing_;
  uint64_t hook_ = 0;
};

}  // namespace engine
