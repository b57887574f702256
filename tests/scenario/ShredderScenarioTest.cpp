#include "ScenarioSupport.h"

namespace scenario {
namespace {

using nlohmann::json;

// On map 0 with its first four areas open and 50 coins: sail to the shredder's zone, let the
// boat come to rest, pay, tap
// to start, push the first object in for a moment and let the hand let go of it, then
// keep the finger down to the end so each object goes in whole and the hand is hurt.
// Take no thanks: the cash rises by exactly the figure the end panel shows, and the
// boat comes back where it was with its hold.
TEST_F(ScenarioTest, TheShredderIsPlayedFromTheSeaAndTheSeaComesBackAsItWas) {
  json save = BaseSaveRecord();
  save["BalanceCoin"] = 50;
  save["unlocked"] = 0x0101010F;  // map 0 up to area 3, where the zone is; the boat starts there
  WriteSave(save);
  const std::string zone = "Mexico/Content/Area3/MiniGameZone2/PopupCanvas/Popup/CoinButton";
  const std::vector<json> trace = Play(
      46,
      {R"({"t": 0.3, "do": "click", "target": "GameCanvas/MainMenu/PlayButton"})",
       R"({"t": 1.5, "do": "sail_to", "target": "minigame:2", "radius": 1, "timeout": 10, "stay": 0.6})",
       R"({"t": 9.9, "do": "dump"})", R"({"t": 10.0, "do": "click", "target": ")" + zone + R"("})",
       R"({"t": 10.5, "do": "dump"})", R"({"t": 11.0, "do": "tap", "at": [540, 960]})",
       R"({"t": 11.5, "do": "press", "at": [540, 960]})",
       R"({"t": 12.0, "do": "release", "at": [540, 960]})", R"({"t": 12.1, "do": "dump"})",
       R"({"t": 16.0, "do": "dump"})", R"({"t": 17.0, "do": "press", "at": [540, 960]})",
       R"({"t": 28.0, "do": "dump"})", R"({"t": 42.0, "do": "release", "at": [540, 960]})",
       R"({"t": 43.3, "do": "dump"})",
       R"({"t": 43.5, "do": "click", "target": "MiniGameCanvas/EndPanel/Card/NoThanksButton"})",
       R"({"t": 45.0, "do": "dump"})"},
      "--invariants --ads finish");
  std::vector<json> dumps;
  for (const json& l : trace)
    if (l["event"] == "dump") dumps.push_back(l);
  ASSERT_EQ(dumps.size(), 7u);
  const json& before = dumps[0];
  json zoneDump;
  for (const json& z : before["minigame"]["zones"])
    if (z["miniGameID"] == 2) zoneDump = z;
  ASSERT_TRUE(zoneDump.is_object());
  EXPECT_EQ(zoneDump["scene"], 5);
  EXPECT_TRUE(zoneDump["popup"].get<bool>());

  const json& inGame = dumps[1]["minigame"];
  EXPECT_EQ(inGame["sceneIndex"], 5);
  EXPECT_EQ(inGame["name"], "Shredder");
  EXPECT_FALSE(inGame["mainRootsActive"].get<bool>());
  EXPECT_FALSE(inGame["game"]["started"].get<bool>());
  EXPECT_TRUE(inGame["game"]["shredder"]["object"].is_null());  // none before the tap
  EXPECT_EQ(dumps[1]["coins"], 40);

  // Half a second of pushing: some segments in, the release timer running.
  const json& pushed = dumps[2]["minigame"]["game"]["shredder"];
  const int first = pushed["object"]["shredded"].get<int>();
  EXPECT_GE(first, 2);
  EXPECT_LT(first, 5);
  EXPECT_TRUE(pushed["canQuit"].get<bool>());
  EXPECT_FALSE(pushed["canBeHit"].get<bool>());
  // Let go after the two seconds, unhurt, and back with a new object.
  const json& next = dumps[3]["minigame"]["game"]["shredder"];
  EXPECT_EQ(next["released"], 1);
  EXPECT_EQ(next["hits"], 0);
  EXPECT_EQ(next["spawned"], 2);
  EXPECT_EQ(next["object"]["shredded"], 0);
  // Held down: whole objects in, and a hurt hand.
  const json& held = dumps[4]["minigame"]["game"]["shredder"];
  EXPECT_GE(held["hits"].get<int>(), 1);

  const json& end = dumps[5]["minigame"]["game"];
  EXPECT_TRUE(end["stopped"].get<bool>());
  EXPECT_TRUE(end["shredder"]["finished"].get<bool>());
  EXPECT_GE(end["shredder"]["hits"].get<int>(), 2);
  EXPECT_TRUE(end["end"]["noThanks"].get<bool>());
  const int figure = std::stoi(end["end"]["figure"].get<std::string>());
  // Three bills a segment: the first object's few, then whole objects of 5 to 7.
  EXPECT_EQ(figure % 3, 0);
  EXPECT_GE(figure, 3 * (first + 5 * end["shredder"]["hits"].get<int>()));

  const json& after = dumps[6];
  EXPECT_FALSE(after["minigame"]["running"].get<bool>());
  EXPECT_TRUE(after["minigame"]["mainRootsActive"].get<bool>());
  EXPECT_EQ(after["cash"].get<int>() - before["cash"].get<int>(), figure);
  EXPECT_EQ(after["boat"]["position"], before["boat"]["position"]);
  EXPECT_EQ(after["hold"]["load"], before["hold"]["load"]);
  EXPECT_EQ(CountAnalytics(trace, "Shredder_MiniGame_Enter", 0), 1);
  EXPECT_EQ(CountAnalytics(trace, "Shredder_MiniGame_Exit", 0), 1);
}

// The autopilot in the shredder, without videos: it pushes each object in whole and
// lifts before the hand goes in, so the hand is never hurt, every segment pays and it
// leaves by "No, thanks" with the end panel's figure credited (read before the pilot
// sails off with the full hold it came with).
TEST_F(ScenarioTest, TheAutopilotShredsWholeObjectsWithoutHurtingTheHand) {
  json save = BaseSaveRecord();
  save["BalanceCoin"] = 50;
  save["unlocked"] = 0x0101010F;
  WriteSave(save);
  const std::string zone = "Mexico/Content/Area3/MiniGameZone2/PopupCanvas/Popup/CoinButton";
  const std::vector<json> trace = Play(
      44.5,
      {R"({"t": 0.3, "do": "click", "target": "GameCanvas/MainMenu/PlayButton"})",
       R"({"t": 1.5, "do": "sail_to", "target": "minigame:2", "radius": 1, "timeout": 10, "stay": 0.6})",
       R"({"t": 9.9, "do": "dump"})", R"({"t": 10.0, "do": "click", "target": ")" + zone + R"("})",
       R"({"t": 10.5, "do": "autoplay", "for": 33})", R"({"t": 41.5, "do": "dump"})",
       R"({"t": 44.0, "do": "dump"})"},
      "--invariants --ads fail");
  std::vector<json> dumps;
  for (const json& l : trace)
    if (l["event"] == "dump") dumps.push_back(l);
  ASSERT_EQ(dumps.size(), 3u);
  const json& end = dumps[1]["minigame"]["game"];
  ASSERT_TRUE(end["stopped"].get<bool>());
  const json& hand = end["shredder"];
  EXPECT_EQ(hand["hits"], 0);
  EXPECT_GE(hand["released"].get<int>(), 5);
  const int figure = std::stoi(end["end"]["figure"].get<std::string>());
  EXPECT_EQ(figure, 3 * hand["segmentsPaid"].get<int>());
  EXPECT_FALSE(dumps[2]["minigame"]["running"].get<bool>());
  EXPECT_EQ(dumps[2]["cash"].get<int>() - dumps[0]["cash"].get<int>(), figure);
  EXPECT_EQ(CountAnalytics(trace, "Shredder_MiniGame_Exit", 0), 1);
}

}  // namespace
}  // namespace scenario
