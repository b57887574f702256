/*
 * Supplies the made-up rivals with names and flags. Names fills a shared pool through Read on
 * first use and returns that same pool until Reload clears the loaded flag. Read falls back to
 * numbered names when the resource yields none, so callers get a filled list. Flags come from a
 * fixed palette: Generate picks a layout and three colours by arithmetic on a counter, and Bars
 * turns the layout into rectangles.
 */
#include "game/rank/RivalNames.h"

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Resources.h"

namespace game {

namespace {
bool& Loaded() {
  static bool loaded = false;
  return loaded;
}

std::vector<std::string>& Pool() {
  static std::vector<std::string> pool;
  return pool;
}

std::vector<std::string> StandIn() {
  std::vector<std::string> names;
  for (std::size_t i = 1; i <= RivalNames::kPoolSize; ++i)
    names.push_back("Rival " + std::to_string(i));
  return names;
}

std::vector<std::string> Read() {
  nlohmann::json data;
  const char* res = RivalNames::kResource;
  if (!engine::Resources::LoadJson(res, data)) {
    engine::Debug::LogWarning(
        engine::Format("{0}.json is missing or not JSON; rivals are numbered", res));
    return StandIn();
  }
  if (!data.is_object() || !data.contains("names") || !data["names"].is_array()) {
    engine::Debug::LogWarning(
        engine::Format("{0}.json: \"names\" must be an array of names; rivals are numbered", res));
    return StandIn();
  }
  std::vector<std::string> names;
  const nlohmann::json& list = data["names"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].is_string() && !list[i].get<std::string>().empty()) {
      names.push_back(list[i].get<std::string>());
      continue;
    }
    engine::Debug::LogWarning(
        engine::Format("{0}.json: names[{1}] is not a name; left out", res, i));
  }
  if (names.empty()) {
    engine::Debug::LogWarning(engine::Format("{0}.json: no names; rivals are numbered", res));
    return StandIn();
  }
  // A differing count is only reported; the names that were read are still used.
  if (names.size() != RivalNames::kPoolSize)
    engine::Debug::LogWarning(engine::Format("{0}.json: {1} names where {2} were expected", res,
                                             names.size(), RivalNames::kPoolSize));
  return names;
}
}  // namespace

const std::vector<std::string>& RivalNames::Names() {
  if (!Loaded()) {
    Pool() = Read();
    // Set after a fallback as well, so a bad resource is not read and reported again on each call.
    Loaded() = true;
  }
  return Pool();
}

void RivalNames::Reload() {
  // The old names stay in the pool until the next Names call replaces them; references handed out
  // earlier then see the new ones.
  Loaded() = false;
}

std::array<std::array<float, 4>, 3> FlagPattern::Bars() const {
  using L = Layout;
  switch (layout) {
    case L::VerticalThirds:
      return {{{0, 0, 1.0f / 3, 1}, {1.0f / 3, 0, 2.0f / 3, 1}, {2.0f / 3, 0, 1, 1}}};
    case L::HorizontalThirds:
      return {{{0, 2.0f / 3, 1, 1}, {0, 1.0f / 3, 1, 2.0f / 3}, {0, 0, 1, 1.0f / 3}}};
    case L::HorizontalHalves:
      // Two halves only: the third rectangle repeats the second, so colors[1] and colors[2] share
      // the same area.
      return {{{0, 0.5f, 1, 1}, {0, 0, 1, 0.5f}, {0, 0, 1, 0.5f}}};
    case L::CentreBand:
      // The first rectangle covers the whole flag, and the other two form a cross over it: a band
      // 0.3 high and an upright 0.16 wide.
      return {{{0, 0, 1, 1}, {0, 0.35f, 1, 0.65f}, {0.42f, 0, 0.58f, 1}}};
    case L::LeftBar:
      return {{{0, 0, 1, 1}, {0, 0, 0.3f, 1}, {0.3f, 0.4f, 1, 0.6f}}};
  }
  // Reached only by a value outside the enum; the rectangles are then all zero and have no area.
  return {};
}

std::vector<FlagPattern> FlagPattern::Generate(std::size_t count) {
  static const std::array<engine::Color, 8> palette{
      engine::Color(0.85f, 0.15f, 0.15f, 1), engine::Color(0.98f, 0.98f, 0.98f, 1),
      engine::Color(0.1f, 0.3f, 0.7f, 1),    engine::Color(0.1f, 0.55f, 0.25f, 1),
      engine::Color(0.98f, 0.8f, 0.1f, 1),   engine::Color(0.1f, 0.1f, 0.1f, 1),
      engine::Color(0.95f, 0.5f, 0.1f, 1),   engine::Color(0.35f, 0.7f, 0.95f, 1)};
  constexpr int kLayouts = 5;
  std::vector<FlagPattern> flags;
  // Walks the (layout, colour triple) grid with strides coprime to its sides, so
  // neighbours differ and no two flags repeat before the grid is used up.
  const std::size_t n = palette.size();
  // The bound, 8 * 8 * 8 * 5 = 2560 tries, ends the loop for a large count, and the result then
  // holds fewer flags than asked for.
  for (std::size_t k = 0; flags.size() < count && k < n * n * n * kLayouts; ++k) {
    const std::size_t a = (k * 3) % n, b = (k * 5 + 1) % n, c = (k / n * 7 + k + 2) % n;
    // Neighbouring bars must differ in colour, while the first and third may match. For k = 8 the
    // indices are 0, 1, 1 and the try is skipped; for k = 1 they are 3, 6, 3 and it is kept.
    if (a == b || b == c) continue;
    FlagPattern f;
    f.layout = static_cast<Layout>(k % kLayouts);
    f.colors = {palette[a], palette[b], palette[c]};
    flags.push_back(f);
  }
  return flags;
}

}  // namespace game
