/*
 * Passes game events to two services: level events go to both, the rewarded and interstitial ones
 * to the social service, custom ones to the analytics service. The settings are loaded when the
 * instance registers, and their flag gates just the analytics half of a level event; custom events
 * do not consult it.
 */
#include "game/services/AnalyticsManager.h"

#include "engine/sdk/SocialEvents.h"
#include "game/core/MapData.h"

namespace game {

void AnalyticsManager::RegisterOnCreation() {
  Singleton<AnalyticsManager>::RegisterOnCreation();
  // An instance that lost the registration loads nothing, so its settings stay null.
  if (!IsInstance()) return;
  game::AnalyticSettings::RegisterAssetType();
  analyticSettings_ =
      Resources::Load<game::AnalyticSettings>(game::AnalyticSettings::kResourceName);
  if (!analyticSettings_)
    Debug::LogError(
        Format("AnalyticsManager: resource \"{0}\" is missing or not {1}; only social "
               "level events will be sent",
               game::AnalyticSettings::kResourceName, game::AnalyticSettings::kAssetType));
}

void AnalyticsManager::Init() {
  // A second instance is already on its way out; it must not report a second activation.
  if (!IsInstance()) return;
  // When the service still has to initialise, the activation waits for its callback. That callback
  // captures nothing, so it does not depend on this object still existing.
  engine::ISocialEvents& social = engine::SocialEvents::Get();
  if (social.IsInitialised())
    social.ActivateApp();
  else
    social.Init([] { engine::SocialEvents::Get().ActivateApp(); });
}

// The member pointer selects the analytics call, so the three level events share one order and one
// flag check. Completing level 3 calls LevelComplete(3), then logs "fb_mobile_level_achieved" with
// "fb_level" set to "Level 3".
void AnalyticsManager::SendLevelEvent(void (engine::IAnalytics::*analyticsEvent)(int),
                                      const char* socialName, const char* parameterName,
                                      int levelIndex) {
  // Without settings the analytics call is skipped, but the social event below still goes out.
  if (analyticSettings_ && analyticSettings_->Has(AnalyticSdkType::Vostrel))
    (engine::Analytics::Get().*analyticsEvent)(levelIndex);
  const std::string value = Format("Level {0}", levelIndex);
  engine::SocialEvents::Get().LogAppEvent(socialName, std::nullopt, {{parameterName, value}});
  Debug::Log(Format("{0}_{1}_{2}", socialName, parameterName, value));
}

void AnalyticsManager::SendLevelStartEvent(int levelIndex) {
  SendLevelEvent(&engine::IAnalytics::LevelStart, "Level_Start", "Level", levelIndex);
}

void AnalyticsManager::SendLevelCompleteEvent(int levelIndex) {
  SendLevelEvent(&engine::IAnalytics::LevelComplete, "fb_mobile_level_achieved", "fb_level",
                 levelIndex);
}

void AnalyticsManager::SendLevelFailEvent(int levelIndex) {
  SendLevelEvent(&engine::IAnalytics::LevelFail, "Level_Failed", "Level", levelIndex);
}

void AnalyticsManager::SendRewardedEvent() {
  engine::SocialEvents::Get().LogAppEvent("rewarded_show");
}

void AnalyticsManager::SendInterstitialEvent() {
  engine::SocialEvents::Get().LogAppEvent("ads_show");
}

void AnalyticsManager::SendCustomEvent(std::string_view name,
                                       const engine::AnalyticsParams& params) {
  // The map id is read at the moment of sending, so an event that belongs to an earlier map needs
  // the overload with an explicit number.
  SendCustomEvent(name, MapData::mapId, params);
}

void AnalyticsManager::SendCustomEvent(std::string_view name, int levelNumber,
                                       const engine::AnalyticsParams& params) {
  engine::Analytics::Get().CustomEvent(name, levelNumber, params);
}

std::string AnalyticsManager::EventName(std::string_view name, bool paidByVideo) {
  // "Open" stays "Open" when unpaid and becomes "RW_Open" when paid by video.
  return paidByVideo ? std::string(kRewardedPrefix) + std::string(name) : std::string(name);
}

std::string AnalyticsManager::MiniGameName(int sceneIndex) {
  switch (sceneIndex) {
    case 3:
      return "CrushGarbage";
    case 4:
      return "FillGarbage";
    case 5:
      return "Shredder";
    case 6:
      return "GameMachine";
    default:
      return "";
  }
}

}  // namespace game
