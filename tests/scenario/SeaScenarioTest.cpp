/*
 * Runs the headless game twice over, once with an empty data folder and once with a prepared save,
 * and checks where the boat is and which areas are open. Each test writes a script, runs the game
 * with it and reads state back from the "dump" lines of the trace. A dump is taken only where the
 * script asks for one.
 */
#include "ScenarioSupport.h"

namespace scenario {
namespace {

using nlohmann::json;

// Points into `lines`, so the caller must keep that vector alive and unchanged; null when the
// trace has no dump.
const json* LastDump(const std::vector<json>& lines) {
  const json* d = nullptr;
  for (const json& l : lines)
    if (l["event"] == "dump") d = &l;
  return d;
}

TEST_F(ScenarioTest, ANewPlayerSailsTheTutorialWithTheStick) {
  fs::path script = dir / "s.jsonl";
  // No save is written first, so the game starts as for a new player. The first dump comes before
  // the stick moves and the second as its 3 s end (1 + 3 = 4), so their difference is the whole
  // push.
  std::ofstream(script) << R"({"t": 0.3, "do": "click", "target": "GameCanvas/MainMenu/PlayButton"}
{"t": 0.5, "do": "dump"}
{"t": 1, "do": "stick", "dir": [0, 1], "for": 3}
{"t": 4, "do": "dump"}
)";
  fs::path trace = dir / "t.jsonl";
  RunResult r = RunGame("--headless --seconds 4.1 --script '" + script.string() + "' --trace '" +
                        trace.string() + "' " + Data());
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<json> dumps;
  for (const json& l : ReadTrace(trace))
    if (l["event"] == "dump") dumps.push_back(l);
  ASSERT_EQ(dumps.size(), 2u);
  const json& before = dumps[0];
  EXPECT_EQ(before["cash"], 200);
  EXPECT_EQ(before["map"]["mapId"], -1);
  EXPECT_EQ(before["map"]["areas"][0]["count"], 30);
  const json& after = dumps[1];
  const double dz =
      after["boat"]["position"][2].get<double>() - before["boat"]["position"][2].get<double>();
  const double dx =
      after["boat"]["position"][0].get<double>() - before["boat"]["position"][0].get<double>();
  // 8.3 units a second for about 3 s, straight along the camera's forward (+z).
  EXPECT_NEAR(dz, 25.0, 2.5);
  EXPECT_NEAR(dx, 0.0, 0.5);
}

TEST_F(ScenarioTest, ASavedGameOnMapTwoStartsAtTheNewestAreaWithItsTrash) {
  json record = BaseSaveRecord();
  // Area 0 of maps 0, 1, 3 and areas 0-2 of map 2.
  record["unlocked"] = 17236225;
  // Both ids must name map 2 for the game to start there.
  record["unlockedMapId"] = 2;
  record["mapId"] = 2;
  WriteSave(record);
  fs::path script = dir / "s.jsonl";
  std::ofstream(script) << R"({"t": 0.5, "do": "dump"})"
                        << "\n";
  fs::path trace = dir / "t.jsonl";
  RunResult r = RunGame("--headless --seconds 0.6 --script '" + script.string() + "' --trace '" +
                        trace.string() + "' " + Data());
  ASSERT_EQ(r.status, 0) << r.out;
  // Kept in a named variable because `d` points into it.
  auto lines = ReadTrace(trace);
  const json* d = LastDump(lines);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ((*d)["map"]["mapId"], 2);
  EXPECT_EQ((*d)["map"]["level"], "Amsterdam");
  const json& pos = (*d)["boat"]["position"];
  EXPECT_NEAR(pos[0].get<double>(), 81.0, 1e-3);
  EXPECT_NEAR(pos[2].get<double>(), 38.6, 1e-3);
  int open = 0;
  for (const json& a : (*d)["map"]["areas"]) {
    if (!a["open"].get<bool>()) continue;
    ++open;
    EXPECT_EQ(a["count"], 500) << a.dump();
    EXPECT_EQ(a["cap"], 500);
  }
  // 17236225 is 0x01070101, one byte per map from the lowest; map 2's byte is 0x07, bits 0 to 2,
  // hence three areas.
  EXPECT_EQ(open, 3);
}

}  // namespace
}  // namespace scenario
