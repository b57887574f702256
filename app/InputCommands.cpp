#include "app/InputCommands.h"

#include <cmath>
#include <memory>

#include "app/Session.h"
#include "app/Steering.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetPath.h"

namespace app {

using nlohmann::json;

namespace {
bool IsPoint(const json& v) {
  return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
}
engine::Vector2 Point(const json& v) {
  return {v[0].get<float>(), v[1].get<float>()};
}

// "x"/"y" or "at": [x, y], in screen pixels from the bottom left.
std::string CheckAt(const json& a) {
  if (a.contains("at")) return IsPoint(a["at"]) ? "" : "\"at\" must be [x, y] in pixels";
  if (a.contains("x") && a.contains("y") && a["x"].is_number() && a["y"].is_number()) return "";
  return "needs \"at\": [x, y] (or \"x\" and \"y\") in screen pixels from the bottom left";
}
engine::Vector2 At(const json& a) {
  if (a.contains("at")) return Point(a["at"]);
  return {a["x"].get<float>(), a["y"].get<float>()};
}
}  // namespace

void RegisterInputCommands(Session& session) {
  CommandRegistry& c = session.commands();
  c.Add("tap", CheckAt, [](const json& a, Session&) -> ScriptTask {
    engine::InputFeed::PointerDown(At(a));
    engine::InputFeed::PointerUp(At(a));
    return nullptr;
  });
  c.Add(
      "click",
      [](const json& a) -> std::string {
        if (!a.contains("target") || !a["target"].is_string())
          return "needs \"target\": the widget's object path, e.g. \"GameCanvas/MainMenu/Play\"";
        return "";
      },
      [](const json& a, Session& s) -> ScriptTask {
        const std::string path = a["target"].get<std::string>();
        engine::GameObject* go = engine::FindUIObject(path);
        auto* rt = go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
        if (!rt) {
          engine::Debug::LogError("click: no active widget at '" + path + "'");
          s.trace().Write({{"event", "click"}, {"target", path}, {"ok", false}});
          return nullptr;
        }
        TapWidget(rt);
        s.trace().Write({{"event", "click"}, {"target", path}, {"ok", true}});
        return nullptr;
      });
  c.Add("press", CheckAt, [](const json& a, Session&) -> ScriptTask {
    engine::InputFeed::PointerDown(At(a));
    return nullptr;
  });
  c.Add("release", CheckAt, [](const json& a, Session&) -> ScriptTask {
    engine::InputFeed::PointerUp(At(a));
    return nullptr;
  });
  c.Add(
      "drag",
      [](const json& a) -> std::string {
        if (!a.contains("from") || !IsPoint(a["from"]) || !a.contains("to") || !IsPoint(a["to"]))
          return "needs \"from\": [x, y] and \"to\": [x, y] in pixels";
        if (a.contains("duration") &&
            (!a["duration"].is_number() || a["duration"].get<double>() < 0))
          return "\"duration\" must be seconds >= 0";
        return "";
      },
      [](const json& a, Session&) -> ScriptTask {
        const engine::Vector2 from = Point(a["from"]), to = Point(a["to"]);
        const double duration = a.value("duration", 0.5);
        const double start = engine::Time::timeAsDouble();
        engine::InputFeed::PointerDown(from);
        return [=]() {
          double k = duration <= 0 ? 1.0 : (engine::Time::timeAsDouble() - start) / duration;
          if (k >= 1.0) {
            engine::InputFeed::PointerMove(to);
            engine::InputFeed::PointerUp(to);
            return true;
          }
          engine::InputFeed::PointerMove(from + (to - from) * static_cast<float>(k));
          return false;
        };
      });
  c.Add(
      "key",
      [](const json& a) -> std::string {
        if (!a.contains("key") || !a["key"].is_string())
          return "needs \"key\": a key name such as \"Space\" or \"F12\"";
        if (!engine::KeyCodeFromName(a["key"].get<std::string>()))
          return "unknown key '" + a["key"].get<std::string>() + "'";
        if (a.contains("action") && a["action"] != "down" && a["action"] != "up" &&
            a["action"] != "press")
          return "\"action\" must be down, up or press";
        return "";
      },
      [](const json& a, Session&) -> ScriptTask {
        engine::KeyCode k = *engine::KeyCodeFromName(a["key"].get<std::string>());
        std::string action = a.value("action", "press");
        if (action != "up") engine::InputFeed::KeyDown(k);
        if (action != "down") engine::InputFeed::KeyUp(k);
        return nullptr;
      });
}

}  // namespace app
