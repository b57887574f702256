/*
 * Writes script text to a file, loads it through a small command registry, and checks what was
 * loaded or the exact error text. Loading runs each command's check, which reads and validates the
 * fields, and fills script; nothing starts yet. Executing a loaded command hands the checked
 * values to its start, which records them in the fixture. A test that expects starts therefore
 * calls Load first and StartAll second.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../game/GameFixture.h"
#include "app/Script.h"
#include "app/Session.h"

namespace app::test {
namespace {

namespace fs = std::filesystem;

// What the "probe" command's check read, handed to its start.
struct Probe {
  double speed = 0;
  double delay = 0;
  std::array<double, 2> at{};
  std::string name;
  std::string mode;
};

// A registry with one command that uses every kind of read, and a script file to load
// into it. The start only records the values it was given.
class ScriptTest : public game::test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    session = std::make_unique<Session>(Options{});
    file = dir_ / "script.jsonl";
    registry.Add(
        "probe",
        [](ScriptFields& f) {
          Probe p;
          // The order of these reads is part of the result: a line with two faults reports the
          // field read first, and the unknown-field message lists the fields in this order.
          p.speed = f.Number("speed", "units per second", 0.0, 10.0);
          // The last argument is the fallback, which makes the field optional; speed has none, so
          // leaving it out is an error.
          p.delay = f.Number("delay", "seconds", 0.0, 5.0, 1.5);
          p.at = f.Numbers<2>("at", "[x, y]", -100.0, 100.0);
          p.name = f.String("name", "a name");
          p.mode = f.Choice("mode", {"slow", "fast"}, "slow");
          return p;
        },
        [this](const Probe& p, Session&) -> ScriptTask {
          started.push_back(p);
          return nullptr;
        });
    // Added without a check, so this command accepts no fields at all and a stray one fails the
    // load.
    registry.Add("plain", [this](Session&) -> ScriptTask {
      ++plainStarts;
      return nullptr;
    });
  }
  void TearDown() override {
    // The session goes first, while what the base fixture set up is still there.
    session.reset();
    GameTest::TearDown();
  }

  // Loads `lines` as the script; the error, or empty when it loaded.
  std::string Load(const std::string& lines) {
    // The temporary stream is closed at the end of this statement, so the text is written before
    // LoadScript opens the file; each call replaces the previous script.
    std::ofstream(file) << lines;
    std::string error;
    script.clear();
    return LoadScript(file.string(), registry, script, error) ? "" : error;
  }
  void StartAll() {
    // Runs the commands back to back in list order; their times are not waited for.
    for (const ScriptCommand& cmd : script) registry.Execute(cmd, *session);
  }

  std::unique_ptr<Session> session;
  fs::path file;
  CommandRegistry registry;
  std::vector<ScriptCommand> script;
  std::vector<Probe> started;
  int plainStarts = 0;
};

// The lines stand in falling time order, 2, 1, 0, so the loaded list must be the reverse of the
// file: plain, the fast probe, then the slow one.
TEST_F(ScriptTest, TheStartGetsTheValuesTheCheckRead) {
  ASSERT_EQ(Load(R"({"t": 2, "do": "probe", "speed": 3, "at": [-4.5, 6], "name": "n"})"
                 "\n"
                 R"({"t": 1, "do": "probe", "speed": 0.5, "delay": 0, "at": [0, 100],)"
                 R"( "name": "m", "mode": "fast"})"
                 "\n"
                 R"({"t": 0, "do": "plain"})"
                 "\n"),
            "");
  EXPECT_TRUE(started.empty());  // loading checks; nothing starts
  ASSERT_EQ(script.size(), 3u);
  EXPECT_EQ(script[0].name, "plain");  // in time order
  EXPECT_EQ(script[1].line, 2);
  StartAll();
  EXPECT_EQ(plainStarts, 1);
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0].speed, 0.5);
  // An explicit 0 is kept and not taken for a missing value, which would give 1.5.
  EXPECT_EQ(started[0].delay, 0.0);
  // 100 is the upper limit itself, so the range includes its ends.
  EXPECT_EQ(started[0].at, (std::array<double, 2>{0, 100}));
  EXPECT_EQ(started[0].mode, "fast");
  EXPECT_EQ(started[1].speed, 3.0);
  EXPECT_EQ(started[1].delay, 1.5);  // missing: the fallback
  EXPECT_EQ(started[1].at, (std::array<double, 2>{-4.5, 6}));
  EXPECT_EQ(started[1].name, "n");
  EXPECT_EQ(started[1].mode, "slow");
}

// A bad line is named by file, line and command, with the first fault of the line.
TEST_F(ScriptTest, ABadLineIsReportedWithItsFileLineCommandAndFault) {
  // All the required fields with valid values, so a field appended to it is the single fault.
  const std::string good = R"("speed": 1, "at": [1, 2], "name": "n")";
  struct Case {
    std::string fields;
    std::string error;  // after "FILE:2: "
  } cases[] = {
      {R"("at": [1, 2], "name": "n")", R"(probe: needs "speed": units per second)"},
      {R"("speed": "fast", "at": [1, 2], "name": "n")",
       R"(probe: "speed" must be units per second: a number in [0, 10], got "fast")"},
      {R"("speed": 11, "at": [1, 2], "name": "n")",
       R"(probe: "speed" must be units per second: a number in [0, 10], got 11)"},
      {R"("speed": true, "at": [1, 2], "name": "n")",
       R"(probe: "speed" must be units per second: a number in [0, 10], got true)"},
      {R"("speed": 1e39, "at": [1, 2], "name": "n")",
       R"(probe: "speed" must be units per second: a number in [0, 10], got 1e+39)"},
      {good + R"(, "delay": -1)", R"(probe: "delay" must be seconds: a number in [0, 5], got -1)"},
      {R"("speed": 1, "at": [1], "name": "n")",
       R"(probe: "at" must be [x, y]: 2 numbers in [-100, 100], got [1])"},
      {R"("speed": 1, "at": [1, null], "name": "n")",
       R"(probe: "at" must be [x, y]: 2 numbers in [-100, 100], got [1,null])"},
      {R"("speed": 1, "at": {"x": 1}, "name": "n")",
       R"(probe: "at" must be [x, y]: 2 numbers in [-100, 100], got {"x":1})"},
      {R"("speed": 1, "at": [1, 2], "name": "")", R"(probe: "name" must be a name, got "")"},
      {R"("speed": 1, "at": [1, 2], "name": ["n"])", R"(probe: "name" must be a name, got ["n"])"},
      {good + R"(, "mode": "medium")", R"(probe: "mode" must be slow or fast, got "medium")"},
      {good + R"(, "mood": "slow")",
       R"(probe: unknown field "mood" (probe takes speed, delay, at, name, mode))"},
      // Two faults: the first field read is the one named.
      {R"("speed": -1, "at": [1, 2], "name": 3)",
       R"(probe: "speed" must be units per second: a number in [0, 10], got -1)"},
  };
  for (const Case& c : cases) {
    const std::string error =
        Load("{\"t\": 0, \"do\": \"plain\"}\n{\"t\": 1, \"do\": \"probe\", " + c.fields + "}\n");
    EXPECT_EQ(error, file.string() + ":2: " + c.error) << c.fields;
  }
  EXPECT_EQ(Load(R"({"t": 0, "do": "plain", "speed": 1})"),
            file.string() + R"(:1: plain: unknown field "speed" (plain takes no fields))");
  EXPECT_EQ(Load(R"({"t": 0, "do": "fly"})"),
            file.string() + ":1: unknown command 'fly' (known: plain, probe)");
  EXPECT_EQ(Load(R"({"t": 1e300, "do": "plain"})"),
            file.string() + R"(:1: "t" must be a number of seconds in [0, 604800], got 1e+300)");
  EXPECT_EQ(Load(R"({"t": "soon", "do": "plain"})"),
            file.string() + R"(:1: "t" must be a number of seconds in [0, 604800], got "soon")");
  EXPECT_TRUE(started.empty());
}

TEST_F(ScriptTest, AFolderIsNotAScript) {
  const fs::path folder = file.string() + ".d";
  fs::create_directories(folder);
  std::string error;
  EXPECT_FALSE(LoadScript(folder.string(), registry, script, error));
  EXPECT_EQ(error, folder.string() + ": is a folder, not a script file");
  // The same path now names nothing, which has to give a different error from a folder.
  fs::remove_all(folder);
  EXPECT_FALSE(LoadScript(folder.string(), registry, script, error));
  EXPECT_EQ(error, folder.string() + ": cannot read the script file");
}

}  // namespace
}  // namespace app::test
