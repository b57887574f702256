#include "ScenarioSupport.h"

namespace scenario {
namespace {

using nlohmann::json;

// On map 0 a player sells a hold of trash, which clears the first area (the trash count
// is set so that one sale is enough): its stain fades out in ten steps two frames apart
// and its animals come out, in view of the boat's camera.
TEST_F(ScenarioTest, ClearingAreaZeroFadesItsStainAndShowsItsAnimals) {
  WriteSave(BaseSaveRecord());
  std::ofstream(dir / "data" / "remote-config.json") << R"({"_TrashCount": 185})";
  std::vector<json> trace =
      Play(16.1, {R"({"t": 0.3, "do": "click", "target": "GameCanvas/MainMenu/PlayButton"})",
                  R"({"t": 0.5, "do": "dump"})",
                  R"({"t": 1.5, "do": "stick", "dir": [0, 1], "for": 2.5})",
                  R"({"t": 4.3, "do": "sail_to", "target": "bin", "radius": 2, "timeout": 8})",
                  R"({"t": 16, "do": "dump"})"});
  std::vector<json> dumps, steps;
  for (const json& l : trace) {
    if (l["event"] == "dump") dumps.push_back(l);
    if (l["event"] == "filth" && l["area"] == 1) steps.push_back(l);
  }
  ASSERT_EQ(dumps.size(), 2u);
  const json& before = dumps[0];
  EXPECT_TRUE(before["filth"]["areas"][0]["painted"].get<bool>()) << before["filth"].dump();
  EXPECT_GT(before["filth"]["areas"][0]["strength"].get<double>(), 0.3);
  EXPECT_FALSE(before["filth"]["areas"][1]["painted"].get<bool>()) << "area 2 is locked";
  EXPECT_EQ(before["filth"]["_Fade"], 1.0);
  EXPECT_FALSE(before["animals"]["groups"][0]["shown"].get<bool>());

  // The build's paint, then the fade.
  ASSERT_EQ(steps.size(), 11u) << json(steps).dump();
  EXPECT_EQ(steps[0]["block"], json::array({335, 394}));
  for (std::size_t i = 1; i < steps.size(); ++i) {
    EXPECT_NEAR(steps[i]["strength"].get<double>(), 1.0 - static_cast<double>(i - 1) / 9.0, 1e-5);
    if (i > 1) {
      EXPECT_EQ(steps[i]["frame"].get<int>() - steps[i - 1]["frame"].get<int>(), 2) << i;
    }
  }

  const json& after = dumps[1];
  EXPECT_EQ(after["map"]["cleared"], 1);
  EXPECT_FALSE(after["filth"]["areas"][0]["painted"].get<bool>());
  EXPECT_EQ(after["filth"]["areas"][0]["strength"], 0.0);
  EXPECT_FALSE(after["filth"]["fading"].get<bool>());
  const json& group = after["animals"]["groups"][0];
  EXPECT_TRUE(group["shown"].get<bool>());
  ASSERT_GE(group["animals"].size(), 2u);
  int seen = 0;
  for (const json& a : group["animals"]) seen += a["seen"].get<bool>();
  EXPECT_GE(seen, 1) << group.dump();
  EXPECT_FALSE(after["animals"]["groups"][1]["shown"].get<bool>());
}

}  // namespace
}  // namespace scenario
