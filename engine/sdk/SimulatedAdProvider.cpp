/*
 * Plays pretend ads against a countdown. DoInit and Show only set state and install the frame
 * hook; Advance, called by that hook or by a window, does the later work. It completes a pending
 * initialisation, runs the countdown down and lets the policy choose the ending. Every ending goes
 * through End, which clears showing_ and reports the outcome.
 */
#include "engine/sdk/SimulatedAdProvider.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {
struct PolicyName {
  AdPolicy policy;
  const char* name;
};
// Both name functions read this table, so a new policy needs a row here to be printed and parsed.
constexpr PolicyName kPolicyNames[] = {
    {AdPolicy::Finish, "finish"},
    {AdPolicy::Skip, "skip"},
    {AdPolicy::Fail, "fail"},
    {AdPolicy::None, "none"},
    {AdPolicy::Interactive, "interactive"},
};
}  // namespace

const char* AdPolicyName(AdPolicy policy) {
  for (const auto& p : kPolicyNames)
    if (p.policy == policy) return p.name;
  return "unknown";
}

// Matching is exact and case-sensitive; on failure `out` is left untouched.
bool ParseAdPolicy(std::string_view text, AdPolicy& out) {
  for (const auto& p : kPolicyNames) {
    if (text == p.name) {
      out = p.policy;
      return true;
    }
  }
  return false;
}

SimulatedAdProvider::SimulatedAdProvider(Settings settings) : settings_(settings) {
  // A negative length becomes 0, and such a video ends at the next Advance, not inside the show
  // call.
  settings_.videoSeconds = std::max(0.0f, settings_.videoSeconds);
}

SimulatedAdProvider::~SimulatedAdProvider() {
  // The hook captures `this`, so it must not outlive the provider.
  if (hook_) World::Get().RemoveHook(hook_);
}

void SimulatedAdProvider::Install() {
  World& world = World::Get();
  // Dropping the old hook first keeps a single one alive; two would run the countdown at double
  // speed.
  if (hook_) world.RemoveHook(hook_);
  hook_ = world.AddHook(
      FramePhase::FrameStart, [this] { Advance(Time::deltaTime()); }, kFrameStartOrder);
}

bool SimulatedAdProvider::Serves(const std::vector<std::string>& units) const {
  return initialised_ && !units.empty() && settings_.policy != AdPolicy::None;
}

bool SimulatedAdProvider::IsRewardedVideoAvailable() const {
  return !showing_ && Serves(units().rewardedVideo);
}

bool SimulatedAdProvider::IsInterstitialReady() const {
  return !showing_ && Serves(units().interstitial);
}

void SimulatedAdProvider::DoInit() {
  initialising_ = true;
  Install();
}

void SimulatedAdProvider::DoLoadBanner() {
  // Serves would refuse this as well; the separate test gives the more exact reason.
  if (!initialised_) return Refuse(AdCall::LoadBanner, "not initialised");
  if (!Serves(units().banner)) return Refuse(AdCall::LoadBanner, "no banner to load");
  bannerShown_ = true;
}

void SimulatedAdProvider::DoShowRewardedVideo() {
  if (!IsRewardedVideoAvailable()) return Refuse(AdCall::ShowRewarded, "no video available");
  Show(AdFormat::RewardedVideo);
}

void SimulatedAdProvider::DoShowInterstitial() {
  if (!IsInterstitialReady()) return Refuse(AdCall::ShowInterstitial, "no interstitial ready");
  Show(AdFormat::Interstitial);
}

void SimulatedAdProvider::Show(AdFormat format) {
  showing_ = Showing{format, settings_.videoSeconds};
  Install();
}

void SimulatedAdProvider::Advance(float seconds) {
  if (initialising_) {
    // Both flags change before the announcement, so a listener already finds the service
    // initialised and it is announced once per DoInit.
    initialising_ = false;
    initialised_ = true;
    CompleteInitialisation("simulated ad service ready");
  }
  if (!showing_) return;
  // Negative steps count as zero. A 0.5 second video advanced by 0.2 goes to 0.3, 0.1 and then 0,
  // where it ends.
  showing_->secondsLeft = std::max(0.0f, showing_->secondsLeft - std::max(0.0f, seconds));
  if (showing_->secondsLeft > 0.0f) return;
  // The policy is read now, not when the video started, so set_policy affects a video already
  // showing.
  switch (settings_.policy) {
    case AdPolicy::Finish:
      return End(RewardedResult::Finished, "finished");
    case AdPolicy::Skip:
      return End(RewardedResult::Skipped, "skipped");
    case AdPolicy::Fail:
    case AdPolicy::None:  // switched off while a video showed
      return End(RewardedResult::Failed, "failed");
    case AdPolicy::Interactive:
      // showing_ stays set at zero seconds, so no other ad is available until Close or Skip.
      return;  // the player closes it
  }
}

bool SimulatedAdProvider::Close() {
  if (!showing_ || showing_->secondsLeft > 0.0f) return false;
  End(RewardedResult::Finished, "closed");
  return true;
}

bool SimulatedAdProvider::Skip() {
  if (!showing_) return false;
  End(RewardedResult::Skipped, "skipped");
  return true;
}

// Needs showing_ to hold a video. Only a rewarded video uses rewardedResult, and only an
// interstitial uses `how`.
void SimulatedAdProvider::End(RewardedResult rewardedResult, std::string_view how) {
  // Cleared first: whoever hears the outcome may ask for the next video at once.
  const AdFormat format = showing_->format;
  showing_.reset();
  if (format == AdFormat::RewardedVideo)
    ReportRewardedResult(rewardedResult);
  else
    ReportInterstitialClosed(how);
}

}  // namespace engine
