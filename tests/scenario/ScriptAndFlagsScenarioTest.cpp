#include <regex>
#include <sstream>

#include "ScenarioSupport.h"

namespace scenario {
namespace {

using nlohmann::json;

// The game with the environment of a machine without a display, its per-user folder
// moved into the test's folder (a run that wrongly falls back to it touches nothing
// real), and a stop after two minutes, so a run that would never end fails here
// instead of hanging the suite.
class ScriptAndFlagsTest : public ScenarioTest {
 protected:
  RunResult Run(const std::string& args) { return RunGame(args + " " + Data()); }
  RunResult RunGuarded(const std::string& args) {
    const std::string xdg = (dir / "xdg").string();
    const std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") +
                            "XDG_DATA_HOME='" + xdg + "' timeout -s KILL 120 " + TT_EXE + " " +
                            args + " 2>&1";
    return RunShell(cmd);
  }
  fs::path Script(const std::string& name, const std::string& lines) {
    const fs::path file = dir / name;
    std::ofstream(file) << lines;
    return file;
  }
};

// Every command's fields are checked when the script loads: a field of the wrong type,
// out of its range or unknown stops the run with the file, the line and the command,
// and exit status 2, before anything runs.
TEST_F(ScriptAndFlagsTest, ABadFieldOfAnyCommandStopsTheScriptAtItsLine) {
  struct Case {
    std::string line;
    std::string says;  // after "s.jsonl:2: "
  } cases[] = {
      {R"({"t": 0.1, "do": "sail_to", "target": "bin", "radius": "big"})",
       R"(sail_to: "radius" must be)"},
      {R"({"t": 0.1, "do": "sail_to", "target": ["a", "b", "c"]})", R"(sail_to: "target" must be)"},
      {R"({"t": 0.1, "do": "sail_to", "target": {"x": 1}})", R"(sail_to: "target" must be)"},
      {R"({"t": 0.1, "do": "sail_to", "target": "boat"})", R"(sail_to: "target" must be)"},
      {R"({"t": 0.1, "do": "sail_to", "target": [1, 2, 3], "timeout": -1})",
       R"(sail_to: "timeout" must be)"},
      {R"({"t": 0.1, "do": "sail_to", "target": "pay", "stay": 1e39})",
       R"(sail_to: "stay" must be)"},
      {R"({"t": 0.1, "do": "sail_to", "target": "bin", "radus": 2})",
       R"(sail_to: unknown field "radus")"},
      {R"({"t": 0.1, "do": "tap", "at": [1e39, 0]})", R"(tap: "at" must be)"},
      {R"({"t": 0.1, "do": "tap", "x": 1e39, "y": 0})", R"(tap: "x" must be)"},
      {R"({"t": 0.1, "do": "tap", "x": 10})", R"(tap: needs "y")"},
      {R"({"t": 0.1, "do": "press", "at": ["a", 1]})", R"(press: "at" must be)"},
      {R"({"t": 0.1, "do": "release", "at": [1, 2, 3]})", R"(release: "at" must be)"},
      {R"({"t": 0.1, "do": "drag", "from": [1, 2], "to": [3, "x"]})", R"(drag: "to" must be)"},
      {R"({"t": 0.1, "do": "drag", "from": [1, 2], "to": [3, 4], "duration": "long"})",
       R"(drag: "duration" must be)"},
      {R"({"t": 0.1, "do": "key", "key": "F9", "action": 3})", R"(key: "action" must be)"},
      {R"({"t": 0.1, "do": "key", "key": 7})", R"(key: "key" must be)"},
      {R"({"t": 0.1, "do": "stick", "dir": [1e39, 0], "for": 1})", R"(stick: "dir" must be)"},
      {R"({"t": 0.1, "do": "stick", "dir": [0, 0], "for": 1})", R"(stick: "dir" must not)"},
      {R"({"t": 0.1, "do": "stick", "dir": [0, 1], "for": "a while"})", R"(stick: "for" must be)"},
      {R"({"t": 0.1, "do": "autoplay", "for": 1e39})", R"(autoplay: "for" must be)"},
      {R"({"t": 0.1, "do": "click", "target": 5})", R"(click: "target" must be)"},
      {R"({"t": 0.1, "do": "dump", "section": "boat"})", R"(dump: unknown field "section")"},
      {R"({"t": 0.1, "do": "quit", "now": true})", R"(quit: unknown field "now")"},
      {R"({"t": 1e300, "do": "dump"})", R"("t" must be)"},
  };
  for (const Case& c : cases) {
    const fs::path file = Script("s.jsonl", "{\"t\": 0, \"do\": \"dump\"}\n" + c.line + "\n");
    RunResult r = RunGuarded("--headless --seconds 1 --script '" + file.string() + "' " + Data());
    EXPECT_EQ(r.status, 2) << c.line << "\n" << r.out;
    EXPECT_NE(r.out.find(file.string() + ":2: " + c.says), std::string::npos) << c.line << "\n"
                                                                              << r.out;
    // Stopped before the first frame: the game never started.
    EXPECT_FALSE(fs::exists(SaveFile())) << c.line;
  }
}

TEST_F(ScriptAndFlagsTest, AScriptPathThatIsAFolderIsRefused) {
  fs::create_directories(dir / "scripts");
  RunResult r =
      RunGuarded("--headless --seconds 1 --script '" + (dir / "scripts").string() + "' " + Data());
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find((dir / "scripts").string() + ": is a folder"), std::string::npos) << r.out;
}

// Lines of every input command with the fields they may have still run.
TEST_F(ScriptAndFlagsTest, TheOptionalAndAlternativeFieldsOfTheInputCommandsStillRun) {
  std::vector<json> trace = Play(
      1.5, {R"({"t": 0.1, "do": "tap", "x": 270, "y": 900})",
            R"({"t": 0.2, "do": "press", "at": [10, 10]})",
            R"({"t": 0.3, "do": "release", "at": [10.5, 10]})",
            R"({"t": 0.4, "do": "drag", "from": [100, 100], "to": [200, 100], "duration": 0.2})",
            R"({"t": 0.5, "do": "drag", "from": [100, 100], "to": [200, 100]})",
            R"({"t": 0.6, "do": "key", "key": "Space", "action": "down"})",
            R"({"t": 0.7, "do": "key", "key": "Space", "action": "up"})",
            R"({"t": 0.8, "do": "sail_to", "target": [0, 0, 0], "radius": 1000, "timeout": 0.1})",
            R"({"t": 1.2, "do": "dump"})"});
  int dumps = 0, arrivals = 0;
  for (const json& l : trace) {
    dumps += l["event"] == "dump";
    arrivals += l["event"] == "sail_to" && l["arrived"] == true;
  }
  EXPECT_EQ(dumps, 1);
  EXPECT_EQ(arrivals, 1);  // the radius reached the start: the boat is within 1000 units
}

// Numbers that are not finite or far out of range, a flag given twice, a flag whose
// value is missing and an empty folder are refused before the run starts.
TEST_F(ScriptAndFlagsTest, AbsurdOrMissingFlagValuesStopWithStatusTwo) {
  struct Case {
    std::string args;
    std::string says;
  } cases[] = {
      {"--dt nan", "--dt: expected"},
      {"--dt 1e-30", "--dt: expected"},
      {"--dt inf", "--dt: expected"},
      {"--seconds nan", "--seconds: expected"},
      {"--seconds inf", "--seconds: expected"},
      {"--seconds 1e300", "--seconds: expected"},
      {"--frames 99999999999999", "--frames: expected"},
      {"--screenshot-at nan", "--screenshot-at: expected"},
      {"--screenshot-size 1080", "--screenshot-size: expected"},
      {"--screenshot-size 8x8", "--screenshot-size: expected"},
      {"--screenshot-size 1080x1920x3", "--screenshot-size: expected"},
      {"--seconds 1 --seconds 2", "--seconds is given twice"},
      {"--seed 1 --seed 2", "--seed is given twice"},
      {"--headless", "--headless is given twice"},
      {"--trace --seconds 1", "--trace needs a value"},
      {"--seconds", "--seconds needs a value"},
      {"--script", "--script needs a value"},
      {"--data-dir ''", "--data-dir needs a value"},
  };
  for (const Case& c : cases) {
    // The case's flags come last: a flag without its value is the last word.
    const std::string data = c.args.rfind("--data-dir", 0) == 0 ? "" : Data() + " ";
    RunResult r = RunGuarded("--headless " + data + c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find("tidytides: " + c.says), std::string::npos) << c.args << "\n" << r.out;
  }
  EXPECT_FALSE(fs::exists(dir / "xdg")) << "a run fell back to the per-user folder";
}

// Without --trace a dump still shows: one JSON line on standard output.
TEST_F(ScriptAndFlagsTest, ADumpWithoutATraceGoesToStandardOutput) {
  const fs::path file = Script("s.jsonl", "{\"t\": 0.5, \"do\": \"dump\"}\n");
  RunResult r = RunGuarded("--headless --seconds 1 --script '" + file.string() + "' " + Data());
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<json> dumps;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] != '{') continue;
    json j = json::parse(line, nullptr, false);
    if (!j.is_discarded() && j.value("event", "") == "dump") dumps.push_back(j);
  }
  ASSERT_EQ(dumps.size(), 1u) << r.out;
  EXPECT_EQ(dumps[0]["state"], "MAIN_MENU");
  EXPECT_EQ(dumps[0]["cash"], 200);
  EXPECT_TRUE(dumps[0].contains("frame") && dumps[0].contains("t"));
  EXPECT_TRUE(dumps[0].contains("map") && dumps[0].contains("boat") && dumps[0].contains("ui"));
}

