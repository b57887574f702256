#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace game {

// One area of a level: where the trash spawns and where it is sold. Every area but the
// first starts locked behind a ring of buoys and is bought at its pay zone, which lies
// in the area before it.
struct AreaLayout {
  engine::Vector3 center;
  int spawnRadius = 20;
  engine::Vector3 bin;
  std::optional<engine::Vector3> payZone;  // set for every area but the first
  float barrierRadius = 22.0f;
};

// The contents of one level file (assets/levels/<name>.json), checked, with the
// defaults of the optional keys filled in.
struct LevelLayout {
  std::string name;  // "name" in the file, else the file's name without ".json"
  bool tutorial = false;
  engine::Vector3 boatStart;
  std::vector<AreaLayout> areas;  // never empty
  std::map<std::string, engine::Vector3> spots;
  engine::Vector3 zoomOutPosition;
  float zoomOutPitch = 60.0f;  // degrees
  std::vector<engine::Vector3> mapPoints;

  // Reads and checks one level file. On any problem (no file, not JSON, a missing or
  // mistyped key, no areas, an area after the first without a pay zone) returns
  // nullopt and sets `error` to "<path>: <what is wrong>", naming the key, e.g.
  // "<path>: areas[2]: missing key 'center'".
  static std::optional<LevelLayout> Read(const std::string& path, std::string& error);
};

// The file name (without ".json") of map 0 to 3, or of the tutorial for -1; null for
// any other id.
const char* LevelFileName(int mapId);

// The folder the level files are read from: "levels" next to the resources folder.
std::string LevelFolder();

// The layout of map `mapId` (-1: the tutorial), read from LevelFolder() on first use
// and kept until the folder changes. Null when the id has no level file or the file is
// bad; the reason is logged as an error once per folder. The pointer stays valid until
// a call made after the folder changed.
const LevelLayout* MapLayout(int mapId);

}  // namespace game
