/*
 * Registers script commands that act as pointer, keyboard and gamepad input. Each command pairs a
 * reader, which turns the script's fields into a value such as Drag, Key or Pad, with a handler
 * that acts on it. A handler that is done at once returns nullptr; a drag or a hold returns a task
 * that gives false until enough game time has passed, then true. "click" takes a widget path
 * instead of pixels, and when it fails, ClickFault and NearbyWidgets build a message that names
 * likely widgets.
 */
#include "app/InputCommands.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/Session.h"
#include "app/Steering.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/WidgetPath.h"

namespace app {

using nlohmann::json;

namespace {
// Screen pixels a script may name: far beyond any screen, yet safe as a float.
constexpr double kPixels = 100000.0;
constexpr std::size_t kSuggestions = 4;  // widget paths a failed click offers

engine::Vector2 ToVector(const std::array<double, 2>& p) {
  return {static_cast<float>(p[0]), static_cast<float>(p[1])};
}

// "x"/"y" or "at": [x, y], in screen pixels from the bottom left.
engine::Vector2 ReadAt(ScriptFields& f) {
  constexpr const char* kWhere = "[x, y] in screen pixels from the bottom left";
  if (f.Has("at")) {
    if (f.Has("x") || f.Has("y")) f.Fail("give \"at\" or \"x\" and \"y\", not both");
    return ToVector(f.Numbers<2>("at", kWhere, -kPixels, kPixels));
  }
  // Only when both are absent is "at" suggested; with just one given, the reads below ask for both
  // by name.
  if (!f.Has("x") && !f.Has("y")) {
    f.Fail(std::string("needs \"at\": ") + kWhere + " (or \"x\" and \"y\")");
    return {};
  }
  const double x = f.Number("x", "pixels from the left", -kPixels, kPixels);
  const double y = f.Number("y", "pixels from the bottom", -kPixels, kPixels);
  return {static_cast<float>(x), static_cast<float>(y)};
}

// Counts equal characters, not whole path parts: "Menu/Play" and "Menu/Plan" share 8.
std::size_t CommonPrefix(const std::string& a, const std::string& b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

// The active widgets whose paths share the longest start with `path`: mostly the
// siblings and children of the deepest part of it that exists. Only paths that find
// their widget again are offered (two siblings of one name hide the second).
std::vector<std::string> NearbyWidgets(const std::string& path) {
  std::vector<std::pair<std::string, engine::GameObject*>> widgets;
  for (engine::GameObject* go : engine::World::Get().allGameObjects()) {
    if (!go || go->IsDestroyPending() || !go->activeInHierarchy()) continue;
    if (dynamic_cast<engine::RectTransform*>(go->transform()))
      widgets.emplace_back(engine::PathOf(go->transform()), go);
  }
  // A leading slash is dropped so that "/Canvas/Menu" and "Canvas/Menu" rank the widgets alike.
  const std::string asked = !path.empty() && path.front() == '/' ? path.substr(1) : path;
  // Longest shared start first: for "Canvas/Menu/Play", "Canvas/Menu/Plan" shares 15 characters
  // and comes before "Canvas/Shop" with 7. Ties go to the shorter path, then to alphabetical
  // order, so the offers do not depend on the order of the world's objects.
  std::sort(widgets.begin(), widgets.end(), [&](const auto& a, const auto& b) {
    const std::size_t pa = CommonPrefix(a.first, asked), pb = CommonPrefix(b.first, asked);
    if (pa != pb) return pa > pb;
    if (a.first.size() != b.first.size()) return a.first.size() < b.first.size();
    return a.first < b.first;
  });
  // A widget stands for the ones inside it: its children are not offered beside it.
  std::vector<std::string> near;
  for (const auto& [p, go] : widgets) {
    if (near.size() == kSuggestions) break;
    // The added slash keeps "Menu/Play2" from counting as inside "Menu/Play". The binding `p` is
    // captured through a copy of its name because C++17 lambdas cannot capture a structured
    // binding directly.
    const bool covered = std::any_of(near.begin(), near.end(), [&, &p = p](const std::string& n) {
      return p == n || p.rfind(n + "/", 0) == 0;
    });
    if (!covered && engine::FindUIObject(p) == go) near.push_back(p);
  }
  return near;
}

// Why a click has nothing to press at `path`, with the widgets it may have meant;
// empty when the widget is there to be pressed.
std::string ClickFault(const std::string& path, engine::GameObject* go) {
  // `go` must be what FindUIObject(path) returned. A null one always ends in a non-empty message,
  // which the click handler relies on before it uses the pointer.
  if (go) {
    auto* rt = dynamic_cast<engine::RectTransform*>(go->transform());
    if (!rt) return "click: '" + path + "' is not a widget";
    // A widget on a world-space canvas is tapped where the main camera shows it.
    if (!engine::RectTransformUtility::IsOnScreenSpaceCanvas(rt) && !engine::Camera::main())
      return "click: '" + path + "' is on a world-space canvas and no main camera shows it";
    return "";
  }
  // The wider lookup tells a hidden widget from a wrong path, so the script's author knows which
  // one to correct.
  if (engine::FindUIObject(path, true))
    return "click: the widget at '" + path + "' is hidden now (not active)";
  std::string out = "click: no active widget at '" + path + "'";
  const std::vector<std::string> near = NearbyWidgets(path);
  for (std::size_t i = 0; i < near.size(); ++i)
    out += (i == 0 ? "; nearby widgets: " : ", ") + near[i];
  return out;
}

struct Drag {
  engine::Vector2 from, to;
  double duration;
};

// A hold of 0 still counts as a hold; only a negative one leaves the choice to `action`.
struct Key {
  engine::KeyCode key;
  std::string action;
  double hold = -1;  // seconds to hold it down; negative: no hold
};

// Stick and button are independent, and one command may carry both. `hold` belongs to the stick
// alone and never releases the button.
struct Pad {
  bool hasStick = false;
  engine::Vector2 stick;
  double hold = -1;  // seconds before the stick goes back to rest; negative: it stays
  bool hasButton = false;
  engine::PadButton button = engine::PadButton::South;
  std::string action;
};

// Runs `done` once `seconds` of game time have passed since now.
ScriptTask After(double seconds, std::function<void()> done) {
  // The end time is fixed when the command starts, so a late first call of the task does not
  // lengthen the wait.
  const double until = engine::Time::timeAsDouble() + seconds;
  return [until, done = std::move(done)]() {
    // The tiny slack absorbs rounding in the sum, which could otherwise cost one more frame.
    if (engine::Time::timeAsDouble() + 1e-9 < until) return false;
    done();
    return true;
  };
}
}  // namespace

void RegisterInputCommands(Session& session) {
  CommandRegistry& c = session.commands();
  c.Add("tap", ReadAt, [](engine::Vector2 at, Session&) -> ScriptTask {
    engine::InputFeed::PointerDown(at);
    engine::InputFeed::PointerUp(at);
    return nullptr;
  });
  c.Add(
      "click",
      [](ScriptFields& f) {
        return f.String("target",
                        "the widget's object path, e.g. \"GameCanvas/MainMenu/PlayButton\"");
      },
      [](const std::string& path, Session& s) -> ScriptTask {
        engine::GameObject* go = engine::FindUIObject(path);
        const std::string fault = ClickFault(path, go);
        if (!fault.empty()) {
          // A failed click is logged and traced with ok false, but returns nullptr just as a
          // successful one does.
          engine::Debug::LogError(fault);
          s.trace().Write({{"event", "click"}, {"target", path}, {"ok", false}});
          return nullptr;
        }
        // The cast needs no check of its own: ClickFault has already ruled out a null object and
        // one without a RectTransform.
        TapWidget(static_cast<engine::RectTransform*>(go->transform()));
        s.trace().Write({{"event", "click"}, {"target", path}, {"ok", true}});
        return nullptr;
      });
  c.Add("press", ReadAt, [](engine::Vector2 at, Session&) -> ScriptTask {
    engine::InputFeed::PointerDown(at);
    return nullptr;
  });
  c.Add("release", ReadAt, [](engine::Vector2 at, Session&) -> ScriptTask {
    engine::InputFeed::PointerUp(at);
    return nullptr;
  });
  c.Add(
      "drag",
      [](ScriptFields& f) {
        constexpr const char* kWhere = "[x, y] in screen pixels";
        Drag d;
        d.from = ToVector(f.Numbers<2>("from", kWhere, -kPixels, kPixels));
        d.to = ToVector(f.Numbers<2>("to", kWhere, -kPixels, kPixels));
        d.duration = f.Number("duration", "seconds", 0.0, kMaxScriptSeconds, 0.5);
        return d;
      },
      [](const Drag& d, Session&) -> ScriptTask {
        const engine::Vector2 from = d.from, to = d.to;
        const double duration = d.duration;
        const double start = engine::Time::timeAsDouble();
        engine::InputFeed::PointerDown(from);
        // The task outlives this handler, so it holds copies of the end points and times.
        return [=]() {
          // With a duration of 0.5 and 0.2 seconds gone, k is 0.4, so a drag from x 100 to 200 is
          // at 140. A zero duration skips the division and ends on the task's first call.
          double k = duration <= 0 ? 1.0 : (engine::Time::timeAsDouble() - start) / duration;
          if (k >= 1.0) {
            // A frame rarely lands on k = 1 exactly, so the last move goes to `to` itself before
            // the finger lifts there.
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
      [](ScriptFields& f) {
        Key k{engine::KeyCode::None, "press"};
        const std::string name = f.String("key", "a key name such as \"Space\" or \"F12\"");
        // An empty name gets no "unknown key" complaint and leaves the key at None.
        if (auto code = engine::KeyCodeFromName(name))
          k.key = *code;
        else if (!name.empty())
          f.Fail("unknown key '" + name + "'");
        if (f.Has("hold")) {
          if (f.Has("action")) f.Fail("give \"hold\" or \"action\", not both");
          k.hold = f.Number("hold", "seconds to hold the key down", 0.0, kMaxScriptSeconds);
        }
        k.action = f.Choice("action", {"down", "up", "press"}, "press");
        return k;
      },
      [](const Key& k, Session&) -> ScriptTask {
        if (k.hold >= 0) {
          engine::InputFeed::KeyDown(k.key);
          const engine::KeyCode key = k.key;
          return After(k.hold, [key] { engine::InputFeed::KeyUp(key); });
        }
        // "press" passes both tests and sends down, then up, in the same call; "down" and "up"
        // each pass one.
        if (k.action != "up") engine::InputFeed::KeyDown(k.key);
        if (k.action != "down") engine::InputFeed::KeyUp(k.key);
        return nullptr;
      });
  c.Add(
      "pad",
      [](ScriptFields& f) {
        Pad p;
        if (f.Has("stick")) {
          p.hasStick = true;
          p.stick = ToVector(
              f.Numbers<2>("stick", "[x, y], the left stick's tilt, each -1 to 1", -1.0, 1.0));
          // Without "hold" the default of -1 leaves the stick tilted until another command moves
          // it.
          p.hold = f.Number("hold", "seconds before the stick goes back to rest", 0.0,
                            kMaxScriptSeconds, -1.0);
        }
        if (f.Has("button")) {
          p.hasButton = true;
          const std::string name =
              f.String("button", "\"south\", \"east\", \"west\", \"north\", \"start\" or \"back\"");
          if (auto b = engine::PadButtonFromName(name))
            p.button = *b;
          else if (!name.empty())
            f.Fail("unknown pad button '" + name + "'");
          p.action = f.Choice("action", {"down", "up", "press"}, "press");
        }
        if (!p.hasStick && !p.hasButton) f.Fail("needs \"stick\": [x, y] or \"button\"");
        return p;
      },
      [](const Pad& p, Session&) -> ScriptTask {
        // The button goes first because the stick's part may return early or end in a task.
        if (p.hasButton) {
          if (p.action != "up") engine::InputFeed::PadButtonDown(p.button);
          if (p.action != "down") engine::InputFeed::PadButtonUp(p.button);
        }
        if (!p.hasStick) return nullptr;
        engine::InputFeed::PadStick(p.stick);
        if (p.hold < 0) return nullptr;
        // Only this delayed call centres the stick, and it does so even if a later command has
        // tilted it meanwhile.
        return After(p.hold, [] { engine::InputFeed::PadStick(engine::Vector2::zero); });
      });
}

}  // namespace app
