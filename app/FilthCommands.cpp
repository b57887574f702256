/*
 * Reports the stain on the water and the animals as dump sections, traces paints as they happen,
 * and checks both subjects against the game's own data. The dumps and the watch reach the stain
 * through the current level, and skip that part when there is none. FilthWatch gathers spotting
 * events between checks and compares their number with a scan of the critters, then compares the
 * painted blocks with the unlocked and cleared bits.
 */
#include "app/FilthCommands.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "app/Session.h"
#include "engine/core/Find.h"
#include "engine/core/Format.h"
#include "game/core/MapData.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/map/Animals.h"
#include "game/map/FilthManager.h"
#include "game/map/Progress.h"

namespace app {

using nlohmann::json;

namespace {

// Null when no manager is registered, when it has no current level, or when that level is not a
// LevelController, so callers need one test for all three.
game::LevelController* Level() {
  game::LevelManager* lm = game::LevelManager::Registered();
  return lm ? dynamic_cast<game::LevelController*>(lm->CurrentLevel.get()) : nullptr;
}

// The area whose block has that lower-left pixel on the current map, or 0.
int AreaAt(int x, int y) {
  for (int n = 1; n <= game::MapData::areaCounts[0]; ++n) {
    const game::FilthManager::Block b = game::FilthManager::BlockOf(game::MapData::mapId, n);
    if (b.x == x && b.y == y) return n;
  }
  return 0;
}

void AddFilthSection(Session& session) {
  // Each paint as a trace line, so a fade's ten steps can be read frame by frame. The
  // connection lives in the section below, as long as the session.
  auto painted = std::make_shared<engine::Connection>(
      game::FilthManager::OnPainted.Connect([&session](int x, int y, float strength) {
        session.trace().Write({{"event", "filth"},
                               {"area", AreaAt(x, y)},
                               {"block", {x, y}},
                               {"strength", strength}});
      }));
  // Copies of this lambda share the one connection through the pointer, so copying it does not
  // connect the handler again.
  session.AddDumpSection("filth", [painted](json& d) {
    game::LevelController* level = Level();
    game::FilthManager* filth = level ? level->_filthManager.get() : nullptr;
    if (!filth) return;
    json areas = json::array();
    for (int n = 1; n <= filth->areaCount(); ++n) {
      const game::FilthManager::Block b = game::FilthManager::BlockOf(game::MapData::mapId, n);
      areas.push_back({{"area", n},
                       {"block", {b.x, b.y}},
                       {"painted", filth->Painted(n)},
                       {"strength", filth->Strength(n)}});
    }
    d["areas"] = areas;
    d["fading"] = filth->fading();
    engine::Material* water = filth->waterMaterial.get();
    // A null means no water material or no such property, which differs from a fade of 0.
    d["_Fade"] = water && water->HasProperty("_Fade") ? json(water->GetFloat("_Fade")) : json();
  });
}

json Position(const engine::Vector3& p) {
  return {p.x, p.y, p.z};
}

void AddAnimalsSection(Session& session) {
  session.AddDumpSection("animals", [](json& d) {
    game::LevelController* level = Level();
    game::Progress* progress = level ? level->_progress.get() : nullptr;
    if (!progress) return;
    json groups = json::array();
    int seen = 0;
    for (std::size_t k = 0; k < progress->Critters.size(); ++k) {
      engine::GameObject* group = progress->Critters[k].get();
      // An empty group leaves no entry, but k still advances, so "area" remains the index in
      // Critters. It counts from 0, while the areas of the filth section count from 1.
      if (!group) continue;
      json animals = json::array();
      for (game::Animal* a : group->GetComponentsInChildren<game::Animal>(true)) {
        const game::Critter* c = a->critter();
        const bool isSeen = c && c->isSeen();
        seen += isSeen ? 1 : 0;
        animals.push_back({{"kind", a->kind()},
                           {"position", Position(a->transform()->position())},
                           {"seen", isSeen}});
      }
      groups.push_back({{"area", k}, {"shown", group->activeSelf()}, {"animals", animals}});
    }
    d["groups"] = groups;
    d["seen"] = seen;
  });
}

}  // namespace

FilthWatch::FilthWatch() {
  // The handler holds this object's address, so a FilthWatch must stay where it was built while
  // the connection lives.
  spotted_ = game::Critter::OnSeenAnimal.Connect([this] { ++heard_; });
}

void FilthWatch::Check(std::vector<std::string>& out) {
  int newlySeen = 0;
  // insert reports true only for an id not yet in seen_, so a critter counts once over the life of
  // the watch. Two new critters and two events agree; two new critters and one event are reported.
  for (game::Critter* c : engine::FindObjectsOfType<game::Critter>(true))
    if (c->isSeen() && seen_.insert(c->GetInstanceID()).second) ++newlySeen;
  if (newlySeen != heard_)
    out.push_back(engine::Format("animals: {0} spotted but {1} newly seen", heard_, newlySeen));
  // Reset before the early return below, or a check cut short by a running fade would carry its
  // spottings into the next one.
  heard_ = 0;

  game::LevelController* level = Level();
  game::FilthManager* filth = level ? level->_filthManager.get() : nullptr;
  const int map = game::MapData::mapId;
  if (!filth || map < 0 || filth->fading()) return;
  const std::vector<bool> open = game::MapData::AreasUnlocked(map);
  // Each area's own cleared bit: areas cleared out of order (after a refresh) are not
  // the first ones of the map.
  const std::vector<bool> clean = game::MapData::GetBits(map, game::MapData::area_cleared_bitmask);
  bool dirty = false;
  for (int n = 1; n <= filth->areaCount(); ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    // Positions past the end of a vector count as closed and as not cleared. With open {1, 1, 0}
    // and clean {1, 0, 0} only area 2 should be painted: area 1 is cleared and area 3 is still
    // locked.
    const bool want = i < open.size() && open[i] && !(i < clean.size() && clean[i]);
    dirty = dirty || want;
    if (filth->Painted(n) != want)
      out.push_back(engine::Format("filth: area {0} of map {1} is {2}painted but {3}", n, map,
                                   want ? "not " : "", want ? "open and dirty" : "not dirty"));
  }
  engine::Material* water = filth->waterMaterial.get();
  if (dirty && water && water->HasProperty("_Fade") && water->GetFloat("_Fade") <= 0.0f)
    out.push_back(
        engine::Format("filth: map {0} has a dirty area but the stain is faded out", map));
}

void RegisterFilthCommands(Session& session) {
  AddFilthSection(session);
  AddAnimalsSection(session);
}

}  // namespace app
