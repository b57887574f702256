/*
 * Adds a dump section that looks up each tutorial object on every call and leaves out the keys of
 * those it cannot find, so a missing key differs from a false one.
 */
#include "app/TutorialCommands.h"

#include <nlohmann/json.hpp>

#include "app/Session.h"
#include "engine/core/Find.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/ui/GameUI.h"
#include "game/ui/Tutorial.h"

namespace app {

using nlohmann::json;

void RegisterTutorialCommands(Session& session) {
  session.AddDumpSection("tutorial", [](json& d) {
    auto shown = [](const engine::Ref<engine::GameObject>& g) {
      return g && g->activeInHierarchy();
    };
    // With the tutorial found, an arrow that is not set reads as false; without it, "arrows" is
    // absent altogether.
    if (auto* t = engine::FindObjectOfType<game::Tutorial>()) {
      d["arrows"] = {{"bin", shown(t->trashCanArrow)}, {"area", shown(t->areaArrow)}};
    }
    game::UIManager* ui = game::UIManager::Registered();
    // The cast gives null for any other kind of screen, which drops both keys below.
    auto* hud = ui ? dynamic_cast<game::GameUI*>(ui->GameUI.get()) : nullptr;
    if (hud) {
      d["overlay"] = hud->tutorialPanel && hud->tutorialPanel->gameObject()->activeInHierarchy();
      d["swipe"] = hud->swipeIndicator && hud->swipeIndicator->gameObject()->activeInHierarchy();
    }
    if (game::TutorialManager* m = game::TutorialManager::Registered())
      d["active"] = m->isTutorialActive;
    if (game::GameManager* gm = game::GameManager::Registered())
      d["TutorialMode"] = gm->Stats.TutorialMode;
  });
}

}  // namespace app
