/*
 * Drives the game through its command line and judges it from outside, by exit status, printed
 * text, trace lines and save files. Where a run needs a script, a save record or tuning values,
 * the test puts them on disk first, then reads the trace back and compares what it finds. Saves go
 * round a loop: "save write" turns JSON into a save file, "save dump" turns it back, and a
 * headless run loads it. Status 0 means the run finished, 2 that its input was rejected.
 */
#include "ScenarioSupport.h"

namespace scenario {
namespace {

using nlohmann::json;

TEST_F(ScenarioTest, ANewPlayerBootsOnDefaultsIntoTheMainMenu) {
  fs::path trace = dir / "t.jsonl";
  RunResult r = RunGame("--headless --seconds 2 --trace '" + trace.string() + "' " + Data());
  ASSERT_EQ(r.status, 0) << r.out;
  auto lines = ReadTrace(trace);
  // Warnings, state changes and balances share one list, so the final comparison fixes their order
  // relative to each other, not just their values.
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
  // Both balances are reported as 0 before the menu opens, and the 200 cash arrives after the
  // state change. An extra balance or state event within the two seconds would fail this too.
  EXPECT_EQ(seen, (std::vector<std::string>{"Using Default", "Cash=0", "Coin=0", "START->MAIN_MENU",
                                            "Cash=200"}));
}

TEST_F(ScenarioTest, AScriptDumpsTheGameAndQuitsEarly) {
  fs::path script = dir / "s.jsonl";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the game starts. The empty line between the two commands checks that blank lines are
  // accepted.
  std::ofstream(script) << "{\"t\": 0.5, \"do\": \"dump\"}\n\n{\"t\": 1, \"do\": \"quit\"}\n";
  fs::path trace = dir / "t.jsonl";
  RunResult r = RunGame("--headless --seconds 30 --script '" + script.string() + "' --trace '" +
                        trace.string() + "' " + Data());
  ASSERT_EQ(r.status, 0) << r.out;
  auto lines = ReadTrace(trace);
  // Points into lines, which must stay alive and unchanged while it is used. It stays null when
  // the trace has no dump, so the assertion has to come before the first dereference.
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
  // The first command is valid and the second unknown, so the expected "bad.jsonl:2" proves that
  // the message gives the failing line, counted from 1.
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
    // rfind with position 0 can match only at the start, which makes it a prefix test. The save
    // command takes no data argument, so Data() is added for headless runs alone.
    const bool headless = c.args.rfind("--headless", 0) == 0;
    RunResult r = RunGame(headless ? c.args + " " + Data() : c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.mention), std::string::npos) << c.args << "\n" << r.out;
  }
}

