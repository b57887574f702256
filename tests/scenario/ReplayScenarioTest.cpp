#include "ScenarioSupport.h"

namespace scenario {
namespace {

using nlohmann::json;

// The end line of a replay file: the recording's dump at quit.
json RecordedDump(const fs::path& file) {
  const std::vector<json> lines = ReadTrace(file);
  return lines.empty() ? json() : lines.back().value("dump", json());
}

// The replay's final dump from its trace, without the trace's stamps.
json ReplayedDump(const fs::path& trace) {
  json d;
  for (const json& l : ReadTrace(trace))
    if (l["event"] == "dump" && l.value("final", false)) d = l;
  for (const char* stamp : {"frame", "t", "final"}) d.erase(stamp);
  return d;
}

class ReplayScenarioTest : public ScenarioTest {
 protected:
  // Records a run, replays it in a new folder and compares the two final dumps.
  void RecordAndReplay(double seconds, const std::vector<std::string>& script,
                       const std::string& extra) {
    const fs::path file = dir / "game.jsonl";
    Play(seconds, script, "--record '" + file.string() + "' " + extra);
    const json recorded = RecordedDump(file);
    ASSERT_TRUE(recorded.is_object()) << "the file ends with the dump at quit";
    const fs::path trace = dir / "replay-trace.jsonl";
    RunResult r = RunGame("--replay '" + file.string() + "' --trace '" + trace.string() +
                          "' --data-dir '" + (dir / "replayed").string() + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("the final dump equals the recording's"), std::string::npos) << r.out;
    const json replayed = ReplayedDump(trace);
    EXPECT_EQ(replayed["boat"]["position"], recorded["boat"]["position"]);
    EXPECT_EQ(replayed, recorded);
  }
};

TEST_F(ReplayScenarioTest, KeysStickDragsClicksAndAControllerReplayToTheSameState) {
  json save = BaseSaveRecord();
  save["Balance"] = 300;
  save["BalanceCoin"] = 20;
  WriteSave(save);
  RecordAndReplay(
      30,
      {R"({"t": 0.3, "do": "key", "key": "Enter"})",
       R"({"t": 1, "do": "key", "key": "W", "hold": 2})",
       R"({"t": 1.5, "do": "key", "key": "D", "hold": 1})",
       R"({"t": 3.5, "do": "drag", "from": [540, 500], "to": [760, 720], "duration": 2})",
       R"({"t": 6, "do": "click", "target": "GameCanvas/HUD/MapButton"})",
       R"({"t": 7, "do": "key", "key": "Escape"})",
       R"({"t": 8, "do": "pad", "stick": [-0.7, 0.3], "hold": 2})",
       R"({"t": 10.5, "do": "stick", "dir": [0, -1], "for": 2})",
       R"({"t": 13, "do": "sail_to", "target": "bin", "timeout": 10})",
       R"({"t": 24, "do": "pad", "button": "south"})",
       // The autopilot handed the boat by F9 and back: its steering is recorded.
       R"({"t": 25, "do": "key", "key": "F9"})", R"({"t": 28, "do": "key", "key": "F9"})"},
      "");
}

// The test suite plays a minute and a half of autoplay; ten minutes replay the same
// way (tools/replay-check.sh).
TEST_F(ReplayScenarioTest, AutoplayReplaysToTheSameState) {
  RecordAndReplay(90, {R"({"t": 0, "do": "autoplay", "for": 90})"}, "--seed 5");
}

TEST_F(ReplayScenarioTest, ABadReplayStopsWithTheLineAndAFullFolderIsLeftAlone) {
  const fs::path file = dir / "game.jsonl";
  Play(1, {}, "--record '" + file.string() + "'");
  std::vector<std::string> lines;
  {
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  ASSERT_GE(lines.size(), 3u);
  // Damaged on its second line.
  {
    std::ofstream out(file);
    out << lines[0] << "\n" << lines[1].substr(0, lines[1].size() / 2) << "\n";
  }
  RunResult r = RunGame("--replay '" + file.string() + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find(file.string() + ":2: not a JSON object"), std::string::npos) << r.out;
  // A folder with a game in it is never played over.
  std::ofstream(file) << lines[0] << "\n";
  RunResult full = RunGame("--replay '" + file.string() + "' " + Data());
  EXPECT_EQ(full.status, 2);
  EXPECT_NE(full.out.find("is not empty"), std::string::npos) << full.out;
  EXPECT_TRUE(fs::exists(SaveFile()));
  RunResult flags = RunGame("--replay '" + file.string() + "' --seed 3");
  EXPECT_EQ(flags.status, 2);
  EXPECT_NE(flags.out.find("drop --seed"), std::string::npos) << flags.out;
}

}  // namespace
}  // namespace scenario
