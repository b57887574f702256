#include "app/FilthCommands.h"

#include <nlohmann/json.hpp>

#include "app/Session.h"
#include "game/core/MapData.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/map/FilthManager.h"

namespace app {

using nlohmann::json;

namespace {

game::LevelController* Level() {
  game::LevelManager* lm = game::LevelManager::Registered();
  return lm ? dynamic_cast<game::LevelController*>(lm->CurrentLevel.get()) : nullptr;
}

void AddFilthSection(Session& session) {
  session.AddDumpSection("filth", [](json& d) {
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
    d["_Fade"] = water && water->HasProperty("_Fade") ? json(water->GetFloat("_Fade")) : json();
  });
}

}  // namespace

void RegisterFilthCommands(Session& session) {
  AddFilthSection(session);
}

}  // namespace app
