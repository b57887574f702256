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

const json& Price(const json& dump, int area) {
  return dump["map"]["prices"][static_cast<std::size_t>(area - 1)];
}

// On map 0 a player sells a hold of trash, which clears the first area (the trash count
// is set so that one sale is enough), then stays on the pay zone until area 1 opens.
TEST_F(ScenarioTest, ClearingAreaZeroAndPayingInInstalmentsOpensAreaOne) {
  json record = BaseSaveRecord();
  record["Balance"] = 1000;
  WriteSave(record);
  std::ofstream(dir / "data" / "remote-config.json") << R"({"_TrashCount": 185})";
  std::vector<json> trace = Play(
      26.1,
      {R"({"t": 0.3, "do": "click", "target": "GameCanvas/MainMenu/PlayButton"})",
       R"({"t": 0.5, "do": "dump"})", R"({"t": 1.5, "do": "stick", "dir": [0, 1], "for": 2.5})",
       R"({"t": 4.3, "do": "sail_to", "target": "bin", "radius": 2, "timeout": 8})",
       R"({"t": 13, "do": "dump"})",
       R"({"t": 13.1, "do": "sail_to", "target": "pay", "radius": 1, "timeout": 12.5, "stay": 12})",
       R"({"t": 26, "do": "dump"})"});
  std::vector<json> dumps = Dumps(trace);
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_EQ(Price(dumps[0], 1)["state"], "locked");
  EXPECT_FALSE(dumps[0]["map"]["areas"][0]["clear"].get<bool>());

  const json& sold = dumps[1];
  EXPECT_TRUE(sold["map"]["areas"][0]["clear"].get<bool>());
  EXPECT_LT(sold["map"]["areas"][0]["count"].get<int>(), 180);
  EXPECT_EQ(Price(sold, 1)["state"], "payable");
  EXPECT_EQ(Price(sold, 1)["paid"], 0);
  EXPECT_EQ(sold["map"]["cleared"], 1);

  // The instalments: each a cash spend that rewrites the save file.
  std::vector<int> paid;
  int last = -1, savesWhilePaying = 0;
  for (const json& l : trace) {
    if (l["t"].get<double>() < 13.1) {
      if (l["event"] == "balance" && l["currency"] == "Cash") last = l["value"].get<int>();
      continue;
    }
    if (l["event"] == "balance" && l["currency"] == "Cash") {
      const int v = l["value"].get<int>();
      if (v < last) paid.push_back(last - v);
      last = v;
    }
    if (l["event"] == "save" && !paid.empty() && paid.size() < 20) ++savesWhilePaying;
  }
  ASSERT_GT(paid.size(), 10u);
  int sum = 0;
  for (int p : paid) sum += p;
  EXPECT_EQ(sum, 200);
  EXPECT_EQ(paid.front(), 2);
  // Every second 0.02 s step pays, and the offer grows by 10 a second: 0.4 per payment.
  for (std::size_t i = 1; i + 1 < paid.size(); ++i) {
    EXPECT_GE(paid[i], paid[i - 1]) << i;
    EXPECT_NEAR(paid[i], 2 + 0.4 * static_cast<double>(i), 1.0) << i;
  }
  EXPECT_GE(savesWhilePaying, 15);

  const json& opened = dumps[2];
  EXPECT_EQ(Price(opened, 1)["state"], "open");
  EXPECT_EQ(Price(opened, 1)["paid"], 200);
  EXPECT_TRUE(opened["map"]["areas"][1]["open"].get<bool>());
  EXPECT_EQ(CountAnalytics(trace, "Area_Unlocked", 3), 1);

  json saved = ReadSave();
  EXPECT_EQ(saved["unlocked"], 16843009 | 2);
  EXPECT_EQ(saved["cleared"], 1);
}

// With areas 0 to 3 of map 0 open and cleared, paying the rest of area 4 opens map 1;
// the map screen at the map spot then takes the player there, and map 0, left with four
// clean areas, waits a day for its refresh.
TEST_F(ScenarioTest, OpeningAreaFourOpensMapOneAndTheMapScreenTravelsThere) {
  json record = BaseSaveRecord();
  record["Balance"] = 100;
  record["cleared"] = 0b1111;
  record["unlocked"] = 16843009 | 0b1110;
  record["PaidAmounts"] = "0 0 0 640 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0";
  WriteSave(record);
  const std::string travel =
      "GameCanvas/HUD/MapScreen/MapUI/Box/Scroll/Viewport/Content/Map1/TravelButton";
  std::vector<json> trace = Play(
      55.5,
      {R"({"t": 0.3, "do": "click", "target": "GameCanvas/MainMenu/PlayButton"})",
       R"({"t": 0.5, "do": "dump"})",
       R"({"t": 0.6, "do": "sail_to", "target": "pay", "radius": 1, "timeout": 20, "stay": 3})",
       R"({"t": 25, "do": "dump"})",
       R"({"t": 25.1, "do": "sail_to", "target": "map", "radius": 1, "timeout": 29.9, "stay": 60})",
       R"({"t": 55.05, "do": "dump"})",
       R"({"t": 55.1, "do": "click", "target": ")" + travel + R"("})",
       R"({"t": 55.2, "do": "dump"})"});
  std::vector<json> dumps = Dumps(trace);
  ASSERT_EQ(dumps.size(), 4u);
  EXPECT_EQ(Price(dumps[0], 4)["state"], "payable");
  EXPECT_EQ(dumps[0]["map"]["screen"]["maps"], json::array({"here", "closed", "closed", "closed"}));

  const json& paid = dumps[1];
  EXPECT_EQ(Price(paid, 4)["state"], "open");
  EXPECT_EQ(paid["map"]["unlockedMapId"], 1);
  EXPECT_EQ(paid["cash"], 90);

  const json& atSpot = dumps[2];
  EXPECT_TRUE(atSpot["map"]["screen"]["shown"].get<bool>());
  EXPECT_EQ(atSpot["map"]["screen"]["maps"], json::array({"here", "open", "closed", "closed"}));

  const json& there = dumps[3];
  EXPECT_EQ(there["map"]["mapId"], 1);
  EXPECT_EQ(there["map"]["level"], "Antarctica");
  EXPECT_TRUE(there["map"]["levelActive"].get<bool>());
  const json& at = there["boat"]["position"];
  EXPECT_NEAR(at[0].get<double>(), -11.7, 0.5);
  EXPECT_NEAR(at[2].get<double>(), -1.95, 0.5);
  EXPECT_FALSE(there["map"]["screen"]["shown"].get<bool>());
  EXPECT_EQ(there["map"]["screen"]["maps"][0], "locked");
  EXPECT_NE(there["map"]["screen"]["refresh"][0], "none");
  EXPECT_EQ(CountAnalytics(trace, "level_start", 1), 1);

  json saved = ReadSave();
  EXPECT_EQ(saved["unlockedMapId"], 1);
  EXPECT_NE(saved["map_00_refresh"]["ticks"], 0);
}

}  // namespace
}  // namespace scenario
