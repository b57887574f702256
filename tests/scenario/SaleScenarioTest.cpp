#include "ScenarioSupport.h"

namespace scenario {
namespace {

using nlohmann::json;

// A player on map 0 with one capacity upgrade (a hold of 12) sails through the first
// area, whose trash all weighs 1, into its bin, and is paid for the load.
TEST_F(ScenarioTest, AFullHoldSoldAtTheBinPaysTwelveCashPickUps) {
  json record = BaseSaveRecord();
  record["shipRank"] = 1;
  record["shipSizeRank"] = 1;
  WriteSave(record);
  fs::path script = dir / "s.jsonl";
  {
    // Up through the area until the hold is full, then to the bin. A held stick drifts
    // off its aim while the camera follows the boat, so the way to the bin is a string
    // of short presses, each aimed afresh; once there they keep the boat at the bin.
    std::ofstream out(script);
    out << R"({"t": 0.3, "do": "click", "target": "GameCanvas/MainMenu/PlayButton"})"
        << "\n";
    out << R"({"t": 0.5, "do": "dump"})"
        << "\n"
        << R"({"t": 1.5, "do": "stick", "dir": [0, 1], "for": 2.5})"
        << "\n"
        << R"({"t": 4.2, "do": "dump"})"
        << "\n";
    for (int i = 0; i < 16; ++i)
      out << R"({"t": )" << 4.3 + 0.5 * i
          << R"(, "do": "sail_to", "target": "bin", "radius": 2, "timeout": 0.45})"
          << "\n";
    out << R"({"t": 13, "do": "dump"})"
        << "\n";
  }
  fs::path trace = dir / "t.jsonl";
  RunResult r = RunGame("--headless --seconds 13.1 --script '" + script.string() + "' --trace '" +
                        trace.string() + "' " + Data());
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<json> dumps, saves;
  std::vector<int> cashGains;
  int arrivals = 0;
  int lastCash = 0;
  for (const json& l : ReadTrace(trace)) {
    if (l["event"] == "dump") dumps.push_back(l);
    if (l["event"] == "sail_to" && l["arrived"].get<bool>()) ++arrivals;
    if (l["event"] == "save") saves.push_back(l);
    // After the start-up announced the loaded balance.
    if (l["event"] == "balance" && l["currency"] == "Cash" && !dumps.empty()) {
      cashGains.push_back(l["value"].get<int>() - lastCash);
      lastCash = l["value"].get<int>();
    }
  }
  ASSERT_EQ(dumps.size(), 3u);
  const json& start = dumps[0];
  EXPECT_EQ(start["map"]["mapId"], 0);
  EXPECT_EQ(start["cash"], 0);
  EXPECT_EQ(start["hold"]["capacity"], 12);
  EXPECT_EQ(start["hold"]["load"], 0);

  const json& full = dumps[1];
  EXPECT_EQ(full["hold"]["load"], 12) << full["hold"].dump();
  ASSERT_EQ(full["hold"]["pieces"].size(), 12u);
  for (const json& p : full["hold"]["pieces"]) {
    EXPECT_EQ(p["area"], 1);
    EXPECT_EQ(p["weight"], 1);
  }
  const int areaCount = full["map"]["areas"][0]["count"].get<int>();
  EXPECT_GT(arrivals, 0);

  const json& after = dumps[2];
  const int value = after["hold"]["cashValue"].get<int>();
  EXPECT_EQ(value, 2);  // "_CashValue" without remote data
  // Twelve bundles, each credited once as it touched the boat.
  EXPECT_EQ(cashGains, std::vector<int>(12, value));
  EXPECT_EQ(after["cash"], 12 * value);
  EXPECT_FALSE(after["hold"]["unloading"].get<bool>());
  EXPECT_EQ(after["hold"]["rewardsToSpawn"], 0);
  // The twelve sold pieces left the area's count (their replacements come 8 s later at
  // the earliest; pieces the hold took near the bin since still count).
  EXPECT_EQ(after["map"]["areas"][0]["count"].get<int>(), areaCount - 12);

  // The reward's end wrote the new balance.
  ASSERT_FALSE(saves.empty());
  EXPECT_EQ(saves.back()["balance"], 12 * value);
  EXPECT_TRUE(saves.back()["ok"].get<bool>());
  const json saved = ReadSave();
  EXPECT_EQ(saved["Balance"], 12 * value);
  EXPECT_EQ(saved["shipSizeRank"], 1);
}

}  // namespace
}  // namespace scenario
