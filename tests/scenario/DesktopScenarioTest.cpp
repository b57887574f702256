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

// How far the boat sailed (x, z) between the two dumps.
std::pair<double, double> Sailed(const json& before, const json& after) {
  const json& a = before["boat"]["position"];
  const json& b = after["boat"]["position"];
  return {b[0].get<double>() - a[0].get<double>(), b[2].get<double>() - a[2].get<double>()};
}

// Keys held for 3 s move the boat as the stick held at full tilt in their direction
// does, diagonals included; the stick shows that it is held by a key.
TEST_F(ScenarioTest, KeysSteerAsTheStickAtFullTilt) {
  struct Case {
    std::vector<std::string> keys;
    std::string dir;
  };
  const Case cases[] = {{{"W"}, "[0, 1]"},
                        {{"right"}, "[1, 0]"},
                        {{"W", "A"}, "[-1, 1]"},
                        {{"down", "A"}, "[-1, -1]"}};
  for (const Case& c : cases) {
    std::vector<std::string> keyed = {R"({"t": 0.3, "do": "key", "key": "Enter"})",
                                      R"({"t": 0.9, "do": "dump"})"};
    for (const std::string& k : c.keys)
      keyed.push_back(R"({"t": 1, "do": "key", "key": ")" + k + R"(", "hold": 3.2})");
    keyed.push_back(R"({"t": 1.1, "do": "dump"})");
    keyed.push_back(R"({"t": 4.1, "do": "dump"})");
    keyed.push_back(R"({"t": 4.5, "do": "dump"})");
    const std::vector<json> byKeys = Dumps(Play(4.6, keyed));
    fs::remove_all(dir / "data");
    const std::vector<json> byStick =
        Dumps(Play(4.6, {R"({"t": 0.3, "do": "click", "target": "GameCanvas/MainMenu/PlayButton"})",
                         R"({"t": 0.9, "do": "dump"})",
                         R"({"t": 1, "do": "stick", "dir": )" + c.dir + R"(, "for": 3.2})",
                         R"({"t": 1.1, "do": "dump"})", R"({"t": 4.1, "do": "dump"})"}));
    fs::remove_all(dir / "data");
    ASSERT_EQ(byKeys.size(), 4u);
    ASSERT_EQ(byStick.size(), 3u);
    EXPECT_EQ(byKeys[0]["state"], "PLAY") << "Enter presses Play";
    EXPECT_TRUE(byKeys[0]["tutorial"]["swipe"].get<bool>()) << "a new player's steering hint";
    EXPECT_FALSE(byKeys[1]["tutorial"]["swipe"].get<bool>()) << "steering by keys closes it";
    const json& held = byKeys[1]["boat"]["stick"];  // 0.1 s into the hold
    EXPECT_TRUE(held["byDevice"].get<bool>()) << held.dump();
    EXPECT_NEAR(held["sqrMagnitude"].get<double>(), 1.0, 1e-3) << "a key is a full tilt";
    // The 3 s in which both steer (the stick's thumb needs a few frames to grip).
    const auto [kx, kz] = Sailed(byKeys[1], byKeys[2]);
    const auto [sx, sz] = Sailed(byStick[1], byStick[2]);
    const double length = std::hypot(sx, sz);
    ASSERT_GT(length, 10.0) << c.dir;
    EXPECT_LT(std::hypot(kx - sx, kz - sz), 0.01 * length)
        << c.dir << ": keys (" << kx << ", " << kz << ") stick (" << sx << ", " << sz << ")";
    EXPECT_FALSE(byKeys[3]["boat"]["stick"]["byDevice"].get<bool>()) << "released";
    EXPECT_EQ(byKeys[3]["boat"]["stick"]["sqrMagnitude"], 0.0);
  }
}

