#include "ScenarioSupport.h"

namespace scenario {
namespace {

// Where the game is drawn, the main menu's view circles over the whole sea; what it
// shows must not count as an animal spotted, so a drawn run keeps the headless run's
// animals, quests and counters. The menu stays up for a third of a lap over a map with
// every area cleared (and every group of animals out), then Play hands back to the game's
// camera.
class MenuViewScenarioTest : public ScenarioTest {
 protected:
  // The animals sections of the run's dumps, drawn (offscreen GL, one picture at the end)
  // or headless.
  std::vector<nlohmann::json> Animals(bool drawn, bool& skipped) {
    const std::vector<std::string> script = {
        R"({"t": 20, "do": "dump"})",
        R"({"t": 20.2, "do": "click", "target": "GameCanvas/MainMenu/PlayButton"})",
        R"({"t": 26, "do": "dump"})"};
    const fs::path file = dir / "script.jsonl";
    {
      std::ofstream out(file);
      for (const std::string& line : script) out << line << "\n";
    }
    const fs::path trace = dir / (drawn ? "drawn.jsonl" : "headless.jsonl");
    std::string cmd = std::string(drawn ? "env SDL_VIDEODRIVER=offscreen " : "") + TT_EXE +
                      " --headless --seconds 27 --seed 4 --script '" + file.string() +
                      "' --trace '" + trace.string() + "' " + Data();
    if (drawn) cmd += " --screenshot '" + (dir / "shot.png").string() + "' --screenshot-at 26.5";
    const RunResult r = RunShell(cmd + " 2>&1");
    skipped = drawn && r.out.find("needs OpenGL") != std::string::npos;
    if (!skipped) {
      EXPECT_EQ(r.status, 0) << r.out;
    }
    std::vector<nlohmann::json> out;
    if (fs::exists(trace))
      for (const nlohmann::json& line : ReadTrace(trace))
        if (line["event"] == "dump") out.push_back(line["animals"]);
    return out;
  }
};

TEST_F(MenuViewScenarioTest, TheMenusDriftingViewSpotsNoAnimal) {
  nlohmann::json save = BaseSaveRecord();
  save["unlocked"] = 0x01010100 | 0x7f;  // all seven areas of map 0, cleared
  save["cleared"] = 0x7f;
  WriteSave(save);
  bool skipped = false;
  const std::vector<nlohmann::json> headless = Animals(false, skipped);
  WriteSave(save);
  const std::vector<nlohmann::json> drawn = Animals(true, skipped);
  if (skipped) GTEST_SKIP() << "no OpenGL context for a drawn run";
  ASSERT_EQ(headless.size(), 2u);
  ASSERT_EQ(drawn.size(), 2u);
  int shown = 0;
  for (const nlohmann::json& g : headless[0]["groups"]) shown += g["shown"].get<bool>();
  EXPECT_GT(shown, 1);  // groups away from the boat, which only the drift would frame
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "under the menu" : "after Play");
    EXPECT_EQ(drawn[i]["seen"], headless[i]["seen"]);
    EXPECT_EQ(drawn[i]["groups"], headless[i]["groups"]);
  }
}

}  // namespace
}  // namespace scenario
