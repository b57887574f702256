#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/sdk/Analytics.h"
#include "game/core/Singleton.h"
#include "game/services/AnalyticSettings.h"

namespace game {

// Starts the social service and reports the three level events to the analytics and
// social services. Every other analytics event of the game goes through
// SendCustomEvent, so the level number rule lives in one place. The scene holds one;
// like every singleton, Instance() makes one when the scene has none.
class AnalyticsManager : public Singleton<AnalyticsManager> {
 public:
  static constexpr const char* kTypeName = "AnalyticsManager";
  static constexpr const char* kRewardedPrefix = "RW_";

  // The loaded "Analytics Settings", or null when the resource is missing or not of
  // its type; then no flag is set and only the social level events go out.
  const game::AnalyticSettings* AnalyticSettings() const { return analyticSettings_.get(); }

  void Start() override { Init(); }
  // Reports the app activation to the social service, initialising it first if needed.
  void Init();

  // The level number is the level's LevelId. Each sends the analytics level event when
  // the Vostrel flag is set, then the social app event, and logs one debug line
  // "<event>_<parameter>_<value>", e.g. "Level_Start_Level_Level 3".
  void SendLevelStartEvent(int levelIndex);
  void SendLevelCompleteEvent(int levelIndex);
  void SendLevelFailEvent(int levelIndex);

  void SendRewardedEvent();      // social "rewarded_show"
  void SendInterstitialEvent();  // social "ads_show"

  // A custom analytics event with the current map id as its level number (-1 on the
  // tutorial map), or with an explicit level number for the events that use another.
  static void SendCustomEvent(std::string_view name, const engine::AnalyticsParams& params = {});
  static void SendCustomEvent(std::string_view name, int levelNumber,
                              const engine::AnalyticsParams& params = {});
  // `name` with "RW_" in front when the action was paid for by a rewarded video.
  static std::string EventName(std::string_view name, bool paidByVideo);
  // The mini-game name of a mini-game scene index: 3 "CrushGarbage", 4 "FillGarbage",
  // 5 "Shredder", 6 "GameMachine"; any other index gives "".
  static std::string MiniGameName(int sceneIndex);

 protected:
  // The first instance wins and loads the settings; a later one destroys its object.
  void RegisterOnCreation() override;

 private:
  void SendLevelEvent(void (engine::IAnalytics::*analyticsEvent)(int), const char* socialName,
                      const char* parameterName, int levelIndex);
  bool IsInstance() const { return Registered() == this; }

  std::shared_ptr<game::AnalyticSettings> analyticSettings_;
};

}  // namespace game
