#include "ScenarioSupport.h"

namespace scenario {
namespace {

using nlohmann::json;

TEST_F(ScenarioTest, ANewPlayerBootsOnDefaultsIntoTheMainMenu) {
  fs::path trace = dir / "t.jsonl";
  RunResult r = RunGame("--headless --seconds 2 --trace '" + trace.string() + "' " + Data());
  ASSERT_EQ(r.status, 0) << r.out;
  auto lines = ReadTrace(trace);
  std::vector<std::string> seen;
  for (const json& l : lines) {
    ASSERT_TRUE(l.contains("frame") && l.contains("t"));
    if (l["event"] == "log" && l["message"] == "Using Default") {
      EXPECT_EQ(l["severity"], "warning");
      seen.push_back("Using Default");
    }
    if (l["event"] == "state")
      seen.push_back(l["from"].get<std::string>() + "->" + l["to"].get<std::string>());
    if (l["event"] == "balance")
      seen.push_back(l["currency"].get<std::string>() + "=" +
                     std::to_string(l["value"].get<int>()));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Using Default", "Cash=0", "Coin=0", "START->MAIN_MENU",
                                            "Cash=200"}));
}

TEST_F(ScenarioTest, AScriptDumpsTheGameAndQuitsEarly) {
  fs::path script = dir / "s.jsonl";
  std::ofstream(script) << "{\"t\": 0.5, \"do\": \"dump\"}\n\n{\"t\": 1, \"do\": \"quit\"}\n";
  fs::path trace = dir / "t.jsonl";
  RunResult r = RunGame("--headless --seconds 30 --script '" + script.string() + "' --trace '" +
                        trace.string() + "' " + Data());
  ASSERT_EQ(r.status, 0) << r.out;
  auto lines = ReadTrace(trace);
  const json* dump = nullptr;
  for (const json& l : lines)
    if (l["event"] == "dump") dump = &l;
  ASSERT_NE(dump, nullptr);
  EXPECT_EQ((*dump)["state"], "MAIN_MENU");
  EXPECT_EQ((*dump)["cash"], 200);
  EXPECT_EQ((*dump)["player"]["LevelId"], 1);
  EXPECT_LT(lines.back()["t"].get<double>(), 2.0);  // quit long before 30 s
}

TEST_F(ScenarioTest, BadInputStopsWithAClearMessageAndStatusTwo) {
  fs::path bad = dir / "bad.jsonl";
  std::ofstream(bad) << "{\"t\": 0, \"do\": \"dump\"}\n{\"t\": 1, \"do\": \"fly\"}\n";
  fs::path garbled = dir / "garbled.jsonl";
  std::ofstream(garbled) << "{\"t\": oops}\n";
  struct Case {
    std::string args;
    std::string mention;
  } cases[] = {
      {"--headless --bogus", "--bogus"},
      {"--headless --seconds abc", "--seconds"},
      {"--headless --ads maybe", "--ads"},
      {"--headless --script '" + (dir / "none.jsonl").string() + "'", "none.jsonl"},
      {"--headless --script '" + bad.string() + "'", "bad.jsonl:2"},
      {"--headless --script '" + garbled.string() + "'", "garbled.jsonl:1"},
      {"--headless --remote-config '" + (dir / "nope.json").string() + "'", "nope.json"},
      {"save dump '" + (dir / "missing.dat").string() + "'", "missing.dat"},
  };
  for (const Case& c : cases) {
    const bool headless = c.args.rfind("--headless", 0) == 0;
    RunResult r = RunGame(headless ? c.args + " " + Data() : c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.mention), std::string::npos) << c.args << "\n" << r.out;
  }
}

TEST_F(ScenarioTest, TheSaveInspectorWritesAFileTheGameLoadsAndDumpsItBack) {
  fs::path input = dir / "in.json";
  std::ofstream(input) << R"({
    "Version": "0.1.0", "LevelId": 2, "Balance": 100, "BalanceCoin": 3, "AudioMode": 1,
    "VibrationMode": 0, "TutorialMode": 0, "shipRank": 0, "shipSpeedRank": 1, "shipSizeRank": 2,
    "PaidAmounts": "0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0",
    "cleared": 1, "unlocked": 16843011, "unlockedMapId": 0, "mapId": 0,
    "map_00_refresh": {"ticks": 0, "kind": "Unspecified"},
    "map_01_refresh": "0001-01-01T00:00:00", "map_02_refresh": {"iso": "2026-12-24T00:00:00"},
    "map_03_refresh": {"ticks": 0}, "DailyQuestTime": "2026-12-23T00:00:00"})";
  fs::create_directories(dir / "data");
  fs::path save = dir / "data" / "save.dat";
  RunResult w = RunGame("save write '" + save.string() + "'", input.string());
  ASSERT_EQ(w.status, 0) << w.out;
  RunResult d = RunGame("save dump '" + save.string() + "'");
  ASSERT_EQ(d.status, 0) << d.out;
  json dumped = json::parse(d.out);
  EXPECT_EQ(dumped["Balance"], 100);
  EXPECT_EQ(dumped["map_02_refresh"]["iso"], "2026-12-24T00:00:00.0000000");
  EXPECT_EQ(dumped["map_02_refresh"]["kind"], "Local");

  fs::path trace = dir / "t.jsonl";
  RunResult r = RunGame("--headless --seconds 1 --trace '" + trace.string() + "' " + Data());
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<int> balances;
  for (const json& l : ReadTrace(trace))
    if (l["event"] == "balance") balances.push_back(l["value"].get<int>());
  EXPECT_EQ(balances, (std::vector<int>{100, 3}));

  fs::path broken = dir / "broken.json";
  std::ofstream(broken) << R"({"Version": "x"})";
  RunResult bad = RunGame("save write '" + (dir / "b.dat").string() + "'", broken.string());
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.out.find("LevelId"), std::string::npos) << bad.out;
}

}  // namespace
}  // namespace scenario
