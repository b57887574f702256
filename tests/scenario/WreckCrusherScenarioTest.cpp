#include "ScenarioSupport.h"

namespace scenario {
namespace {

using nlohmann::json;

// On map 0 with the second area open and 50 coins: sail to the wreck crusher's zone,
// pay, tap to start, slam the press in short strokes until the countdown ends, take no
// thanks. The finger held in the first second leaves the press parked; the cash rises
// by exactly the figure the end panel shows, which the crushed items' bills make up;
// and the boat comes back where it was with its hold.
TEST_F(ScenarioTest, TheWreckCrusherIsPlayedFromTheSeaAndTheSeaComesBackAsItWas) {
  json save = BaseSaveRecord();
  save["BalanceCoin"] = 50;
  save["unlocked"] = 16843009 + 2;  // area 1 of map 0 too, where the crusher's zone is
  WriteSave(save);
  const std::string zone = "Mexico/Content/Area1/MiniGameZone0/PopupCanvas/Popup/CoinButton";
  std::vector<std::string> script = {
      R"({"t": 0.3, "do": "click", "target": "GameCanvas/MainMenu/PlayButton"})",
      R"({"t": 1.5, "do": "sail_to", "target": "minigame:0", "radius": 1, "timeout": 10, "stay": 0.6})",
      R"({"t": 11.9, "do": "dump"})",
      R"({"t": 12.0, "do": "click", "target": ")" + zone + R"("})",
      R"({"t": 12.5, "do": "dump"})",
      R"({"t": 13.0, "do": "tap", "at": [540, 960]})",
      R"({"t": 13.2, "do": "press", "at": [540, 960]})",
      R"({"t": 13.8, "do": "dump"})"};
  // Strokes of 0.4 s down, 0.4 s up from 14 s to the end of the countdown at 43 s.
  for (int k = 0; k < 36; ++k) {
    const double t = 14.0 + 0.8 * k;
    script.push_back(R"({"t": )" + std::to_string(t) + R"(, "do": "release", "at": [540, 960]})");
    script.push_back(R"({"t": )" + std::to_string(t + 0.4) +
                     R"(, "do": "press", "at": [540, 960]})");
  }
  script.push_back(R"({"t": 20.3, "do": "dump"})");
  script.push_back(R"({"t": 44.0, "do": "release", "at": [540, 960]})");
  script.push_back(R"({"t": 45.1, "do": "dump"})");
  script.push_back(
      R"({"t": 45.5, "do": "click", "target": "MiniGameCanvas/EndPanel/Card/NoThanksButton"})");
  script.push_back(R"({"t": 47.0, "do": "dump"})");
  const std::vector<json> trace = Play(48, script, "--invariants --ads finish");
  std::vector<json> dumps;
  for (const json& l : trace)
    if (l["event"] == "dump") dumps.push_back(l);
  ASSERT_EQ(dumps.size(), 6u);
  const json& before = dumps[0];
  EXPECT_TRUE(ZoneOf(before, 0)["popup"].get<bool>());
  const json& inGame = dumps[1]["minigame"];
  EXPECT_EQ(inGame["sceneIndex"], 3);
  EXPECT_EQ(inGame["name"], "CrushGarbage");
  EXPECT_FALSE(inGame["mainRootsActive"].get<bool>());
  EXPECT_EQ(dumps[1]["coins"], 40);
  const json& early = dumps[2]["minigame"]["game"]["crusher"];
  EXPECT_FALSE(early["armed"].get<bool>());
  EXPECT_EQ(early["down"], 0.0);
  const json& playing = dumps[3]["minigame"]["game"]["crusher"];
  EXPECT_TRUE(playing["armed"].get<bool>());
  EXPECT_TRUE(playing["spawning"].get<bool>());
  EXPECT_GT(playing["itemsCrushed"].get<int>(), 0);
  const json& end = dumps[4]["minigame"]["game"];
  EXPECT_TRUE(end["stopped"].get<bool>());
  EXPECT_EQ(end["timerLeft"], 0.0);
  EXPECT_TRUE(end["end"]["noThanks"].get<bool>());
  EXPECT_FALSE(end["crusher"]["armed"].get<bool>());
  EXPECT_FALSE(end["crusher"]["spawning"].get<bool>());
  const int crushed = end["crusher"]["itemsCrushed"].get<int>();
  const int bills = end["crusher"]["bills"].get<int>();
  EXPECT_GT(crushed, 10);
  EXPECT_GE(bills, 3 * crushed);
  EXPECT_LE(bills, 4 * crushed);
  const int figure = std::stoi(end["end"]["figure"].get<std::string>());
  EXPECT_EQ(figure, bills);  // every bill has landed
  const json& after = dumps[5];
  EXPECT_FALSE(after["minigame"]["running"].get<bool>());
  EXPECT_TRUE(after["minigame"]["mainRootsActive"].get<bool>());
  EXPECT_EQ(after["cash"].get<int>() - before["cash"].get<int>(), figure);
  EXPECT_EQ(after["boat"]["position"], before["boat"]["position"]);
  EXPECT_EQ(after["hold"]["load"], before["hold"]["load"]);
  EXPECT_EQ(CountAnalytics(trace, "CrushGarbage_MiniGame_Enter", 0), 1);
  EXPECT_EQ(CountAnalytics(trace, "CrushGarbage_MiniGame_Exit", 0), 1);
  EXPECT_EQ(CountAnalytics(trace, "RW_CrushGarbage_MiniGame_Exit", 0), 0);
}

}  // namespace
}  // namespace scenario