// A click that finds no widget names real widgets near the path it was given, and the
// example of a missing target is a path that exists.
TEST_F(ScriptAndFlagsTest, AClickThatMissesSuggestsRealWidgetPaths) {
  std::vector<json> trace =
      Play(0.6, {R"({"t": 0.2, "do": "click", "target": "GameCanvas/MainMenu/Play"})",
                 R"({"t": 0.4, "do": "click", "target": "GameCanvas/MainMenu/PlayButton"})"});
  std::vector<std::string> errors;
  std::vector<bool> clicks;
  for (const json& l : trace) {
    if (l["event"] == "log" && l["severity"] == "error")
      errors.push_back(l["message"].get<std::string>());
    if (l["event"] == "click") clicks.push_back(l["ok"].get<bool>());
  }
  EXPECT_EQ(clicks, (std::vector<bool>{false, true}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("'GameCanvas/MainMenu/Play'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("GameCanvas/MainMenu/PlayButton"), std::string::npos) << errors[0];

  const fs::path file = Script("s.jsonl", "{\"t\": 0.1, \"do\": \"click\"}\n");
  RunResult r = RunGuarded("--headless --seconds 1 --script '" + file.string() + "' " + Data());
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("\"GameCanvas/MainMenu/PlayButton\""), std::string::npos) << r.out;
}

// The progress lines and the summary say the same counts in the same words: with the
// numbers taken out, what follows the clock is the same text.
TEST_F(ScriptAndFlagsTest, TheAutoplayProgressAndSummaryUseTheSameWords) {
  RunResult r = Run("--headless --autoplay --seed 3 --seconds 61");
  ASSERT_EQ(r.status, 0) << r.out;
  std::smatch progress, summary;
  ASSERT_TRUE(std::regex_search(r.out, progress, std::regex("autoplay 0:01:00  ([^\n]*)")))
      << r.out;
  ASSERT_TRUE(std::regex_search(r.out, summary,
                                std::regex("autoplay summary: 0:01:01 simulated, ([^\n]*)")))
      << r.out;
  const std::regex number("-?[0-9]+");
  EXPECT_EQ(std::regex_replace(progress[1].str(), number, "N"),
            std::regex_replace(summary[1].str(), number, "N"));
}

// Without a display the game names itself `tidytides` and offers the headless run, the
// picture and the window game on the offscreen driver with an end, each in a folder
// of its own.
TEST_F(ScriptAndFlagsTest, WithoutADisplayTheGameSaysWhatToRunInstead) {
  RunResult r = RunGuarded("--seconds 1 " + Data());
  if (r.status == 0) GTEST_SKIP() << "a video driver opened a window here";
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("tidytides --headless --seconds 10 --data-dir"), std::string::npos) << r.out;
  if (r.out.find("cannot open the game window") != std::string::npos) {
    EXPECT_NE(r.out.find("SDL_VIDEODRIVER=offscreen tidytides --headless"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("SDL_VIDEODRIVER=offscreen tidytides --seconds"), std::string::npos)
        << r.out;
  }
  EXPECT_EQ(r.out.find("build/"), std::string::npos) << r.out;
}

// Every example of the README that runs the game names a data folder of its own: one
// pasted as it is never plays on (and rewrites) the reader's save.
TEST_F(ScriptAndFlagsTest, TheReadmesExamplesPlayInAFolderOfTheirOwn) {
  const fs::path readme = fs::path(TT_SOURCE_DIR) / "README.md";
  std::ifstream in(readme);
  ASSERT_TRUE(in) << readme;
  std::vector<std::string> commands;
  std::string line, command;
  while (std::getline(in, line)) {
    if (line.rfind("    ", 0) != 0) continue;  // the examples are indented blocks
    command += line;
    if (!line.empty() && line.back() == '\\') continue;  // continued on the next line
    if (command.find("tidytides --") != std::string::npos) commands.push_back(command);
    command.clear();
  }
  ASSERT_GE(commands.size(), 3u);
  for (const std::string& c : commands) EXPECT_NE(c.find("--data-dir"), std::string::npos) << c;
}

// A value nested far deeper than any real one, in a script field and in a remote
// value: the error lines show a short preview instead of walking it (which ran the
// stack out and crashed the game).
TEST_F(ScriptAndFlagsTest, DeeplyNestedValuesAreRefusedWithoutCrashing) {
  const int depth = 200000;
  const std::string deep = std::string(depth, '[') + std::string(depth, ']');
  const fs::path script = Script("deep.jsonl", R"({"t": 1, "do": "stick", "dir": )" + deep +
                                                   R"(, "for": 1})"
                                                   "\n");
  RunResult r = Run("--headless --seconds 2 --script '" + script.string() + "'");
  EXPECT_EQ(r.status, 2) << r.out.substr(0, 2000);
  EXPECT_NE(r.out.find("deep.jsonl:1: stick:"), std::string::npos) << r.out.substr(0, 2000);

  const fs::path remote = dir / "remote.json";
  std::ofstream(remote) << R"({"_IgnoredInterstitial": )" << deep << "}";
  r = Run("--headless --seconds 1 --remote-config '" + remote.string() + "'");
  EXPECT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_NE(r.out.find("_IgnoredInterstitial"), std::string::npos) << r.out.substr(0, 2000);
}

}  // namespace
}  // namespace scenario