TEST_F(ScenarioTest, TheSaveInspectorWritesAFileTheGameLoadsAndDumpsItBack) {
  fs::path input = dir / "in.json";
  // The refresh times come in four accepted shapes: ticks with a kind, a bare ISO string, an
  // object with iso, and ticks alone. In the raw string, \n stays two characters until the JSON
  // parser turns it into a line break.
  std::ofstream(input) << R"({
    "Version": "0.1.0", "LevelId": 2, "Balance": 100, "BalanceCoin": 3, "AudioMode": 1,
    "VibrationMode": 0, "TutorialMode": 0, "shipRank": 0, "shipSpeedRank": 1, "shipSizeRank": 2,
    "PaidAmounts": "0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0",
    "cleared": 1, "unlocked": 16843011, "unlockedMapId": 0, "mapId": 0,
    "map_00_refresh": {"ticks": 0, "kind": "Unspecified"},
    "map_01_refresh": "0001-01-01T00:00:00", "map_02_refresh": {"iso": "2026-12-24T00:00:00"},
    "map_03_refresh": {"ticks": 0}, "DailyQuestTime": "2026-12-23T00:00:00"})";
  fs::create_directories(dir / "data");
  // The headless run below loads its save from this path; its balances of 100 and 3 show that it
  // did not start on defaults.
  fs::path save = dir / "data" / "save.dat";
  RunResult w = RunGame("save write '" + save.string() + "'", input.string());
  ASSERT_EQ(w.status, 0) << w.out;
  RunResult d = RunGame("save dump '" + save.string() + "'");
  ASSERT_EQ(d.status, 0) << d.out;
  json dumped = json::parse(d.out);
  EXPECT_EQ(dumped["Balance"], 100);
  // The time went in without a fraction or a kind; it comes back with seven decimals and as Local.
  EXPECT_EQ(dumped["map_02_refresh"]["iso"], "2026-12-24T00:00:00.0000000");
  EXPECT_EQ(dumped["map_02_refresh"]["kind"], "Local");

  fs::path trace = dir / "t.jsonl";
  RunResult r = RunGame("--headless --seconds 1 --trace '" + trace.string() + "' " + Data());
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<int> balances;
  for (const json& l : ReadTrace(trace))
    if (l["event"] == "balance") balances.push_back(l["value"].get<int>());
  // Cash comes first, then coins. The list ends there, so a loaded save gets no 200 cash on
  // reaching the menu as a new player does.
  EXPECT_EQ(balances, (std::vector<int>{100, 3}));

  fs::path broken = dir / "broken.json";
  // Valid JSON that lacks LevelId, so the failure must come from the check for missing members and
  // name that one.
  std::ofstream(broken) << R"({"Version": "x"})";
  RunResult bad = RunGame("save write '" + (dir / "b.dat").string() + "'", broken.string());
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.out.find("LevelId"), std::string::npos) << bad.out;
}

// Every whole-number member takes a 32-bit signed value and nothing else; the parser
// holds a number from 0 up unsigned, so 2^64 - 1 once went into the file as -1.
TEST_F(ScenarioTest, TheSaveInspectorRejectsWholeNumbersOutsideTheMembersType) {
  struct Case {
    const char* member;
    // Text keeps the exact spelling: 1e3 would lose its exponent form as a C++ number, and that
    // form is what gets it rejected although 1000 would fit.
    const char* value;  // as JSON text
    int status;
    // Unused in the rows with status 2. The lowest value is written as -2147483647 - 1 because
    // 2147483648 does not fit an int literal.
    int32_t written;  // the value dumped back, when written
  } cases[] = {
      {"Balance", "18446744073709551615", 2, 0},
      {"Balance", "9223372036854775808", 2, 0},
      {"BalanceCoin", "2147483648", 2, 0},
      {"LevelId", "-2147483649", 2, 0},
      {"shipSizeRank", "1e3", 2, 0},
      {"Balance", "2147483647", 0, 2147483647},
      {"Balance", "-2147483648", 0, -2147483647 - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " = " + c.value);
    json record = BaseSaveRecord();
    // A marker to be swapped for the raw number after dumping: "Balance":"@" becomes
    // "Balance":2147483647. The replaced length of 3 covers the quotes, and no earlier member may
    // hold "@" as its whole value, since find takes the first match.
    record[c.member] = "@";
    std::string text = record.dump();
    text.replace(text.find("\"@\""), 3, c.value);
    const fs::path input = dir / "in.json";
    std::ofstream(input) << text;
    const fs::path save = dir / "out.dat";
    // Clears the file an earlier case may have left; otherwise the check that a rejected record
    // writes nothing could fail on old output.
    fs::remove(save);
    RunResult w = RunGame("save write '" + save.string() + "'", input.string());
    EXPECT_EQ(w.status, c.status) << w.out;
    if (c.status != 0) {
      EXPECT_NE(w.out.find(std::string("'") + c.member + "'"), std::string::npos) << w.out;
      EXPECT_FALSE(fs::exists(save));
      continue;
    }
    RunResult d = RunGame("save dump '" + save.string() + "'");
    ASSERT_EQ(d.status, 0) << d.out;
    EXPECT_EQ(json::parse(d.out)[c.member], c.written);
  }
}

