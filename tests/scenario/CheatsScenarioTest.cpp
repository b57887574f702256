#include "ScenarioSupport.h"

namespace scenario {
namespace {

using nlohmann::json;

std::vector<json> Events(const std::vector<json>& trace, const std::string& event) {
  std::vector<json> out;
  for (const json& l : trace)
    if (l["event"] == event) out.push_back(l);
  return out;
}

constexpr const char* kPlay =
    R"({"t": 0.5, "do": "click", "target": "GameCanvas/MainMenu/PlayButton/Button"})";

// A headless run without --cheats plays as a player's release build does: no cheat
// buttons to press, and a log window that keeps nothing.
TEST_F(ScenarioTest, WithoutTheFlagAHeadlessRunHasNoCheats) {
  const std::vector<json> trace =
      Play(2.5, {kPlay, R"({"t": 1.2, "do": "dump"})",
                 R"({"t": 1.3, "do": "click", "target": "GameCanvas/HUD/Cheats/MoneyHack"})",
                 R"({"t": 1.4, "do": "click", "target": "GameCanvas/HUD/CheatButton"})",
                 R"({"t": 1.5, "do": "key", "key": "`"})", R"({"t": 2, "do": "dump"})"});
  const std::vector<json> dumps = Events(trace, "dump");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_FALSE(dumps[0]["cheats"]["enabled"].get<bool>());
  EXPECT_TRUE(dumps[0]["cheats"]["buttons"].empty());
  EXPECT_FALSE(dumps[1]["console"]["enabled"].get<bool>());
  EXPECT_EQ(dumps[1]["console"]["lines"], 0);
  EXPECT_EQ(dumps[1]["cash"], dumps[0]["cash"]);
  const std::vector<json> clicks = Events(trace, "click");
  ASSERT_EQ(clicks.size(), 3u);
  EXPECT_FALSE(clicks[1]["ok"].get<bool>());
  EXPECT_FALSE(clicks[2]["ok"].get<bool>());
}

// With --cheats a script finds every cheat button by the path the dump gives and
// presses it; the back-quote key shows the log window, which has kept the game's lines.
TEST_F(ScenarioTest, WithTheFlagAScriptPressesTheCheatButtonsByPath) {
  const std::vector<json> trace =
      Play(2.5,
           {kPlay, R"({"t": 1.2, "do": "dump"})",
            R"({"t": 1.3, "do": "click", "target": "GameCanvas/HUD/Cheats/MoneyHack"})",
            R"({"t": 1.4, "do": "click", "target": "GameCanvas/HUD/Cheats/CoinHack"})",
            R"({"t": 1.5, "do": "click", "target": "GameCanvas/HUD/Cheats/GreenScreenHack"})",
            R"({"t": 1.6, "do": "click", "target": "GameCanvas/HUD/Cheats/MapHack"})",
            R"({"t": 1.7, "do": "key", "key": "`"})", R"({"t": 2, "do": "dump"})"},
           "--cheats");
  const std::vector<json> dumps = Events(trace, "dump");
  ASSERT_EQ(dumps.size(), 2u);
  const json& before = dumps[0];
  const json& after = dumps[1];
  EXPECT_TRUE(before["cheats"]["enabled"].get<bool>());
  const std::vector<std::string> expected = {
      "GameCanvas/HUD/Cheats/CheatButton",  "GameCanvas/HUD/Cheats/MoneyHack",
      "GameCanvas/HUD/Cheats/CoinHack",     "GameCanvas/HUD/Cheats/AreaClearedHack",
      "GameCanvas/HUD/Cheats/MapHack",      "GameCanvas/HUD/Cheats/GreenScreenHack",
      "GameCanvas/HUD/Cheats/ToggleConsole"};
  EXPECT_EQ(before["cheats"]["buttons"].get<std::vector<std::string>>(), expected);
  for (const json& c : Events(trace, "click")) EXPECT_TRUE(c["ok"].get<bool>()) << c.dump();

  EXPECT_EQ(after["cash"].get<int>(), before["cash"].get<int>() + 999);
  EXPECT_EQ(after["coins"].get<int>(), before["coins"].get<int>() + 99);
  EXPECT_TRUE(after["cheats"]["greenScreen"].get<bool>());
  const std::vector<double> green = after["cheats"]["background"];
  EXPECT_NEAR(green[0], 4 / 255.0, 1e-6);
  EXPECT_NEAR(green[1], 244 / 255.0, 1e-6);
  EXPECT_NEAR(green[2], 4 / 255.0, 1e-6);
  for (int m = 1; m < 4; ++m) {
    EXPECT_EQ(before["map"]["screen"]["maps"][m], "closed") << m;
    EXPECT_EQ(after["map"]["screen"]["maps"][m], "open") << m;
  }

  EXPECT_FALSE(before["console"]["shown"].get<bool>()) << "headless, hidden until its key";
  EXPECT_TRUE(after["console"]["shown"].get<bool>());
  EXPECT_TRUE(after["console"]["enabled"].get<bool>());
  bool heard = false;
  for (const json& l : after["console"]["last"]) heard |= l["message"] == "Cheat: +99 coins";
  EXPECT_TRUE(heard) << after["console"].dump();
}

// The area cheat takes the open area's count to 0 with its pieces still on the water:
// the first sale clears it, and the invariants, which carry what the cheat took off the
// count, hold while the autopilot sells on and the spawner refills.
TEST_F(ScenarioTest, AnEmptiedAreaClearsAtItsNextSaleAndTheInvariantsHold) {
  WriteSave(BaseSaveRecord());
  const std::vector<json> trace = Play(
      32,
      {kPlay, R"({"t": 1.5, "do": "click", "target": "GameCanvas/HUD/Cheats/AreaClearedHack"})",
       R"({"t": 1.6, "do": "dump"})", R"({"t": 1.7, "do": "autoplay", "for": 30})",
       R"({"t": 31.9, "do": "dump"})"},
      "--cheats --invariants");
  const std::vector<json> dumps = Events(trace, "dump");
  ASSERT_EQ(dumps.size(), 2u);
  const json& area = dumps[0]["map"]["areas"][0];
  EXPECT_EQ(area["count"], 0);
  EXPECT_FALSE(area["clear"].get<bool>());
  EXPECT_EQ(dumps[0]["map"]["areas"][1]["open"], false);
  EXPECT_TRUE(dumps[1]["map"]["areas"][0]["clear"].get<bool>());
  EXPECT_EQ(dumps[1]["map"]["cleared"], 1);
  const std::vector<json> summary = Events(trace, "invariants");
  ASSERT_EQ(summary.size(), 1u);
  EXPECT_EQ(summary[0]["violations"], 0);
}

}  // namespace
}  // namespace scenario
