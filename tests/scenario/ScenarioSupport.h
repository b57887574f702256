#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace scenario {

namespace fs = std::filesystem;

struct RunResult {
  int status = -1;
  std::string out;  // standard output and error together
};

// Runs a shell command line and collects its output.
inline RunResult RunShell(const std::string& cmd) {
  RunResult r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// Runs the tidytides executable with a shell command line tail.
inline RunResult RunGame(const std::string& args, const std::string& stdinFile = "") {
  std::string cmd = std::string(TT_EXE) + " " + args;
  if (!stdinFile.empty()) cmd += " < '" + stdinFile + "'";
  return RunShell(cmd + " 2>&1");
}

inline std::vector<nlohmann::json> ReadTrace(const fs::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// A save record of a player on map 0 with only the first area of each map open;
// tests change the fields they need.
inline nlohmann::json BaseSaveRecord() {
  return nlohmann::json::parse(R"({
    "Version": "0.1.0", "LevelId": 1, "Balance": 0, "BalanceCoin": 0, "AudioMode": 1,
    "VibrationMode": 1, "TutorialMode": 0, "shipRank": 0, "shipSpeedRank": 0, "shipSizeRank": 0,
    "PaidAmounts": "0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0",
    "cleared": 0, "unlocked": 16843009, "unlockedMapId": 0, "mapId": 0,
    "map_00_refresh": {"ticks": 0}, "map_01_refresh": {"ticks": 0},
    "map_02_refresh": {"ticks": 0}, "map_03_refresh": {"ticks": 0},
    "DailyQuestTime": {"ticks": 0}})");
}

// The entry zone of `miniGameID` in a dump's "minigame" section, or null.
inline nlohmann::json ZoneOf(const nlohmann::json& dump, int miniGameID) {
  for (const nlohmann::json& z : dump["minigame"]["zones"])
    if (z["miniGameID"] == miniGameID) return z;
  return nullptr;
}

// How many "analytics" trace lines have this name (or level-event type) and level.
inline int CountAnalytics(const std::vector<nlohmann::json>& trace, const std::string& name,
                          int level) {
  int n = 0;
  for (const nlohmann::json& l : trace)
    n += l["event"] == "analytics" && (l["name"] == name || l.value("type", "") == name) &&
         l["level"] == level;
  return n;
}

// A fresh temporary folder per test.
class ScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("tt-scn-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Data() const { return "--data-dir '" + (dir / "data").string() + "'"; }
  fs::path SaveFile() const { return dir / "data" / "save.dat"; }
  // Writes `record` as the data folder's save file through the save inspector.
  void WriteSave(const nlohmann::json& record) {
    fs::create_directories(dir / "data");
    const fs::path input = dir / "record.json";
    std::ofstream(input) << record.dump();
    RunResult r = RunGame("save write '" + SaveFile().string() + "'", input.string());
    ASSERT_EQ(r.status, 0) << r.out;
  }
  nlohmann::json ReadSave() {
    const fs::path out = dir / "dumped.json";
    RunResult r = RunGame("save dump '" + SaveFile().string() + "' > '" + out.string() + "'");
    EXPECT_EQ(r.status, 0) << r.out;
    return nlohmann::json::parse(std::ifstream(out));
  }
  // Runs the game headless for `seconds` with the script lines, and reads the trace.
  std::vector<nlohmann::json> Play(double seconds, const std::vector<std::string>& script,
                                   const std::string& extra = "") {
    const fs::path file = dir / "script.jsonl";
    {
      std::ofstream out(file);
      for (const std::string& line : script) out << line << "\n";
    }
    const fs::path trace = dir / "trace.jsonl";
    RunResult r =
        RunGame("--headless --seconds " + std::to_string(seconds) + " --script '" + file.string() +
                "' --trace '" + trace.string() + "' " + Data() + " " + extra);
    EXPECT_EQ(r.status, 0) << r.out;
    return ReadTrace(trace);
  }
  fs::path dir;
};

}  // namespace scenario
