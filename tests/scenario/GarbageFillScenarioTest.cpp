#include "ScenarioSupport.h"

namespace scenario {
namespace {

using nlohmann::json;

// On map 0 with its first three areas open and 50 coins: sail to the garbage fill's
// zone, pay, tap to start, fill two trucks and send them off, then hold on until the
// third bursts and keep holding until time is up; take no thanks. The cash rises by
// exactly the figure the end panel shows, which is the bills of the two trucks sent,
// and the boat comes back where it was with its hold.
TEST_F(ScenarioTest, TheGarbageFillIsPlayedFromTheSeaAndPaysItsTrucksButNotTheBurstOne) {
  json save = BaseSaveRecord();
  save["BalanceCoin"] = 50;
  save["unlocked"] = 0x01010107;
  WriteSave(save);
  const std::string zone = "Mexico/Content/Area2/MiniGameZone1/PopupCanvas/Popup/CoinButton";
  const std::vector<json> trace = Play(
      48,
      {R"({"t": 0.3, "do": "click", "target": "GameCanvas/MainMenu/PlayButton"})",
       R"({"t": 1.5, "do": "sail_to", "target": "minigame:1", "radius": 1, "timeout": 10, "stay": 0.6})",
       R"({"t": 11.9, "do": "dump"})", R"({"t": 12.0, "do": "click", "target": ")" + zone + R"("})",
       R"({"t": 12.5, "do": "dump"})", R"({"t": 13.0, "do": "tap", "at": [540, 960]})",
       R"({"t": 14.5, "do": "press", "at": [540, 960]})",
       R"({"t": 16.8, "do": "release", "at": [540, 960]})", R"({"t": 17.0, "do": "dump"})",
       R"({"t": 19.2, "do": "press", "at": [540, 960]})",
       R"({"t": 21.2, "do": "release", "at": [540, 960]})",
       R"({"t": 23.6, "do": "press", "at": [540, 960]})", R"({"t": 28.0, "do": "dump"})",
       R"({"t": 44.0, "do": "release", "at": [540, 960]})", R"({"t": 44.2, "do": "dump"})",
       R"({"t": 45.5, "do": "click", "target": "MiniGameCanvas/EndPanel/Card/NoThanksButton"})",
       R"({"t": 47.0, "do": "dump"})"},
      "--invariants --ads finish");
  std::vector<json> dumps;
  for (const json& l : trace)
    if (l["event"] == "dump") dumps.push_back(l);
  ASSERT_EQ(dumps.size(), 6u);
  const json& before = dumps[0];
  const json& inGame = dumps[1]["minigame"];
  EXPECT_EQ(inGame["sceneIndex"], 4);
  EXPECT_EQ(inGame["name"], "FillGarbage");
  EXPECT_FALSE(inGame["mainRootsActive"].get<bool>());
  EXPECT_EQ(dumps[1]["coins"], 40);
  EXPECT_EQ(inGame["game"]["garbageFill"]["pieces"], 36);

  const json& first = dumps[2]["minigame"]["game"]["garbageFill"];
  EXPECT_EQ(first["trucksSent"], 1);
  EXPECT_TRUE(first["truck"]["leaving"].get<bool>());
  const int firstLoad = first["billsPaid"].get<int>();
  EXPECT_GE(firstLoad, 14);
  EXPECT_LE(firstLoad, 25);

  const json& burst = dumps[3]["minigame"]["game"]["garbageFill"];
  EXPECT_EQ(burst["trucksSent"], 2);
  EXPECT_EQ(burst["trucksBurst"], 1);
  EXPECT_TRUE(burst["truck"]["burst"].get<bool>());
  EXPECT_EQ(burst["truck"]["load"], 0);
  const int paid = burst["billsPaid"].get<int>();
  EXPECT_GE(paid - firstLoad, 14);

  const json& end = dumps[4]["minigame"]["game"];
  EXPECT_TRUE(end["stopped"].get<bool>());
  EXPECT_TRUE(end["garbageFill"]["compleated"].get<bool>());
  EXPECT_EQ(end["garbageFill"]["trucksSent"], 2);  // the release after the stop sends nothing
  EXPECT_EQ(end["garbageFill"]["billsPaid"], paid);
  EXPECT_TRUE(end["end"]["shown"].get<bool>());
  const int figure = std::stoi(end["end"]["figure"].get<std::string>());
  EXPECT_EQ(figure, paid);

  const json& after = dumps[5];
  EXPECT_FALSE(after["minigame"]["running"].get<bool>());
  EXPECT_TRUE(after["minigame"]["mainRootsActive"].get<bool>());
  EXPECT_EQ(after["cash"].get<int>() - before["cash"].get<int>(), figure);
  EXPECT_EQ(after["boat"]["position"], before["boat"]["position"]);
  EXPECT_EQ(after["hold"]["load"], before["hold"]["load"]);
  EXPECT_EQ(CountAnalytics(trace, "FillGarbage_MiniGame_Enter", 0), 1);
  EXPECT_EQ(CountAnalytics(trace, "FillGarbage_MiniGame_Exit", 0), 1);
}

}  // namespace
}  // namespace scenario