// A controller's stick at half tilt is half the joystick's magnitude; its south,
// east and start buttons and Escape work the main menu, a popup on the water and a
// mini-game's end panel.
TEST_F(ScenarioTest, AControllerAndKeysWorkTheScreens) {
  json save = BaseSaveRecord();
  save["BalanceCoin"] = 50;
  WriteSave(save);
  const std::vector<json> d = Dumps(Play(
      40,
      {R"({"t": 0.2, "do": "key", "key": "Escape"})",
       R"({"t": 0.4, "do": "dump"})",
       R"({"t": 0.5, "do": "pad", "button": "east"})",
       R"({"t": 1.2, "do": "dump"})",
       R"({"t": 1.3, "do": "pad", "button": "start"})",
       R"({"t": 1.5, "do": "dump"})",
       R"({"t": 1.6, "do": "key", "key": "Escape"})",
       R"({"t": 2.3, "do": "dump"})",
       R"({"t": 2.4, "do": "pad", "button": "south"})",
       R"({"t": 2.6, "do": "dump"})",
       R"({"t": 3, "do": "pad", "stick": [0.5, 0], "hold": 0.5})",
       R"({"t": 3.2, "do": "dump"})",
       R"({"t": 4, "do": "sail_to", "target": "drone", "radius": 1, "timeout": 8, "stay": 1})",
       R"({"t": 10, "do": "dump"})",
       R"({"t": 10.1, "do": "pad", "button": "east"})",
       R"({"t": 10.8, "do": "dump"})",
       R"({"t": 11, "do": "sail_to", "target": "minigame:3", "radius": 1, "timeout": 10, "stay": 0.6})",
       R"({"t": 21, "do": "dump"})",
       R"({"t": 21.1, "do": "pad", "button": "south"})",
       R"({"t": 21.6, "do": "dump"})",
       R"({"t": 22, "do": "tap", "at": [540, 960]})",
       R"({"t": 22.5, "do": "press", "at": [540, 960]})",
       R"({"t": 36, "do": "release", "at": [540, 960]})",
       R"({"t": 36.2, "do": "dump"})",
       R"({"t": 36.3, "do": "key", "key": "Space"})",
       R"({"t": 39.9, "do": "dump"})"},
      "--ads finish"));
  ASSERT_EQ(d.size(), 12u);
  EXPECT_TRUE(d[0]["ui"]["settings"].get<bool>()) << "Escape with nothing open";
  EXPECT_FALSE(d[1]["ui"]["settings"].get<bool>()) << "east closes it";
  EXPECT_TRUE(d[2]["ui"]["settings"].get<bool>()) << "start opens it";
  EXPECT_FALSE(d[3]["ui"]["settings"].get<bool>()) << "Escape closes it";
  EXPECT_EQ(d[3]["state"], "MAIN_MENU");
  EXPECT_EQ(d[4]["state"], "PLAY") << "south presses Play";
  const json& stick = d[5]["boat"]["stick"];
  EXPECT_NEAR(stick["sqrMagnitude"].get<double>(), 0.25, 0.01) << stick.dump();
  EXPECT_NEAR(std::hypot(stick["direction"][0].get<double>(), stick["direction"][1].get<double>()),
              0.5, 0.01);
  // The drone pad's popup: east closes it.
  EXPECT_TRUE(d[6]["drone"]["popup"].get<bool>()) << d[6]["drone"].dump();
  EXPECT_FALSE(d[7]["drone"]["popup"].get<bool>());
  EXPECT_FALSE(d[7]["drone"]["rented"].get<bool>());
  // The claw machine's popup: south presses its first button, the coins.
  ASSERT_EQ(d[8]["ui"]["popups"].size(), 1u) << d[8]["ui"].dump();
  EXPECT_EQ(d[8]["ui"]["defaultButton"],
            "Mexico/Content/Area0/MiniGameZone3/PopupCanvas/Popup/CoinButton");
  EXPECT_TRUE(d[9]["minigame"]["running"].get<bool>());
  EXPECT_EQ(d[9]["coins"], 40);
  // The end panel: Space presses the claim, by video.
  const json& end = d[10]["minigame"];
  EXPECT_TRUE(end["game"]["end"]["shown"].get<bool>()) << end.dump();
  EXPECT_EQ(d[10]["ui"]["defaultButton"], "MiniGameCanvas/EndPanel/Card/ClaimButton");
  EXPECT_FALSE(d[11]["minigame"]["running"].get<bool>()) << d[11]["minigame"].dump();
  EXPECT_GT(d[11]["cash"].get<int>(), d[10]["cash"].get<int>());
}

}  // namespace
}  // namespace scenario
