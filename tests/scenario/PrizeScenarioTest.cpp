#include <regex>

#include "ScenarioSupport.h"

namespace scenario {
namespace {

using nlohmann::json;

std::vector<json> Dumps(const std::vector<json>& trace) {
  std::vector<json> out;
  for (const json& l : trace)
    if (l["event"] == "dump") out.push_back(l);
  return out;
}

// Map 0 with its first four areas open: the boat starts in the fourth, by its coin
// chest.
json ChestSave() {
  json save = BaseSaveRecord();
  save["unlocked"] = 16843009 + 0b1110;
  return save;
}

// On map 0 the boat sails to the wheel spot and stays; the panel opens; a spin through
// a finished video pays the sector it lands on.
TEST_F(ScenarioTest, ASpinOnMapZeroPaysTheSectorTheWheelRestsOn) {
  WriteSave(BaseSaveRecord());
  const std::vector<json> dumps = Dumps(Play(
      27.0,
      {R"({"t": 0.3, "do": "click", "target": "GameCanvas/MainMenu/PlayButton"})",
       R"({"t": 1.0, "do": "sail_to", "target": "wheel", "radius": 1.5, "timeout": 25, "stay": 1})",
       R"({"t": 20.0, "do": "dump"})",
       R"({"t": 20.1, "do": "click", "target": "GameCanvas/HUD/WheelOfFortunePanel/SpinButton"})",
       R"({"t": 21.0, "do": "dump"})", R"({"t": 26.8, "do": "dump"})"},
      "--ads finish"));
  ASSERT_EQ(dumps.size(), 3u);
  const json& before = dumps[0];
  EXPECT_TRUE(before["wheel"]["open"].get<bool>()) << before["wheel"].dump();
  EXPECT_EQ(before["wheel"]["spins"], 0);
  EXPECT_TRUE(dumps[1]["wheel"]["spinning"].get<bool>()) << dumps[1]["wheel"].dump();
  const json& after = dumps[2]["wheel"];
  ASSERT_FALSE(after["spinning"].get<bool>()) << after.dump();
  EXPECT_EQ(after["spins"], 1);
  const int sector = after["sector"].get<int>();
  EXPECT_EQ(sector, after["drawn"].get<int>());
  const double angle = std::fmod(after["angle"].get<double>(), 360.0);
  EXPECT_GE(angle, 45.0 * sector + 2.0);
  EXPECT_LE(angle, 45.0 * sector + 44.0);
  // What each sector pays: cash, coins, or the booster index it offers.
  struct Pay {
    int cash, coins, booster;
  };
  const Pay table[] = {{250, 0, -1},  {0, 10, -1}, {0, 0, 1},   {150, 0, -1},
                       {1000, 0, -1}, {0, 0, 0},   {0, 50, -1}, {0, 0, 2}};
  ASSERT_GE(sector, 0);
  ASSERT_LT(sector, 8);
  const Pay& p = table[sector];
  EXPECT_EQ(dumps[2]["cash"].get<int>() - before["cash"].get<int>(), p.cash) << after.dump();
  EXPECT_EQ(dumps[2]["coins"].get<int>() - before["coins"].get<int>(), p.coins);
  if (p.booster >= 0) {
    const json& b = dumps[2]["boosters"]["list"][p.booster];
    EXPECT_EQ(b["state"], "offered") << b.dump();
    EXPECT_EQ(b["entry"], 0);
    EXPECT_GT(b["offer"].get<double>(), 110.0);
  }
}

// The boat opens the chest it starts by, through a finished video, and collects what
// it spills.
TEST_F(ScenarioTest, AnOpenedChestSpillsItsCoinsIntoTheBoat) {
  WriteSave(ChestSave());
  const std::vector<json> dumps = Dumps(Play(
      9.0,
      {R"({"t": 0.3, "do": "click", "target": "GameCanvas/MainMenu/PlayButton"})",
       R"({"t": 1.0, "do": "sail_to", "target": "chest", "radius": 1.5, "timeout": 5, "stay": 1})",
       R"({"t": 4.0, "do": "dump"})",
       R"({"t": 4.1, "do": "click", "target": "Mexico/Content/Area3/CoinChest/PopupCanvas/Popup/OpenButton"})",
       R"({"t": 8.8, "do": "dump"})"},
      "--ads finish"));
  ASSERT_EQ(dumps.size(), 2u);
  auto coinChest = [](const json& d) {
    for (const json& c : d["chests"]["list"])
      if (c["kind"] == "coin") return c;
    return json();
  };
  const json before = coinChest(dumps[0]);
  ASSERT_FALSE(before.is_null()) << dumps[0]["chests"].dump();
  EXPECT_TRUE(before["popup"].get<bool>());
  EXPECT_FALSE(before["opened"].get<bool>());
  EXPECT_EQ(before["amount"], 10);
  const json after = coinChest(dumps[1]);
  EXPECT_TRUE(after["opened"].get<bool>()) << after.dump();
  EXPECT_TRUE(after["emptied"].get<bool>());
  EXPECT_EQ(after["amount"], 0);
  EXPECT_EQ(after["spilled"], 10);
  EXPECT_EQ(dumps[1]["coins"].get<int>() - dumps[0]["coins"].get<int>(), 10);
  // Both chests of map 0 are on the water with their areas.
  EXPECT_EQ(dumps[1]["chests"]["list"].size(), 2u);
}

// The autopilot opens the chest it passes when videos finish, and leaves it without.
TEST_F(ScenarioTest, TheAutopilotOpensChestsOnlyWhenVideosFinish) {
  for (const char* ads : {"finish", "none"}) {
    SCOPED_TRACE(ads);
    WriteSave(ChestSave());
    // Long enough for a mini-game on the way: with an empty hold the autopilot may try
    // the zone it passes first.
    RunResult r = RunGame(std::string("--headless --autoplay --invariants --seconds 90 --ads ") +
                          ads + " " + Data());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("[invariant]"), std::string::npos) << r.out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        r.out, m, std::regex("autoplay summary: [^\n]*wheel spins ([0-9]+), chests ([0-9]+)")))
        << r.out;
    if (std::string(ads) == "finish")
      EXPECT_GE(std::stoi(m[2]), 1);
    else
      EXPECT_EQ(std::stoi(m[2]) + std::stoi(m[1]), 0);
  }
}

}  // namespace
}  // namespace scenario
