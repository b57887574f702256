/*
 * Runs the game twice, headless, on one data folder and judges it by the dumps in its traces. The
 * first run starts from a written save and preferences, follows a timed script that sells trash,
 * opens the quest panel and clicks claim twice, and dumps the state around those steps. The second
 * run gets nothing but that folder, so a claim it shows must have been stored by the first.
 */
#include <fstream>

#include "ScenarioSupport.h"

namespace scenario {
namespace {

using nlohmann::json;

// The result refers into the dump passed in, so that dump must outlive it.
const json& Row0(const json& dump) {
  return dump["quests"]["rows"][0];
}

// A player on map 0 whose day's first quest ("Sell 100 pieces of trash", the pool's
// first definition) is at 95: a hold of trash sold at the bin completes it, the claim
// button pays its 150 cash, and the next start shows it claimed.
TEST_F(ScenarioTest, SellingCompletesAQuestThatTheClaimButtonPaysOnce) {
  json save = BaseSaveRecord();
  save["DailyQuestTime"] = "2999-01-01T00:00:00";  // the stored set has not expired
  WriteSave(save);
  // Starting at 95 of 100, five more pieces complete the quest, so one trip to the bin is enough.
  std::ofstream(dir / "data" / "prefs.json") << R"({"version": 1, "entries": {
      "Quest0_ID": {"int": 0}, "Quest0_CurrentInt": {"int": 95}, "Quest0_Claim": {"int": 0},
      "Quest1_ID": {"int": 1}, "Quest2_ID": {"int": 2}}})";
  const fs::path script = dir / "s.jsonl";
  {
    std::ofstream out(script);
    out << R"({"t": 0.3, "do": "click", "target": "GameCanvas/MainMenu/PlayButton"})"
        << "\n";
    out << R"({"t": 1.0, "do": "dump"})"
        << "\n";
    out << R"({"t": 1.5, "do": "stick", "dir": [0, 1], "for": 2.5})"
        << "\n";
    // Even a full timeout followed by the stay would end at 28.2 s, before the panel opens at 30.
    out << R"({"t": 4.2, "do": "sail_to", "target": "bin", "timeout": 20, "stay": 4})"
        << "\n";
    out << R"({"t": 30, "do": "click", "target": "GameCanvas/HUD/DailyQuestButton"})"
        << "\n";
    out << R"({"t": 31, "do": "dump"})"
        << "\n";
    out << R"({"t": 31.5, "do": "click", "target": "GameCanvas/HUD/DailyQuestPanel/Quest0/ClaimButton"})"
        << "\n";
    out << R"({"t": 31.6, "do": "dump"})"
        << "\n";
    out << R"({"t": 31.8, "do": "click", "target": "GameCanvas/HUD/DailyQuestPanel/Quest0/ClaimButton"})"
        << "\n";
    out << R"({"t": 32.5, "do": "dump"})"
        << "\n";
  }
  const fs::path trace = dir / "t.jsonl";
  RunResult r = RunGame("--headless --seconds 33 --script '" + script.string() + "' --trace '" +
                        trace.string() + "' " + Data());
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<json> dumps;
  for (const json& l : ReadTrace(trace))
    if (l["event"] == "dump") dumps.push_back(l);
  ASSERT_EQ(dumps.size(), 4u);
  EXPECT_EQ(Row0(dumps[0])["type"], "Sell");
  EXPECT_EQ(Row0(dumps[0])["label"], "95/100");
  EXPECT_FALSE(Row0(dumps[0])["claimable"].get<bool>());
  EXPECT_FALSE(dumps[0]["quests"]["shown"].get<bool>());

  const json& done = Row0(dumps[1]);
  EXPECT_TRUE(dumps[1]["quests"]["shown"].get<bool>());
  EXPECT_TRUE(done["complete"].get<bool>()) << done.dump();
  EXPECT_TRUE(done["claimable"].get<bool>());
  // A hold is sold whole and may carry the count past 100.
  EXPECT_GE(done["progress"].get<int>(), 100);
  // Taken after the sale and before the first claim, so the differences below hold the reward
  // alone.
  const int cash = dumps[1]["cash"].get<int>();
  EXPECT_EQ(dumps[2]["cash"].get<int>(), cash + 150);
  EXPECT_TRUE(Row0(dumps[2])["claimed"].get<bool>());
  EXPECT_EQ(dumps[3]["cash"].get<int>(), cash + 150) << "the second click pays nothing";

  // The next start restores the set with its claim.
  const fs::path trace2 = dir / "t2.jsonl";
  const fs::path script2 = dir / "s2.jsonl";
  std::ofstream(script2) << R"({"t": 0.5, "do": "dump"})"
                         << "\n";
  r = RunGame("--headless --seconds 1 --script '" + script2.string() + "' --trace '" +
              trace2.string() + "' " + Data());
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<json> again = ReadTrace(trace2);
  const auto it =
      std::find_if(again.begin(), again.end(), [](const json& l) { return l["event"] == "dump"; });
  ASSERT_NE(it, again.end());
  EXPECT_TRUE(Row0(*it)["claimed"].get<bool>());
  EXPECT_FALSE(Row0(*it)["claimable"].get<bool>());
  // done still points into the first run's dumps, which must stay unchanged until here.
  EXPECT_EQ(Row0(*it)["label"], done["label"]);
}

}  // namespace
}  // namespace scenario
