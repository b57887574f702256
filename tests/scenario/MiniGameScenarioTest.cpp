#include "ScenarioSupport.h"

namespace scenario {
namespace {

using nlohmann::json;

// On map 0 with 50 coins: sail to the claw machine's zone, pay, tap to start, hold the
// finger down until the ducks are gone, take no thanks. The cash rises by exactly the
// figure the end panel shows, no interstitial plays inside, and the boat comes back
// where it was with its hold.
TEST_F(ScenarioTest, TheClawMachineIsPlayedFromTheSeaAndTheSeaComesBackAsItWas) {
  json save = BaseSaveRecord();
  save["BalanceCoin"] = 50;
  WriteSave(save);
  // Interstitials offered every 5 s from the start: on the sea they play, inside none.
  const fs::path config = dir / "remote.json";
  std::ofstream(config) << R"({"_IgnoredInterstitial": 0, "_TrashInterstitial": 5})";
  const std::string zone = "Mexico/Content/Area0/MiniGameZone3/PopupCanvas/Popup/CoinButton";
  const std::vector<json> trace = Play(
      52,
      {R"({"t": 0.3, "do": "click", "target": "GameCanvas/MainMenu/PlayButton"})",
       R"({"t": 1.5, "do": "sail_to", "target": "minigame:3", "radius": 1, "timeout": 10, "stay": 0.6})",
       R"({"t": 11.9, "do": "dump"})", R"({"t": 12.0, "do": "click", "target": ")" + zone + R"("})",
       R"({"t": 12.5, "do": "dump"})", R"({"t": 13.0, "do": "tap", "at": [540, 960]})",
       R"({"t": 13.5, "do": "press", "at": [540, 960]})", R"({"t": 20.0, "do": "dump"})",
       R"({"t": 45.0, "do": "release", "at": [540, 960]})", R"({"t": 45.1, "do": "dump"})",
       R"({"t": 45.5, "do": "click", "target": "MiniGameCanvas/EndPanel/Card/NoThanksButton"})",
       R"({"t": 47.0, "do": "dump"})"},
      "--invariants --ads finish --remote-config '" + config.string() + "'");
  std::vector<json> dumps;
  int interstitials = 0, outside = 0;
  bool inside = false;
  for (const json& l : trace) {
    if (l["event"] == "dump") dumps.push_back(l);
    if (l["event"] == "analytics" && l["name"] == "GameMachine_MiniGame_Enter") inside = true;
    if (l["event"] == "analytics" && l["name"] == "GameMachine_MiniGame_Exit") inside = false;
    if (l["event"] == "ad" && l["call"] == "show_interstitial")
      ++(inside ? interstitials : outside);
  }
  ASSERT_EQ(dumps.size(), 5u);
  const json& before = dumps[0];
  json claw;
  for (const json& z : before["minigame"]["zones"])
    if (z["miniGameID"] == 3) claw = z;
  ASSERT_FALSE(claw.is_null());
  EXPECT_TRUE(claw["popup"].get<bool>());
  EXPECT_TRUE(claw["coinButtonInteractable"].get<bool>());
  const json& inGame = dumps[1]["minigame"];
  EXPECT_TRUE(inGame["running"].get<bool>());
  EXPECT_EQ(inGame["sceneIndex"], 6);
  EXPECT_EQ(inGame["name"], "GameMachine");
  EXPECT_FALSE(inGame["mainRootsActive"].get<bool>());
  EXPECT_FALSE(inGame["game"]["started"].get<bool>());
  EXPECT_EQ(dumps[1]["coins"], 40);
  const json& playing = dumps[2]["minigame"]["game"];
  EXPECT_TRUE(playing["started"].get<bool>());
  EXPECT_GT(playing["claw"]["dropped"].get<int>(), 3);
  const json& end = dumps[3]["minigame"]["game"];
  EXPECT_TRUE(end["stopped"].get<bool>());
  EXPECT_EQ(end["claw"]["ducksLeft"], 0);
  EXPECT_GT(end["timerLeft"].get<double>(), 0.0);  // the last duck stopped it
  EXPECT_TRUE(end["end"]["shown"].get<bool>());
  EXPECT_TRUE(end["end"]["noThanks"].get<bool>());
  const int figure = std::stoi(end["end"]["figure"].get<std::string>());
  EXPECT_GT(figure, 0);
  const json& after = dumps[4];
  EXPECT_FALSE(after["minigame"]["running"].get<bool>());
  EXPECT_TRUE(after["minigame"]["mainRootsActive"].get<bool>());
  EXPECT_EQ(after["cash"].get<int>() - before["cash"].get<int>(), figure);
  EXPECT_EQ(after["boat"]["position"], before["boat"]["position"]);
  EXPECT_EQ(after["hold"]["load"], before["hold"]["load"]);
  EXPECT_EQ(CountAnalytics(trace, "GameMachine_MiniGame_Enter", 0), 1);
  EXPECT_EQ(CountAnalytics(trace, "GameMachine_MiniGame_Exit", 0), 1);
  EXPECT_EQ(CountAnalytics(trace, "RW_GameMachine_MiniGame_Exit", 0), 0);
  EXPECT_EQ(interstitials, 0);
  EXPECT_GT(outside, 0);
}

}  // namespace
}  // namespace scenario
