/*
 * Reads the ad unit lists, starts the ad service with them, then runs on two coroutines: one waits
 * out the grace period and starts the other, which offers an interstitial after each interval.
 * Rewarded videos take a separate path: the caller's two callbacks are held until the service's
 * result event arrives. The paths meet in loop_ and inIgnoredTime, which tell a finished video
 * whether there is an interval to restart.
 */
#include "game/services/AdManager.h"

#include <nlohmann/json.hpp>

#include "engine/storage/KeyValueStore.h"
#include "game/core/TuningKeys.h"

namespace game {

namespace {

// The result feeds a warning and nothing else: an id that fails the test is still passed to the
// service.
bool LooksLikeAdUnitId(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Bad input costs no more than itself: a missing list gives no units, an entry that is not text is
// skipped, and an oddly shaped id is kept. So a list of one good id, the number 7 and "abc" yields
// two units.
std::vector<std::string> ReadUnits(const nlohmann::json& j, const char* field) {
  std::vector<std::string> units;
  auto it = j.find(field);
  if (it == j.end() || !it->is_array()) {
    Debug::LogError(Format("AdManager: \"{0}\" has no list \"{1}\"; no such ads will load",
                           AdManager::kAdUnitsResource, field));
    return units;
  }
  for (const auto& v : *it) {
    if (!v.is_string()) {
      Debug::LogError(Format("AdManager: \"{0}\": an entry of \"{1}\" is not text; skipped",
                             AdManager::kAdUnitsResource, field));
      continue;
    }
    units.push_back(v.get<std::string>());
    if (!LooksLikeAdUnitId(units.back()))
      Debug::LogWarning(
          Format("AdManager: \"{0}\": \"{1}\" in \"{2}\" is not 32 lowercase hex "
                 "digits; the ad network may reject it",
                 AdManager::kAdUnitsResource, units.back(), field));
  }
  return units;
}

}  // namespace

void AdManager::Init() {
  // A repeated Init starts over instead of running two grace periods and two loops.
  StopAllCoroutines();
  // The Listen calls below would otherwise add a second set of handlers, and one service start
  // would load the banner twice.
  StopListening();
  ignoredTime_ = {};
  // The old handle belongs to a stopped coroutine; emptying it makes interstitialLoopRunning()
  // false until the new grace period has passed.
  loop_ = {};
  inIgnoredTime = false;

  LoadAdUnits();
  engine::IAdProvider& sdk = engine::Ads::Get();
  // Joined before the service starts, so a service that is ready at once is not missed.
  Listen(sdk.OnRewardedResult, [this](engine::RewardedResult r) { RewardedAdResultCallback(r); });
  Listen(sdk.OnInitialisationComplete, [](const std::string&) { engine::Ads::Get().LoadBanner(); });
  sdk.Init(_rewardedVideoAdUnits, _bannerAdUnits, _interstitialAdUnits, /*logging=*/false);
  InterstitialSetup();
}

void AdManager::LoadAdUnits() {
  // Cleared before loading, so a repeated Init whose load fails does not keep the units of the
  // earlier one.
  _rewardedVideoAdUnits.clear();
  _bannerAdUnits.clear();
  _interstitialAdUnits.clear();
  nlohmann::json j;
  if (!Resources::LoadJson(kAdUnitsResource, j) || !j.is_object()) {
    Debug::LogError(
        Format("AdManager: resource \"{0}\" is missing or not an object; no ads will "
               "load",
               kAdUnitsResource));
    return;
  }
  _rewardedVideoAdUnits = ReadUnits(j, "rewardedVideo");
  _bannerAdUnits = ReadUnits(j, "banner");
  _interstitialAdUnits = ReadUnits(j, "interstitial");
}

void AdManager::InterstitialSetup() {
  _ignoredInterstitial = Tuning::Int(TuningKey::IgnoredInterstitial);
  // The tuning table keeps the interval positive: a non-positive one is rejected there.
  _LoopInterstitial = Tuning::Int(TuningKey::TrashInterstitial);
  // Started last because the coroutine reads the grace length and the loop it leads to reads the
  // interval.
  ignoredTime_ = StartCoroutine(IgnoredTime());
}

Routine AdManager::IgnoredTime() {
  inIgnoredTime = true;
  co_await WaitSeconds{static_cast<float>(_ignoredInterstitial)};
  // No wait lies between here and the start of the loop, so a video result finds either the grace
  // period or a running loop.
  inIgnoredTime = false;
  engine::KeyValueStore& prefs = engine::Prefs();
  const int requests = prefs.GetInt(kRequestStoreReviewKey, 0);
  // Each completed grace period adds one until the limit: 0, 1, 2, 3, and then the stored value
  // stays at 3.
  if (requests < kStoreReviewRequestsMax) prefs.SetInt(kRequestStoreReviewKey, requests + 1);
  loop_ = StartCoroutine(Interstitial());
}

// The wait comes before the offer, so with a grace of 60 and an interval of 90 the first offer
// falls 150 seconds after Init.
Routine AdManager::Interstitial() {
  for (;;) {
    co_await WaitSeconds{static_cast<float>(_LoopInterstitial)};
    PlayInterstitial();
  }
}

// Replacing the coroutine is what resets its wait: with an interval of 90, a restart 80 seconds
// into it moves the next offer from second 90 to second 170.
void AdManager::RestartInterstitialLoop() {
  StopCoroutine(loop_);
  loop_ = StartCoroutine(Interstitial());
}

void AdManager::PlayRewarded(std::function<void()> Finished, std::function<void()> Failed) {
  if (!Finished) {
    Debug::LogError("AdManager.PlayRewarded: a Finished callback is required; no video shown");
    if (Failed) Failed();
    // Leaves before the stores below, so a pair still pending from an earlier call survives a
    // rejected one.
    return;
  }
  // Both are stored before the video is requested, so a result delivered during that request
  // already finds them.
  onHoldFinished = std::move(Finished);
  onHoldFailed = std::move(Failed);
  engine::IAdProvider& sdk = engine::Ads::Get();
  if (sdk.IsRewardedVideoAvailable()) {
    OnShownAd.Invoke();
    sdk.ShowRewardedVideo();
  } else if (onHoldFailed) {
    // A copy: the callback may ask for another video and so replace the stored one.
    auto failed = onHoldFailed;
    failed();
  }
}

void AdManager::RewardedAdResultCallback(engine::RewardedResult result) {
  // The pair is taken out before either callback runs, so a callback may call PlayRewarded and the
  // new pair is not wiped afterwards.
  auto finished = std::move(onHoldFinished);
  auto failed = std::move(onHoldFailed);
  // A moved-from std::function has an unspecified value, hence the explicit reset.
  onHoldFinished = nullptr;
  onHoldFailed = nullptr;
  if (result == engine::RewardedResult::Finished) {
    // During the grace period there is no loop yet, so the timer is left alone.
    if (!inIgnoredTime && loop_) RestartInterstitialLoop();
    if (finished) finished();
  } else if (failed) {
    failed();
  }
}

void AdManager::PlayInterstitial() {
  // The query is tested first because calling an unset std::function throws.
  if (miniGameRunning && miniGameRunning()) return;
  if (wheelPanelActive && wheelPanelActive()) return;
  engine::IAdProvider& sdk = engine::Ads::Get();
  if (!sdk.IsInterstitialReady()) return;
  OnShownAd.Invoke();
  sdk.ShowInterstitial();
}

}  // namespace game
