/*
 * Adds two sections to the session's state dump, one for the cheat buttons and one for the log
 * console. Each callback looks its object up when the dump is made and captures nothing, so no
 * pointer is kept from one scene to the next. Fields whose source is missing are left out, so
 * readers must allow for absent keys.
 */
#include "app/DebugToolCommands.h"

#include <nlohmann/json.hpp>

#include "app/Session.h"
#include "engine/core/Find.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetPath.h"
#include "game/services/ScreenConsole.h"
#include "game/ui/CheatCodes.h"
#include "game/ui/GameUI.h"

namespace app {

using nlohmann::json;

namespace {
constexpr std::size_t kLastLines = 5;  // console lines a dump repeats
}

void RegisterDebugToolCommands(Session& session) {
  session.AddDumpSection("cheats", [](json& d) {
    d["enabled"] = game::CheatCodes::Enabled();
    json buttons = json::array();
    auto* cheats = engine::FindObjectOfType<game::CheatCodes>(true);
    if (cheats) {
      for (engine::Button* b : cheats->gameObject()->GetComponentsInChildren<engine::Button>(true))
        buttons.push_back(engine::PathOf(b->transform()));
      d["greenScreen"] = cheats->greenScreenBool;
      game::GameUI* ui = cheats->gameUI.get();
      // The camera is reached through the UI, and a gap at either step just omits the colour.
      if (engine::Camera* cam = ui ? ui->gameCamera.get() : nullptr) {
        const engine::Color c = cam->backgroundColor;
        d["background"] = {c.r, c.g, c.b, c.a};
      }
    }
    // Written even without a cheats object, as an empty array.
    d["buttons"] = buttons;
  });
  session.AddDumpSection("console", [](json& d) {
    auto* console = engine::FindObjectOfType<game::screenConsole>(true);
    if (!console) return;
    d["enabled"] = console->isActiveAndEnabled();
    d["shown"] = console->show;
    d["collapse"] = console->collapse;
    d["lines"] = console->logs.size();
    const auto shown = console->ShownLogs();
    d["shownLines"] = shown.size();
    json last = json::array();
    // Sizes are unsigned, so the comparison comes before the subtraction, which would wrap for a
    // short log. Twelve shown lines give indices 7 to 11; three give all three.
    for (std::size_t i = shown.size() > kLastLines ? shown.size() - kLastLines : 0;
         i < shown.size(); ++i)
      last.push_back(
          {{"severity", engine::LogTypeName(shown[i]->type)}, {"message", shown[i]->message}});
    d["last"] = last;
  });
}

}  // namespace app
