#include <fstream>

#include "ScenarioSupport.h"

namespace scenario {
namespace {

using nlohmann::json;

// On map 0 the player sails onto the drone pad and rents the drone with coins. It works
// its 60 s: the cash rises by one "_CashValue" per piece it sold, the area's count falls
// by the same pieces (replacements aside), and it lands back on its pad.
TEST_F(ScenarioTest, ADroneRentedWithCoinsSellsItsPiecesAndLands) {
  json save = BaseSaveRecord();
  save["Balance"] = 300;
  save["BalanceCoin"] = 15;
  WriteSave(save);
  // One value for every bundle, the first one included.
  const fs::path config = dir / "remote.json";
  std::ofstream(config) << R"({"_CashValue": 6})";
  fs::path script = dir / "s.jsonl";
  {
    std::ofstream out(script);
    out << R"({"t": 0.3, "do": "click", "target": "GameCanvas/MainMenu/PlayButton"})"
        << "\n";
    out << R"({"t": 1.0, "do": "sail_to", "target": "drone", "radius": 1, "timeout": 8, "stay": 1})"
        << "\n";
    out << R"({"t": 6, "do": "dump"})"
        << "\n";
    out << R"({"t": 6.1, "do": "click", "target": "Mexico/Content/Area0/DronePad/PopupCanvas/Popup/CoinButton"})"
        << "\n";
    out << R"({"t": 6.5, "do": "dump"})"
        << "\n";
    out << R"({"t": 67, "do": "dump"})"
        << "\n";
    out << R"({"t": 95, "do": "dump"})"
        << "\n";
  }
  fs::path trace = dir / "t.jsonl";
  RunResult r = RunGame("--headless --invariants --seconds 95.1 --script '" + script.string() +
                        "' --trace '" + trace.string() + "' --remote-config '" + config.string() +
                        "' " + Data());
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<json> dumps;
  for (const json& l : ReadTrace(trace))
    if (l["event"] == "dump") dumps.push_back(l);
  ASSERT_EQ(dumps.size(), 4u);
  const json& before = dumps[0]["drone"];
  const json& rented = dumps[1]["drone"];
  const json& over = dumps[2]["drone"];
  const json& home = dumps[3]["drone"];
  EXPECT_TRUE(before["popup"].get<bool>()) << before.dump();
  EXPECT_FALSE(before["rented"].get<bool>());
  ASSERT_TRUE(rented["rented"].get<bool>()) << rented.dump();
  EXPECT_GT(rented["rentalLeft"].get<double>(), 59.0);
  EXPECT_EQ(dumps[1]["ui"]["counters"]["coins"], "5");
  EXPECT_EQ(dumps[1]["ui"]["counters"]["cash"], "200");
  EXPECT_EQ(rented["area"], "Area0");
  EXPECT_EQ(CountAnalytics(ReadTrace(trace), "Drone_Rent", 0), 1);
  // 61 s in: the rental is over, the drone out of battery on its last load or going home.
  EXPECT_FALSE(over["rented"].get<bool>());
  EXPECT_TRUE(over["outOfBattery"].get<bool>());
  // Landed.
  EXPECT_EQ(home["state"], "StandBy") << home.dump();
  EXPECT_TRUE(home["atBase"].get<bool>());
  EXPECT_FALSE(home["flying"].get<bool>());
  EXPECT_EQ(home["load"], 0);
  const int sold = home["sold"].get<int>();
  EXPECT_GE(sold, 10) << "a minute of work sells several loads";
  // The boat never sold anything: every cash gain is the drone's.
  const int cashAfterRent = std::stoi(dumps[1]["ui"]["counters"]["cash"].get<std::string>());
  const int cashHome = std::stoi(dumps[3]["ui"]["counters"]["cash"].get<std::string>());
  EXPECT_EQ(cashHome - cashAfterRent, sold * 6);
  const int fell = rented["areaCount"].get<int>() - home["areaCount"].get<int>();
  const int replaced = home["areaSpawned"].get<int>() - rented["areaSpawned"].get<int>();
  EXPECT_EQ(fell, sold - replaced);
  EXPECT_EQ(r.out.find("[invariant]"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace scenario