// A record and tuning values the game cannot hold: the game reports each, plays on
// sound values for half a minute without breaking a rule, and saves sound values.
TEST_F(ScenarioTest, HostileSaveAndTuningValuesAreReportedAndTheGamePlaysOn) {
  json record = BaseSaveRecord();
  // Five below the 32-bit maximum, so a sale worth more than 5 would overflow an unchecked
  // addition.
  record["Balance"] = 2147483647 - 5;
  record["LevelId"] = -100;
  record["AudioMode"] = 9;
  record["shipRank"] = 2147483647;
  record["shipSpeedRank"] = -7;
  record["shipSizeRank"] = 2147483647;
  record["PaidAmounts"] = "x y\nzz";
  record["cleared"] = 0x80;
  // The bit pattern is 0x80000002, the form in which the warning below is expected to quote it.
  record["unlocked"] = (-2147483647 - 1) | 0b10;  // area 1 of map 0 and no area
  record["unlockedMapId"] = 0;
  record["mapId"] = 99;
  WriteSave(record);
  std::string areaCosts = "1";
  // Adds 99,999 entries to the first, giving a list of 100,000 area costs.
  for (int i = 1; i < 100000; ++i) areaCosts += ",1";
  const json remote = {{"_CashValue", 2147483647},
                       {"_CapacityStart", -10},
                       {"_CapacityIncrement", 2147483600},
                       {"_SpeedIncrement", 2147483600},
                       {"_CapacityCosts", "-100,-100,-100"},
                       {"_TrashCount", 10000000},
                       {"_BigTrashPercent", 1.5},
                       {"_NeededPercent", -1},
                       {"_MinumumTrashCount", 450},
                       {"_AreaCosts", areaCosts}};
  const fs::path config = dir / "remote.json";
  std::ofstream(config) << remote.dump();
  const fs::path trace = dir / "t.jsonl";
  RunResult r = RunGame("--headless --autoplay --invariants --seconds 30 --trace '" +
                        trace.string() + "' --remote-config '" + config.string() + "' " + Data());
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 4000);
  std::string warnings;
  int sales = 0;
  for (const json& l : ReadTrace(trace)) {
    if (l["event"] == "log" && l["severity"] == "warning")
      warnings += l["message"].get<std::string>() + "\n";
    // Cash near the upper limit stays there: it never wraps round to a negative balance.
    if (l["event"] == "balance" && l["currency"] == "Cash") {
      // Purchases may lower the cash, hence the margin of 200,000. Reading 64 bits keeps a value
      // beyond the int range from being narrowed before the comparison.
      EXPECT_GT(l["value"].get<int64_t>(), 2147483647 - 200000) << l.dump();
      sales += l["change"].get<int64_t>() > 0;
    }
  }
  // Without a sale, the balance would never have been pushed against its limit and the check above
  // would prove little.
  EXPECT_GT(sales, 0);
  // Save members must be reported with the offending value, tuning values at least by key.
  for (const char* named :
       {"LevelId -100", "AudioMode 9", "shipRank 2147483647", "shipSpeedRank -7",
        "shipSizeRank 2147483647", "PaidAmounts \"x y", "cleared 0x00000080", "unlocked 0x80000002",
        "mapId 99", "_CashValue", "_CapacityStart", "_CapacityIncrement", "_SpeedIncrement",
        "_CapacityCosts", "_TrashCount", "_BigTrashPercent", "_NeededPercent", "_MinumumTrashCount",
        "_AreaCosts"})
    EXPECT_NE(warnings.find(named), std::string::npos) << named << "\n" << warnings;
  const json saved = ReadSave();
  EXPECT_EQ(saved["mapId"], 0);
  // The record asked for 2147483647; 15 is what the game kept and saved.
  EXPECT_EQ(saved["shipSizeRank"], 15);
  // Upgrades bought on the way raise both.
  EXPECT_EQ(saved["shipRank"], 15 + saved["shipSpeedRank"].get<int>());
  // The mask picks the lowest bit of each of the four bytes. The record had none of them set
  // (0x80000002 & 0x01010101 is 0), so the game must have added them.
  EXPECT_EQ(saved["unlocked"].get<int32_t>() & 0x01010101, 0x01010101);
  EXPECT_GT(saved["Balance"].get<int64_t>(), 2147483647 - 200000);
}

}  // namespace
}  // namespace scenario
