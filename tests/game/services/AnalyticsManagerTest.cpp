/*
 * Checks which events the AnalyticsManager sends, under what names and to which of two services.
 * The fixture's fakes for the analytics and the social service keep the events they receive, and
 * the tests compare these lists and the log. Level events go to the social service whatever the
 * settings, and to the analytics service when the settings asset loads and carries its flag.
 * Custom events go to analytics with the map id as their level, and ad events go to the social
 * service alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "game/core/MapData.h"
#include "game/services/AnalyticsManager.h"

namespace game::test {
namespace {

using engine::AnalyticsEventType;
using engine::SocialEventType;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct AnalyticsManagerTest : ServicesTest {
  // Writes an "Analytics Settings" asset with these flags into a resource folder of
  // the test and points the resources there.
  void UseSettings(int sdkType) {
    const auto root = dir_ / "res";
    std::filesystem::create_directories(root);
    std::ofstream(root / "Analytics Settings.json")
        << R"({"type": "AnalyticSettings", "sdkType": )" << sdkType << "}";
    engine::Resources::SetRoot(root.string());
  }
  // The names matter in the test with two managers, where they tell the objects apart in the
  // scene.
  AnalyticsManager* Make(const char* name = "AnalyticsManager") {
    return GameObject::Create(name)->AddComponent<AnalyticsManager>();
  }
  std::vector<std::string> SocialNames() const {
    std::vector<std::string> out;
    for (const auto& e : social_->events) out.push_back(e.name);
    return out;
  }
};

// One kind of level event: the method that sends it, as a member pointer so that one loop can call
// them all, and what each service should get from it.
struct LevelCase {
  void (AnalyticsManager::*send)(int);
  AnalyticsEventType analyticsType;
  const char* socialName;
  const char* parameter;
};

// Completing a level differs from the other two in its parameter as well as in its name.
const LevelCase kLevelCases[] = {
    {&AnalyticsManager::SendLevelStartEvent, AnalyticsEventType::LevelStart, "Level_Start",
     "Level"},
    {&AnalyticsManager::SendLevelCompleteEvent, AnalyticsEventType::LevelComplete,
     "fb_mobile_level_achieved", "fb_level"},
    {&AnalyticsManager::SendLevelFailEvent, AnalyticsEventType::LevelFail, "Level_Failed", "Level"},
};

TEST_F(AnalyticsManagerTest, LevelEventsGoToBothServicesWithOneLogLineEach) {
  AnalyticsManager* m = Make();
  ASSERT_NE(m->AnalyticSettings(), nullptr);  // the shipped asset switches Vostrel on
  for (const LevelCase& c : kLevelCases) {
    SCOPED_TRACE(c.socialName);
    // Emptied on each turn, since the checks below expect exactly one event per service and one
    // log line.
    analytics_->events.clear();
    social_->events.clear();
    lines_.clear();
    (m->*c.send)(3);
    ASSERT_EQ(analytics_->events.size(), 1u);
    EXPECT_EQ(analytics_->events[0].type, c.analyticsType);
    EXPECT_EQ(analytics_->events[0].level, 3);
    EXPECT_TRUE(analytics_->events[0].params.empty());
    ASSERT_EQ(social_->events.size(), 1u);
    const engine::SocialEvent& s = social_->events[0];
    EXPECT_EQ(s.name, c.socialName);
    EXPECT_FALSE(s.valueToSum);
    EXPECT_EQ(s.params, (engine::SocialParams{{c.parameter, "Level 3"}}));
    ASSERT_EQ(lines_.size(), 1u);
    // Name, parameter and value joined by underscores, such as Level_Start_Level_Level 3.
    EXPECT_EQ(lines_[0].message, std::string(c.socialName) + "_" + c.parameter + "_Level 3");
  }
}

TEST_F(AnalyticsManagerTest, TheStartOfLevelThreeLogsItsLine) {
  Make()->SendLevelStartEvent(3);
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_EQ(lines_[0].type, engine::LogType::Log);
  EXPECT_EQ(lines_[0].message, "Level_Start_Level_Level 3");
}

TEST_F(AnalyticsManagerTest, WithoutTheVostrelFlagOnlySocialLevelEventsAreSent) {
  // Two other bits are set, so the asset loads with flags in it and still lacks the one that lets
  // level events through to analytics.
  UseSettings(1 | 4);
  AnalyticsManager* m = Make();
  ASSERT_NE(m->AnalyticSettings(), nullptr);
  EXPECT_FALSE(m->AnalyticSettings()->Has(AnalyticSdkType::Vostrel));
  for (const LevelCase& c : kLevelCases) (m->*c.send)(-1);
  EXPECT_TRUE(analytics_->events.empty());
  EXPECT_THAT(SocialNames(),
              ElementsAre("Level_Start", "fb_mobile_level_achieved", "Level_Failed"));
  // The level number is passed on unchecked, so -1 appears in the text as it is.
  EXPECT_EQ(social_->events[0].params.at("Level"), "Level -1");
}

TEST_F(AnalyticsManagerTest, AMissingSettingsAssetIsReportedAndSendsOnlySocialLevelEvents) {
  // The folder does not exist, so no settings can load and the getter returns null; the manager
  // still works and sends its social event.
  engine::Resources::SetRoot((dir_ / "nothing").string());
  AnalyticsManager* m = Make();
  EXPECT_EQ(m->AnalyticSettings(), nullptr);
  EXPECT_THAT(Logged(engine::LogType::Error), ElementsAre(HasSubstr("Analytics Settings")));
  m->SendLevelCompleteEvent(2);
  EXPECT_TRUE(analytics_->events.empty());
  EXPECT_THAT(SocialNames(), ElementsAre("fb_mobile_level_achieved"));
}

TEST_F(AnalyticsManagerTest, ASettingsAssetWithBadFlagsDoesNotLoad) {
  UseSettings(-2);
  EXPECT_EQ(Make()->AnalyticSettings(), nullptr);
  // Two errors in this order: the asset's own about the flags, then the manager's about what it
  // will still send.
  EXPECT_THAT(Logged(engine::LogType::Error),
              ElementsAre(HasSubstr("sdkType"), HasSubstr("only social")));
}

TEST_F(AnalyticsManagerTest, CustomEventsCarryTheMapIdAndMinusOneOnTheTutorialMap) {
  MapData::mapId = -1;
  AnalyticsManager::SendCustomEvent("Drone_Rent");
  MapData::mapId = 2;
  // True puts RW_ in front of the name; false, as in the last check, leaves it alone.
  AnalyticsManager::SendCustomEvent(AnalyticsManager::EventName("Ship_Picker_Rank", true),
                                    {{"Picker_Rank", 4}});
  // A level given by the caller takes the place of the map id: 3 + 14 + 2 = 19 is sent although
  // the map is 2.
  AnalyticsManager::SendCustomEvent("Area_Unlocked", 3 + 7 * 2 + 2);
  ASSERT_EQ(analytics_->events.size(), 3u);
  EXPECT_EQ(analytics_->events[0].name, "Drone_Rent");
  EXPECT_EQ(analytics_->events[0].level, -1);
  EXPECT_EQ(analytics_->events[1].name, "RW_Ship_Picker_Rank");
  EXPECT_EQ(analytics_->events[1].level, 2);
  EXPECT_EQ(analytics_->events[1].params, (engine::AnalyticsParams{{"Picker_Rank", 4}}));
  EXPECT_EQ(analytics_->events[2].level, 19);
  for (const auto& e : analytics_->events) EXPECT_EQ(e.type, AnalyticsEventType::Custom);
  EXPECT_EQ(AnalyticsManager::EventName("SpeedBooster", false), "SpeedBooster");
}

TEST_F(AnalyticsManagerTest, MiniGameNamesFollowTheirSceneIndex) {
  // Scenes 3 to 6 have names; 2 and 7, just outside on either side, give an empty text.
  const std::pair<int, const char*> cases[] = {{3, "CrushGarbage"},
                                               {4, "FillGarbage"},
                                               {5, "Shredder"},
                                               {6, "GameMachine"},
                                               {2, ""},
                                               {7, ""}};
  for (auto [index, name] : cases) EXPECT_EQ(AnalyticsManager::MiniGameName(index), name) << index;
}

TEST_F(AnalyticsManagerTest, ASecondManagerDestroysItsOwnObjectAndLeavesTheFirst) {
  AnalyticsManager* first = Make("First");
  // Held through a Ref, which reads as null once the object is destroyed; a raw pointer could not
  // show that.
  engine::Ref<GameObject> second = Make("Second")->gameObject();
  RunFrames(1);
  EXPECT_EQ(second.get(), nullptr);
  EXPECT_EQ(AnalyticsManager::Instance(), first);
  EXPECT_EQ(Logged(engine::LogType::Error).size(), 0u);
  // Only the survivor started the social service: one initialisation, one activation.
  std::vector<SocialEventType> types;
  for (const auto& e : social_->events) types.push_back(e.type);
  EXPECT_THAT(types, ElementsAre(SocialEventType::Initialise, SocialEventType::ActivateApp));
}

TEST_F(AnalyticsManagerTest, StartingWithTheSocialServiceUpOnlyReportsTheActivation) {
  social_->Init();
  // Clears what Init() itself recorded, so the list holds just what the manager adds.
  social_->events.clear();
  Make();
  RunFrames(1);
  ASSERT_EQ(social_->events.size(), 1u);
  EXPECT_EQ(social_->events[0].type, SocialEventType::ActivateApp);
}

TEST_F(AnalyticsManagerTest, AdEventsAreSocialEventsWithoutParameters) {
  AnalyticsManager* m = Make();
  m->SendRewardedEvent();
  m->SendInterstitialEvent();
  // No frame has run since Make(), so the start-up events seen in the two tests above are not in
  // this list.
  EXPECT_THAT(SocialNames(), ElementsAre("rewarded_show", "ads_show"));
  for (const auto& e : social_->events) {
    EXPECT_TRUE(e.params.empty());
    EXPECT_FALSE(e.valueToSum);
  }
  // Empty even with the shipped settings, under which level events do reach the analytics service.
  EXPECT_TRUE(analytics_->events.empty());
}

}  // namespace
}  // namespace game::test
