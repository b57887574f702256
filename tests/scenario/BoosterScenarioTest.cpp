#include <fstream>
#include <regex>

#include "ScenarioSupport.h"

namespace scenario {
namespace {

using nlohmann::json;

const json* Named(const json& dump, const std::string& name) {
  for (const json& b : dump["boosters"]["list"])
    if (b["name"] == name) return &b;
  return nullptr;
}

// With every collected piece bringing a pick-up (remote config), the player on map 0
// collects a piece, sails to the pick-up, takes the big hold for free and holds 250
// until its 30 s timer ends.
TEST_F(ScenarioTest, ACollectedPieceOffersABoosterThatTheFreeButtonStarts) {
  WriteSave(BaseSaveRecord());
  const fs::path config = dir / "remote.json";
  std::ofstream(config) << R"({"_BoosterSpawnRate": 1})";
  fs::path script = dir / "s.jsonl";
  {
    std::ofstream out(script);
    out << R"({"t": 0.3, "do": "click", "target": "GameCanvas/MainMenu/PlayButton"})"
        << "\n";
    out << R"({"t": 1.0, "do": "dump"})"
        << "\n";
    out << R"({"t": 1.5, "do": "stick", "dir": [0, 1], "for": 1.5})"
        << "\n";
    out << R"({"t": 3.2, "do": "dump"})"
        << "\n";
    out << R"({"t": 3.3, "do": "sail_to", "target": "booster", "radius": 1, "timeout": 6, "stay": 0.6})"
        << "\n";
    out << R"({"t": 9.5, "do": "dump"})"
        << "\n";
    out << R"({"t": 9.6, "do": "click", "target": "BoosterManager/UnlimitedGarbageBooster/PopupCanvas/Popup/FreeButton"})"
        << "\n";
    out << R"({"t": 10, "do": "dump"})"
        << "\n";
    out << R"({"t": 38, "do": "dump"})"
        << "\n";
    out << R"({"t": 42, "do": "dump"})"
        << "\n";
  }
  fs::path trace = dir / "t.jsonl";
  RunResult r = RunGame("--headless --seconds 42.1 --script '" + script.string() + "' --trace '" +
                        trace.string() + "' --remote-config '" + config.string() + "' " + Data());
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<json> dumps;
  for (const json& l : ReadTrace(trace))
    if (l["event"] == "dump") dumps.push_back(l);
  ASSERT_EQ(dumps.size(), 6u);
  // The boat starts among the trash: the first pieces have brought pick-ups already.
  EXPECT_GE(dumps[0]["hold"]["load"].get<int>(), 1);
  EXPECT_FALSE(dumps[0]["boosters"]["shouldNotSpawn"].get<bool>());
  int offered = 0;
  for (const json& b : dumps[0]["boosters"]["list"]) offered += b["state"] == "offered";
  EXPECT_GE(offered, 1) << dumps[1]["boosters"].dump();
  const json* hold = Named(dumps[2], "UnlimitedGarbageBooster");
  ASSERT_NE(hold, nullptr);
  EXPECT_EQ((*hold)["state"], "offered") << dumps[2]["boosters"].dump();
  EXPECT_TRUE((*hold)["popup"].get<bool>());
  EXPECT_EQ((*hold)["entry"], 0);
  const json* running = Named(dumps[3], "UnlimitedGarbageBooster");
  EXPECT_EQ((*running)["state"], "running") << dumps[3]["boosters"].dump();
  EXPECT_EQ((*running)["entry"], 1);
  EXPECT_GT((*running)["remaining"].get<double>(), 29.0);
  EXPECT_EQ(dumps[3]["hold"]["capacity"], 250);
  EXPECT_EQ(dumps[4]["hold"]["capacity"], 250);  // 28 s in
  EXPECT_EQ((*Named(dumps[5], "UnlimitedGarbageBooster"))["state"], "hidden");
  EXPECT_EQ(dumps[5]["hold"]["capacity"], 10);  // rank 0 again
}

// How the autopilot pays for boosters, by what the run lets it use.
struct Payment {
  const char* name;
  const char* ads;     // --ads
  int coins;           // the saved coin balance
  bool videos;         // activations through a video are expected
  bool paidWithCoins;  // more than the free activation of some booster, without video
};

void PrintTo(const Payment& p, std::ostream* os) {
  *os << p.name;
}

class AutopilotBoosterTest : public ScenarioTest, public ::testing::WithParamInterface<Payment> {};

// With a pick-up after every collected piece, the autopilot takes each booster once for
// free, then pays with coins only while it holds 30 and with videos only when they
// finish; the invariants hold throughout.
TEST_P(AutopilotBoosterTest, TakesPickUpsItCanPayFor) {
  const Payment& p = GetParam();
  json save = BaseSaveRecord();
  save["BalanceCoin"] = p.coins;
  WriteSave(save);
  const fs::path config = dir / "remote.json";
  std::ofstream(config) << R"({"_BoosterSpawnRate": 1})";
  const fs::path trace = dir / "t.jsonl";
  RunResult r = RunGame(std::string("--headless --autoplay --invariants --seconds 90 --ads ") +
                        p.ads + " --trace '" + trace.string() + "' --remote-config '" +
                        config.string() + "' " + Data());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("[invariant]"), std::string::npos) << r.out;
  const std::vector<json> lines = ReadTrace(trace);
  int plain = 0, video = 0;
  for (const char* name : {"SpeedBooster", "UnlimitedGarbageBooster", "QuickSellBooster"}) {
    const int free = CountAnalytics(lines, name, 0);
    EXPECT_GE(free, 1) << name;
    plain += free;
    video += CountAnalytics(lines, std::string("RW_") + name, 0);
  }
  if (p.videos)
    EXPECT_GT(video, 0);
  else
    EXPECT_EQ(video, 0);
  if (p.paidWithCoins)
    EXPECT_GT(plain, 3);
  else
    EXPECT_EQ(plain, 3);
  std::smatch m;
  ASSERT_TRUE(
      std::regex_search(r.out, m, std::regex("autoplay summary: [^\n]*, boosters ([0-9]+)")))
      << r.out;
  EXPECT_EQ(std::stoi(m[1]), plain + video);
}

INSTANTIATE_TEST_SUITE_P(Runs, AutopilotBoosterTest,
                         ::testing::Values(Payment{"VideosFinish", "finish", 0, true, false},
                                           Payment{"CoinsNoVideos", "none", 50, false, true},
                                           Payment{"NeitherCoinsNorVideos", "none", 0, false,
                                                   false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenario
