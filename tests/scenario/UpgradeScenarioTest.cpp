/*
 * Buys one hold upgrade through the real controls and follows its effects. A prepared save
 * supplies the cash, a script sails to the spot and clicks the button, and a single pass over the
 * trace gathers the click, the saves after it, the analytics event and the final dump. The save
 * has to be written before the run starts.
 */
#include "ScenarioSupport.h"

namespace scenario {
namespace {

using nlohmann::json;

TEST_F(ScenarioTest, ANewPlayerBuysABiggerHoldAtTheCapacitySpot) {
  json record = BaseSaveRecord();
  // Exactly the price of the first upgrade, as the cash of 0 in the dump shows.
  record["Balance"] = 100;
  WriteSave(record);
  fs::path script = dir / "s.jsonl";
  // The boat has until 12 s to arrive, although its own timeout would run to 16 s; if it is late,
  // the click reports ok as false.
  std::ofstream(script) << R"({"t": 0.3, "do": "click", "target": "GameCanvas/MainMenu/PlayButton"}
{"t": 1, "do": "sail_to", "target": "upgrade_capacity", "radius": 0.8, "timeout": 15}
{"t": 12, "do": "click", "target": "GameCanvas/UpgradeCapacity/CashButton"}
{"t": 13, "do": "dump"}
)";
  fs::path trace = dir / "t.jsonl";
  RunResult r = RunGame("--headless --seconds 13.5 --script '" + script.string() + "' --trace '" +
                        trace.string() + "' " + Data());
  ASSERT_EQ(r.status, 0) << r.out;
  int savesAfterClick = 0;
  bool clicked = false, event = false;
  double clickedAt = 0;
  const json* dump = nullptr;
  // Kept in a named vector because dump points into it after the loop.
  const std::vector<json> lines = ReadTrace(trace);
  for (const json& l : lines) {
    if (l["event"] == "click" && l["target"] == "GameCanvas/UpgradeCapacity/CashButton") {
      EXPECT_TRUE(l["ok"].get<bool>()) << "the panel is not up: the boat did not reach the spot";
      clicked = true;
      clickedAt = l["t"].get<double>();
    }
    // The purchase's own writes (the quit writes once more, for the paid amounts).
    if (clicked && l["event"] == "save" && l["t"].get<double>() < clickedAt + 0.5)
      ++savesAfterClick;
    if (l["event"] == "analytics" && l["name"] == "Ship_Picker_Rank") {
      EXPECT_EQ(l["params"]["Picker_Rank"], 1);
      event = true;
    }
    if (l["event"] == "dump") dump = &l;
  }
  ASSERT_NE(dump, nullptr);
  EXPECT_EQ((*dump)["boat"]["ranks"]["size"], 1);
  EXPECT_EQ((*dump)["hold"]["capacity"], 12);
  EXPECT_EQ((*dump)["cash"], 0);
  EXPECT_EQ(savesAfterClick, 2);  // the spend, then the upgrade
  EXPECT_TRUE(event);
}

}  // namespace
}  // namespace scenario
