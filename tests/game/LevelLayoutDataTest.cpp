/*
 * Checks how level files in JSON are read into a LevelLayout, and what the game builds when one
 * cannot be read. Most tests start from a minimal level held as a JSON object, edit it, write it
 * into the fixture's temporary folder and read it back. A failed read gives no layout and an error
 * text that starts with the file's path. The shipped files are read too, both directly and through
 * MapLayout.
 */
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "content/Levels.h"
#include "game/core/BaseLevel.h"
#include "game/core/LevelLayout.h"

namespace game::test {
namespace {

using nlohmann::json;

struct LevelLayoutDataTest : GameTest {
  // The smallest level that reads: two areas, only the required keys.
  static json MinimalLevel() {
    // The first area has no pay zone on purpose: it is optional there and required in each later
    // area.
    return json::parse(R"({
      "boatStart": [1, 0, 2],
      "areas": [
        {"center": [1, 0, 2], "bin": [3, 0, 4]},
        {"center": [50, 0, 2], "bin": [55, 0, 4], "payZone": [25, 0, 2]}
      ],
      "zoomOutCam": {"position": [0, 120, -40]}
    })");
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir_ / name).string();
    // The stream is a temporary, so the file is closed at the end of this statement and complete
    // before the path is handed on.
    std::ofstream(path) << text;
    return path;
  }
};

TEST_F(LevelLayoutDataTest, AMinimalLevelReadsWithTheDefaultsOfTheGame) {
  std::string error;
  auto layout = LevelLayout::Read(Write("Minimal.json", MinimalLevel().dump()), error);
  ASSERT_TRUE(layout) << error;
  // The name comes from the file name without its extension; the JSON holds none.
  EXPECT_EQ(layout->name, "Minimal");
  EXPECT_FALSE(layout->tutorial);
  ASSERT_EQ(layout->areas.size(), 2u);
  EXPECT_EQ(layout->areas[1].spawnRadius, 20);
  EXPECT_EQ(layout->areas[1].barrierRadius, 22.0f);
  EXPECT_FALSE(layout->areas[0].payZone);
  EXPECT_EQ(layout->areas[1].payZone, Vector3(25, 0, 2));
  EXPECT_EQ(layout->zoomOutPitch, 60.0f);
  EXPECT_TRUE(layout->spots.empty());
  EXPECT_TRUE(layout->mapPoints.empty());
}

TEST_F(LevelLayoutDataTest, ABadFileIsRefusedWithThePathAndTheKey) {
  struct Case {
    const char* fault;
    std::function<std::string()> file;  // writes it, gives its path
    std::string error;                  // how the message goes on after "<path>: "
  };
  // Gives back a function that writes the file only when its case runs. The cases share the name
  // Level.json, so writing them while the table is built would leave just the last one. The edit
  // is captured by copy because the parameter is gone by then.
  const auto edited = [this](std::function<void(json&)> edit) {
    return [this, edit] {
      json j = MinimalLevel();
      edit(j);
      return Write("Level.json", j.dump());
    };
  };
  const Case cases[] = {
      {"no file", [this] { return (dir_ / "Nowhere.json").string(); },
       "the file is missing or cannot be read"},
      {"not JSON", [this] { return Write("Level.json", R"({"areas": [)"); }, "not valid JSON"},
      {"not an object", [this] { return Write("Level.json", "[1, 2]"); },
       "a level must be a JSON object"},
      {"no areas", edited([](json& j) { j.erase("areas"); }), "missing key 'areas'"},
      {"empty areas", edited([](json& j) { j["areas"] = json::array(); }), "'areas' is empty"},
      {"area without centre", edited([](json& j) { j["areas"][1].erase("center"); }),
       "areas[1]: missing key 'center'"},
      {"bin of two numbers", edited([](json& j) {
         j["areas"][0]["bin"] = {3, 4};
       }),
       "areas[0]: 'bin' must be [x, y, z]"},
      {"later area without pay zone", edited([](json& j) { j["areas"][1].erase("payZone"); }),
       "areas[1]: missing key 'payZone'"},
      {"boat start of text", edited([](json& j) {
         j["boatStart"] = {"1", 0, 2};
       }),
       "'boatStart' must be [x, y, z]"},
      {"mistyped optional key", edited([](json& j) { j["tutorial"] = "yes"; }),
       "'tutorial' must be true or false"},
      {"camera without position", edited([](json& j) { j["zoomOutCam"].erase("position"); }),
       "zoomOutCam: missing key 'position'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    const std::string path = c.file();
    std::string error;
    EXPECT_FALSE(LevelLayout::Read(path, error));
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // message may go on, for instance with details from the JSON parser.
    EXPECT_EQ(error.rfind(path + ": " + c.error, 0), 0u) << error;
  }
}

TEST_F(LevelLayoutDataTest, TheShippedLevelsRead) {
  for (int mapId = -1; mapId <= 3; ++mapId) {
    SCOPED_TRACE(mapId);
    std::string error;
    ASSERT_NE(LevelFileName(mapId), nullptr);
    EXPECT_TRUE(
        LevelLayout::Read(LevelFolder() + "/" + LevelFileName(mapId) + ".json", error).has_value())
        << error;
    EXPECT_NE(MapLayout(mapId), nullptr);
  }
  // The numbers next to either end of the valid range give null, and as the last check shows,
  // asking for them logs nothing.
  EXPECT_EQ(MapLayout(4), nullptr);
  EXPECT_EQ(MapLayout(-2), nullptr);
  EXPECT_TRUE(lines_.empty());
}

TEST_F(LevelLayoutDataTest, ABrokenMapFileBuildsAnEmptyLevelAndSaysWhy) {
  // The levels folder lies beside the resource root, so moving the root makes the lookup of map 0
  // find the broken file written below.
  engine::Resources::SetRoot((dir_ / "resources").string());
  std::filesystem::create_directories(dir_ / "levels");
  json broken = MinimalLevel();
  broken["areas"][0].erase("bin");
  const std::string path = (dir_ / "levels" / "Level_0_Mexico.json").string();
  std::ofstream(path) << broken.dump();

  GameObject* level = nullptr;
  // The build has to survive the bad file: it returns a bare object named Level with no BaseLevel
  // and no children.
  ASSERT_NO_THROW(level = content::MapLevels()[0].build(nullptr));
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->name(), "Level");
  EXPECT_EQ(level->GetComponent<BaseLevel>(), nullptr);
  EXPECT_EQ(level->transform()->childCount(), 0);
  // This asks for the layout again after the build has already failed on it. The count below must
  // still be 1, so the failure is remembered and not reported a second time.
  EXPECT_EQ(MapLayout(0), nullptr);
  const std::string why = path + ": areas[0]: missing key 'bin'";
  int said = 0;
  for (const engine::LogEntry& l : lines_)
    said += l.type == engine::LogType::Error && l.message == why;
  EXPECT_EQ(said, 1) << "once, however often the layout is asked for";
  Object::DestroyImmediate(level);
}

}  // namespace
}  // namespace game::test
