#include <regex>

#include "ScenarioSupport.h"

namespace scenario {
namespace {

using nlohmann::json;

// A new player handed to the autopilot with the default tuning: it plays the tutorial
// sea to its end, travels to map 0, clears its first area and opens the second, while
// the invariants hold every frame.
TEST_F(ScenarioTest, TheAutopilotPlaysTheTutorialAndOpensTheSecondAreaOfMapZero) {
  const fs::path trace = dir / "trace.jsonl";
  RunResult r = RunGame("--headless --autoplay --invariants --seconds 330 --trace '" +
                        trace.string() + "' " + Data());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("[invariant]"), std::string::npos) << r.out;
  // A progress line every simulated minute, then the summary.
  for (const char* minute : {"autoplay 0:01:00", "autoplay 0:05:00"})
    EXPECT_NE(r.out.find(minute), std::string::npos) << minute << "\n" << r.out;
  EXPECT_TRUE(
      std::regex_search(r.out, std::regex("autoplay summary: 0:05:[0-9]+ simulated, map 0")))
      << r.out;

  const std::vector<json> lines = ReadTrace(trace);
  EXPECT_EQ(CountAnalytics(lines, "Area_Unlocked", -4), 1);  // the tutorial's second area
  EXPECT_EQ(CountAnalytics(lines, "Area_Unlocked", 3), 1);   // area 1 of map 0
  EXPECT_EQ(CountAnalytics(lines, "level_start", 0), 1);

  json saved = ReadSave();
  EXPECT_EQ(saved["mapId"], 0);
  EXPECT_EQ(saved["unlocked"].get<int>() & 0xFF, 0b11);
  EXPECT_EQ(saved["cleared"].get<int>() & 1, 1);
  EXPECT_GT(saved["shipRank"].get<int>(), 0);  // it bought upgrades on the way
}

// The same seed plays the same game.
TEST_F(ScenarioTest, TheAutopilotIsDeterministicForASeed) {
  std::vector<std::string> summaries;
  for (int run = 0; run < 2; ++run) {
    fs::remove_all(dir / "data");
    RunResult r = RunGame("--headless --autoplay --seed 7 --seconds 40 " + Data());
    ASSERT_EQ(r.status, 0) << r.out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex("autoplay summary: [^\n]*"))) << r.out;
    summaries.push_back(m.str());
  }
  EXPECT_EQ(summaries[0], summaries[1]);
  EXPECT_NE(summaries[0].find("pieces sold"), std::string::npos);
}

// F9 hands the boat over: the autopilot presses Play and steers; F9 again takes it back.
TEST_F(ScenarioTest, FNineHandsTheBoatToTheAutopilotAndBack) {
  std::vector<json> trace =
      Play(8.1, {R"({"t": 0.2, "do": "key", "key": "F9"})", R"({"t": 5, "do": "dump"})",
                 R"({"t": 5.1, "do": "key", "key": "F9"})", R"({"t": 8, "do": "dump"})"});
  std::vector<json> dumps;
  for (const json& l : trace)
    if (l["event"] == "dump") dumps.push_back(l);
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_TRUE(dumps[0]["autopilot"]["on"].get<bool>());
  EXPECT_TRUE(dumps[0]["ui"]["views"]["HUD"].get<bool>());
  EXPECT_GT(dumps[0]["hold"]["load"].get<int>(), 0);  // it went collecting
  EXPECT_FALSE(dumps[1]["autopilot"]["on"].get<bool>());
  int summaries = 0;
  for (const json& l : trace) summaries += l["event"] == "autoplay_summary";
  EXPECT_EQ(summaries, 1);
}

}  // namespace
}  // namespace scenario
