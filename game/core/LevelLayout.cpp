/*
 * Reads a level's JSON file into a LevelLayout and keeps the result per map. MapLayout picks the
 * file by map id and calls LevelLayout::Read, which parses the text and hands it to ReadLayout.
 * That wraps the JSON objects in Sections, whose getters check a value's type before converting
 * it. A fault found at any depth is thrown as BadLevel and caught in Read, which returns no layout
 * and fills in the error text.
 */
#include "game/core/LevelLayout.h"

#include <array>
#include <climits>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"

namespace game {

namespace {

using nlohmann::json;

// A fault in a level file, already worded with the key it is about; Read adds the
// path. Thrown so the reader below reads as the file does, one key after the other.
struct BadLevel {
  std::string what;
};

// The type checks come before the conversions because Read catches only BadLevel at this stage,
// not the JSON library's type errors. With `where` "areas[2]: " and `key` "bin" the message is:
// areas[2]: 'bin' must be [x, y, z].
engine::Vector3 AsVector(const json& v, const std::string& where, const std::string& key) {
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    throw BadLevel{where + "'" + key + "' must be [x, y, z]"};
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// One JSON object of the file and where it is, as the errors name it ("areas[2]: ").
class Section {
 public:
  Section(const json& object, std::string where) : object_(object), where_(std::move(where)) {}

  // A key holding JSON null counts as found, so it fails the caller's type check instead of taking
  // the fallback.
  const json* Find(const char* key) const {
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  const json& Need(const char* key) const {
    if (const json* v = Find(key)) return *v;
    throw BadLevel{where_ + "missing key '" + key + "'"};
  }
  [[noreturn]] void Mistyped(const char* key, const char* type) const {
    throw BadLevel{where_ + "'" + key + "' must be " + type};
  }

  engine::Vector3 Vector(const char* key) const { return AsVector(Need(key), where_, key); }
  std::optional<engine::Vector3> OptionalVector(const char* key) const {
    if (const json* v = Find(key)) return AsVector(*v, where_, key);
    return std::nullopt;
  }
  // Only a missing key gives `otherwise`, for which the readers pass the layout's own default. A
  // value of the wrong type is an error, so a typing mistake in a file does not pass as the
  // default.
  float Number(const char* key, float otherwise) const {
    const json* v = Find(key);
    if (!v) return otherwise;
    if (!v->is_number()) Mistyped(key, "a number");
    return v->get<float>();
  }
  int Integer(const char* key, int otherwise) const {
    const json* v = Find(key);
    if (!v) return otherwise;
    // The range is checked in the wider type before narrowing: 2147483648 is refused instead of
    // wrapping to a negative int.
    if (!v->is_number_integer() || v->get<long long>() < INT_MIN || v->get<long long>() > INT_MAX)
      Mistyped(key, "a whole number");
    return v->get<int>();
  }
  bool Bool(const char* key, bool otherwise) const {
    const json* v = Find(key);
    if (!v) return otherwise;
    if (!v->is_boolean()) Mistyped(key, "true or false");
    return v->get<bool>();
  }
  std::string String(const char* key, std::string otherwise) const {
    const json* v = Find(key);
    if (!v) return otherwise;
    if (!v->is_string()) Mistyped(key, "a string");
    return v->get<std::string>();
  }
  Section Object(const json& v, const char* key) const {
    if (!v.is_object()) Mistyped(key, "an object");
    // Prefixes add up, so a fault inside the nested object is reported with its path, such as
    // "zoomOutCam: ".
    return Section(v, where_ + key + ": ");
  }
  const json& Array(const json& v, const char* key) const {
    if (!v.is_array()) Mistyped(key, "an array");
    return v;
  }

 private:
  // Only a reference: the JSON must outlive the Section. Read keeps `data` alive until ReadLayout
  // has returned.
  const json& object_;
  std::string where_;
};

AreaLayout ReadArea(const json& data, std::size_t index) {
  const std::string where = "areas[" + std::to_string(index) + "]";
  if (!data.is_object()) throw BadLevel{"'" + where + "' must be an object"};
  const Section area(data, where + ": ");
  AreaLayout a;
  a.center = area.Vector("center");
  a.spawnRadius = area.Integer("spawnRadius", a.spawnRadius);
  a.bin = area.Vector("bin");
  // The first area is open from the start, so nothing pays for it.
  a.payZone = index == 0 ? area.OptionalVector("payZone") : area.Vector("payZone");
  a.barrierRadius = area.Number("barrierRadius", a.barrierRadius);
  return a;
}

LevelLayout ReadLayout(const json& data, const std::string& fileStem) {
  if (!data.is_object()) throw BadLevel{"a level must be a JSON object"};
  const Section top(data, "");
  LevelLayout l;
  l.name = top.String("name", fileStem);
  l.tutorial = top.Bool("tutorial", l.tutorial);
  l.boatStart = top.Vector("boatStart");
  const json& areas = top.Array(top.Need("areas"), "areas");
  if (areas.empty()) throw BadLevel{"'areas' is empty"};
  for (std::size_t k = 0; k < areas.size(); ++k) l.areas.push_back(ReadArea(areas[k], k));
  if (const json* spots = top.Find("spots")) {
    if (!spots->is_object()) top.Mistyped("spots", "an object");
    for (const auto& [name, at] : spots->items()) l.spots[name] = AsVector(at, "spots: ", name);
  }
  const Section zoom = top.Object(top.Need("zoomOutCam"), "zoomOutCam");
  l.zoomOutPosition = zoom.Vector("position");
  l.zoomOutPitch = zoom.Number("pitch", l.zoomOutPitch);
  if (const json* points = top.Find("mapPoints")) {
    const json& list = top.Array(*points, "mapPoints");
    for (std::size_t k = 0; k < list.size(); ++k)
      l.mapPoints.push_back(AsVector(list[k], "", "mapPoints[" + std::to_string(k) + "]"));
  }
  return l;
}
}  // namespace

std::optional<LevelLayout> LevelLayout::Read(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": the file is missing or cannot be read";
    return std::nullopt;
  }
  json data;
  try {
    data = json::parse(in);
  } catch (const json::parse_error& e) {
    // Drop the library's "[json.exception.parse_error.101] " tag, keep where and why.
    const std::string why = e.what();
    const std::size_t tag = why.find("] ");
    error = path + ": not valid JSON: " + (tag == std::string::npos ? why : why.substr(tag + 2));
    return std::nullopt;
  }
  try {
    // The file name without its extension stands in for a missing "name": "levels/Tutorial.json"
    // gives "Tutorial".
    return ReadLayout(data, std::filesystem::path(path).stem().string());
  } catch (const BadLevel& bad) {
    error = path + ": " + bad.what;
    return std::nullopt;
  }
}

// Null means the id has no level. The ids accepted here, -1 to 3, must stay in step with the size
// of the cache in MapLayout, which is indexed by id + 1.
const char* LevelFileName(int mapId) {
  switch (mapId) {
    case -1:
      return "Tutorial";
    case 0:
      return "Level_0_Mexico";
    case 1:
      return "Level_1_Antarctica";
    case 2:
      return "Level_2_Amsterdam";
    case 3:
      return "Level_3_NewYork";
    default:
      return nullptr;
  }
}

std::string LevelFolder() {
  // The levels lie beside the resources: a root of "game/resources" gives "game/levels".
  return (std::filesystem::path(engine::Resources::root()).parent_path() / "levels").string();
}

// Null for an id without a level or a file that failed to read. The pointer leads into the static
// cache, so it must not be kept once the level folder changes, which empties the cache.
const LevelLayout* MapLayout(int mapId) {
  const char* file = LevelFileName(mapId);
  if (!file) return nullptr;
  struct Cached {
    bool read = false;
    std::optional<LevelLayout> layout;
  };
  // By map id + 1. Tests and tools point the resources at other folders, so the cache
  // belongs to one folder only.
  static std::array<Cached, 5> cache;
  static std::string cachedRoot = "\n";  // no root is named that: the first call reads
  static std::string cachedFolder;
  // Asked for every piece that comes up: the folder is worked out again only when the
  // resources' root has moved.
  if (const std::string& root = engine::Resources::root(); root != cachedRoot) {
    cachedRoot = root;
    // Two roots can share a level folder: "game/a" and "game/b" both give "game/levels", and the
    // cached layouts then stay.
    if (std::string folder = LevelFolder(); folder != cachedFolder) {
      cache = {};
      cachedFolder = std::move(folder);
    }
  }
  Cached& c = cache[static_cast<std::size_t>(mapId + 1)];
  if (!c.read) {
    // Set before the outcome is known, so a broken file is read and logged once, not again on each
    // request.
    c.read = true;
    std::string error;
    c.layout = LevelLayout::Read(cachedFolder + "/" + file + ".json", error);
    if (!c.layout) engine::Debug::LogError(error);
  }
  return c.layout ? &*c.layout : nullptr;
}

}  // namespace game
