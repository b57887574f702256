/*
 * Lets a script play the game and read its state: it adds dump sections for the map, boat,
 * boosters and UI, and commands that hold the stick, run the autopilot and sail to a place. A
 * command comes in two halves. The check function reads the script fields into a plain value, and
 * the start function turns that value into a task that is called once per frame and returns true
 * when done. Deadlines are taken from game time at the start, not at the check. The sections look
 * their objects up again at each dump.
 */
#include "app/GameCommands.h"

#include <cmath>
#include <iostream>
#include <limits>
#include <map>
#include <memory>

#include "app/Autopilot.h"
#include "app/DroneCommands.h"
#include "app/MiniGameCommands.h"
#include "app/PrizeCommands.h"
#include "app/Session.h"
#include "app/Steering.h"
#include "engine/core/Find.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetPath.h"
#include "game/boat/Joystick.h"
#include "game/boat/PlayerMovement.h"
#include "game/boat/PlayerShip.h"
#include "game/boat/UpgradeManager.h"
#include "game/boosters/BoosterBase.h"
#include "game/boosters/BoosterManager.h"
#include "game/boosters/Timer.h"
#include "game/core/MapData.h"
#include "game/core/Tags.h"
#include "game/flow/LevelManager.h"
#include "game/flow/UIManager.h"
#include "game/map/AreaController.h"
#include "game/map/AreaUnlocker.h"
#include "game/map/MapManager.h"
#include "game/map/SpawnManager.h"
#include "game/ui/DesktopControls.h"
#include "game/ui/GameUI.h"
#include "game/ui/MainMenuUI.h"
#include "game/ui/SettingsPanel.h"
#include "game/util/Popup.h"

namespace app {

using engine::Vector2;
using engine::Vector3;
using nlohmann::json;

namespace {
// World units a script may name, far beyond any level.
constexpr double kWorld = 100000.0;
// The largest component of a stick direction (only its way counts, not its length).
constexpr double kDirection = 1000.0;

json P(const Vector3& v) {
  return json::array({v.x, v.y, v.z});
}

game::PlayerShip* Boat() {
  return engine::FindObjectOfType<game::PlayerShip>();
}

// False for an empty reference, so a panel that was never set reads as hidden.
bool Shown(const engine::Ref<engine::GameObject>& go) {
  return go && go->activeInHierarchy();
}

// Each purchasable area of the current level as the player meets it: its price, what
// was paid, and "open", "payable" (its pay zone takes cash) or "locked".
json AreaPrices() {
  json out = json::array();
  auto* ac = engine::FindObjectOfType<game::AreaController>(true);
  if (!ac) return out;
  std::vector<game::AreaUnlocker*> zones = engine::FindObjectsOfType<game::AreaUnlocker>(true);
  // The lists are offset from each other: areas[0] is skipped, the price and paid amount of
  // areas[k] sit at k - 1, and its pay zone carries areaNumber k + 1. For k = 2 that is
  // areaPrices[1] and a zone numbered 3.
  for (std::size_t k = 1; k < ac->areas.size(); ++k) {
    const std::size_t j = k - 1;
    std::string state = "locked";
    bool onZone = false;
    // An active area object already counts as open, so its zones are not consulted and
    // "boatOnZone" stays false.
    if (ac->areas[k] && ac->areas[k]->activeSelf()) {
      state = "open";
    } else {
      for (game::AreaUnlocker* z : zones)
        if (z->areaNumber == static_cast<int>(k) + 1 && z->usable()) {
          state = "payable";
          onZone = z->playerOnSpot();
        }
    }
    out.push_back({{"area", k},
                   {"price", j < ac->areaPrices.size() ? json(ac->areaPrices[j]) : json(nullptr)},
                   {"paid", j < ac->paidAmounts().size() ? ac->paidAmounts()[j] : 0},
                   {"state", state},
                   {"boatOnZone", onZone}});
  }
  return out;
}

// The map screen as drawn: per map "closed", "open", "here" or "locked" (waiting for
// its refresh), and the refresh dates ("none" for a map that never waited).
json MapScreen() {
  json d;
  json dates = json::array();
  for (int i = 0; i < game::MapManager::kMaps; ++i) {
    const engine::DateTime t = game::MapManager::RefreshDate(i);
    dates.push_back(t == engine::DateTime::MinValue ? "none" : t.ToIsoString());
  }
  d["refresh"] = dates;
  auto* mm = engine::FindObjectOfType<game::MapManager>(true);
  // The refresh dates need no manager object, so they are reported even when the map screen does
  // not exist.
  if (!mm) return d;
  d["shown"] = Shown(mm->mapUI);
  json maps = json::array();
  for (std::size_t i = 0; i < game::MapManager::kMaps; ++i) {
    // activeSelf ignores hidden parents, so a map's state can still be read while a parent of its
    // widgets is hidden.
    auto self = [](const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); };
    // The order of the tests decides when several widgets are active: the waiting panel wins over
    // the "here" text, and that over the travel button. A map with none of them active stays
    // "closed".
    std::string state = "closed";
    if (self(mm->RemainingPanels[i]))
      state = "locked";
    else if (self(mm->youAreHereText[i]))
      state = "here";
    else if (self(mm->travelButtons[i]))
      state = "open";
    maps.push_back(state);
  }
  d["maps"] = maps;
  return d;
}

json Positions(const char* tag) {
  json out = json::array();
  for (const Vector3& p : TaggedPositions(tag)) out.push_back(P(p));
  return out;
}

// Gives null for a name without a tag, so a new built-in kind needs either a line here or its own
// branch in PlacesOfKind ahead of the tag lookup.
const char* TagOfKind(const std::string& kind) {
  if (kind == "bin") return game::Tags::TrashBin;
  if (kind == "pay") return game::Tags::PayZone;
  if (kind == "upgrade_capacity") return game::Tags::PickerUpgrade;
  if (kind == "upgrade_speed") return game::Tags::SpeedUpgrade;
  if (kind == "map") return game::Tags::Map;
  if (kind == "booster") return game::Tags::Booster;
  if (kind == "drone") return game::Tags::DroneZone;
  return nullptr;
}

// The kinds other parts of the harness add, by name.
std::map<std::string, std::function<std::vector<Vector3>()>>& ExtraKinds() {
  // A function-local static is built on first use, so a kind can be added before anything else
  // here has run.
  static std::map<std::string, std::function<std::vector<Vector3>()>> kinds;
  return kinds;
}

// The places of a kind; a booster counts only while its pick-up is offered.
std::vector<Vector3> PlacesOfKind(const std::string& kind) {
  // Added kinds are looked up first, so one that reuses a built-in name replaces that name's
  // places.
  if (auto it = ExtraKinds().find(kind); it != ExtraKinds().end()) return it->second();
  if (kind == "booster") return OfferedBoosterPositions();
  if (IsMiniGameTarget(kind)) return MiniGameZonePositions(kind);
  return TaggedPositions(TagOfKind(kind));
}

// Every spawner of the level, open or not, with its trash count against its limits.
json Spawners() {
  json areas = json::array();
  for (game::SpawnManager* s : engine::FindObjectsOfType<game::SpawnManager>(true)) {
    areas.push_back({{"areaNumber", s->areaNumber},
                     {"open", s->gameObject()->activeInHierarchy()},
                     {"count", s->currentTrashOnThisArea},
                     {"cap", s->maxTrashOnThisArea},
                     {"floor", s->minTrashOnThisArea()},
                     {"pending", s->pendingReplacements()},
                     {"scatterLeft", s->scatterLeft()},
                     {"clear", s->isClear}});
  }
  return areas;
}

// What the hull leans on: solid colliders of the world within reach of the boat.
json SolidsNear(game::PlayerShip* ship) {
  json near = json::array();
  // Colliders under the boat's own root are left out, or the hull would list itself as something
  // it leans on. Triggers are left out because they do not block movement.
  for (engine::Collider* c : engine::Physics::OverlapSphere(ship->transform()->position(), 2.5f))
    if (!c->isTrigger() && c->gameObject()->transform()->root() != ship->transform()->root())
      near.push_back(c->gameObject()->name() + " (layer " +
                     std::to_string(c->gameObject()->layer()) + ")");
  return near;
}

void AddMapSection(Session& session) {
  session.AddDumpSection("map", [](json& d) {
    d["mapId"] = game::MapData::mapId;
    d["unlockedMapId"] = game::MapData::unlockedMapId;
    d["cleared"] = game::MapData::area_cleared_bitmask;
    d["unlocked"] = game::MapData::area_unlocked_bitmask;
    d["paidAmounts"] = game::MapData::PaidAmounts;
    game::LevelManager* lm = game::LevelManager::Registered();
    game::BaseLevel* level = lm ? lm->CurrentLevel.get() : nullptr;
    d["level"] = level ? json(level->name()) : json(nullptr);
    d["levelActive"] = level ? level->IsActive : false;
    d["bins"] = Positions(game::Tags::TrashBin);
    d["payZones"] = Positions(game::Tags::PayZone);
    d["spots"] = {{"PickerUpgrade", Positions(game::Tags::PickerUpgrade)},
                  {"SpeedUpgrade", Positions(game::Tags::SpeedUpgrade)},
                  {"Map", Positions(game::Tags::Map)}};
    d["areas"] = Spawners();
    // Asleep pieces out of everything's reach that have not joined the physics yet.
    d["bodiesWaitingToJoin"] = engine::Physics::bodiesWaitingToJoin();
    d["prices"] = AreaPrices();
    d["screen"] = MapScreen();
  });
}

void AddAutopilotSection(Session& session) {
  // The session is captured by reference, so it must outlive this section. A pilot made by the
  // "autoplay" command lives in that command's task and is not stored in the session here.
  session.AddDumpSection("autopilot", [&session](json& d) {
    Autopilot* pilot = session.autopilot();
    d["on"] = pilot != nullptr;
    if (pilot) d["goal"] = pilot->goalName();
  });
}

// Each booster: hidden, offered (its pick-up on the water) or running, with the offer
// countdown, its timer's remaining seconds and its key-value entry.
void AddBoosterSection(Session& session) {
  session.AddDumpSection("boosters", [](json& d) {
    game::BoosterManager* m = game::BoosterManager::Registered();
    json list = json::array();
    // The test of m sits in the loop condition, so without a manager the list is still written,
    // but empty.
    for (int i = 0; m && i < game::BoosterManager::kBoosterCount; ++i) {
      game::BoosterBase* b = m->Booster(i);
      if (!b) continue;
      game::BoosterTimer* t = b->boosterTimer.get();
      // "activated" is tested before "offered", so a booster that is both reads as running. Both
      // times are 0 outside their own state, whatever the underlying timers hold.
      list.push_back({{"index", i},
                      {"name", b->KeyName()},
                      {"state", b->activated   ? "running"
                                : b->offered() ? "offered"
                                               : "hidden"},
                      {"offer", b->offered() ? b->timer : 0.0f},
                      {"remaining", t && b->activated ? t->tempTime : 0.0f},
                      {"entry", b->Entry()},
                      {"popup", b->popupCanvas && b->popupCanvas->activeInHierarchy()}});
    }
    d["list"] = list;
    d["shouldNotSpawn"] = m ? m->shouldNotSpawn : false;
  });
}

void AddBoatSection(Session& session) {
  session.AddDumpSection("boat", [](json& d) {
    game::PlayerShip* ship = Boat();
    // The ranks are static members, so they are written before the boat is needed and appear even
    // without one.
    d["ranks"] = {{"ship", game::PlayerShip::shipRank},
                  {"speed", game::PlayerShip::shipSpeedRank},
                  {"size", game::PlayerShip::shipSizeRank}};
    if (!ship) return;
    d["position"] = P(ship->transform()->position());
    auto* rb = ship->GetComponent<engine::Rigidbody>();
    d["speed"] = rb ? rb->velocity().magnitude() : 0.0f;
    d["near"] = SolidsNear(ship);
    auto* move = ship->GetComponent<game::PlayerMovement>();
    d["speedSetting"] = move ? move->PlayerSpeed : 0.0f;
    if (auto* stick = move ? move->_joystick.get() : nullptr) {
      const Vector2 dir = stick->Direction();
      d["stick"] = {{"sqrMagnitude", stick->sqrMagnitude()},
                    {"direction", {dir.x, dir.y}},
                    {"byDevice", stick->heldByDevice()}};
    }
  });
}

void AddUiSection(Session& session) {
  session.AddDumpSection("ui", [](json& d) {
    game::UIManager* ui = game::UIManager::Registered();
    if (!ui) return;
    // These names pair with ALLUIArray by index, so the two must keep the same order. An empty
    // slot is left out of the object.
    static const char* kViews[4] = {"MainMenu", "HUD", "FailEnd", "LevelCompleteEnd"};
    json views = json::object();
    for (std::size_t i = 0; i < ui->ALLUIArray.size(); ++i)
      if (game::BaseUI* v = ui->ALLUIArray[i].get()) views[kViews[i]] = v->IsActive();
    d["views"] = views;
    if (game::UpgradeManager* um = game::UpgradeManager::Registered()) {
      d["panels"] = {{"capacity", um->pickerUI && um->pickerUI->activeInHierarchy()},
                     {"speed", um->speedUI && um->speedUI->activeInHierarchy()}};
    }
    if (auto* menu = dynamic_cast<game::MainMenuUI*>(ui->MainMenuUI.get()))
      d["settings"] = menu->SettingsPanel && menu->SettingsPanel->IsActive();
    json popups = json::array();
    for (game::Popup* p : engine::FindObjectsOfType<game::Popup>())
      popups.push_back(engine::PathOf(p->transform()));
    d["popups"] = popups;
    // The key is left out when there is no default button, so its absence is the answer.
    if (engine::Button* b = game::DesktopControls::DefaultButton())
      d["defaultButton"] = engine::PathOf(b->transform());
    if (auto* hud = dynamic_cast<game::GameUI*>(ui->GameUI.get())) {
      d["counters"] = {{"cash", hud->balanceText ? hud->balanceText->text : ""},
                       {"coins", hud->coinText ? hud->coinText->text : ""}};
    }
  });
}

// Plain values only; the deadline is worked out later, in StartStick, when the hold begins.
struct StickHold {
  Vector2 dir;
  double seconds;
};

StickHold CheckStick(ScriptFields& f) {
  StickHold h;
  const auto dir =
      f.Numbers<2>("dir", "[x, y], a screen direction (up is [0, 1])", -kDirection, kDirection);
  h.dir = Vector2(static_cast<float>(dir[0]), static_cast<float>(dir[1]));
  // Tested only while no field has failed, so a "dir" that could not be read is not reported a
  // second time as zero.
  if (f.ok() && dir[0] == 0.0 && dir[1] == 0.0) f.Fail("\"dir\" must not be [0, 0]");
  h.seconds = f.Number("for", "seconds to hold the stick", 0.0, kMaxScriptSeconds);
  return h;
}

// The task holds the stick again on each frame until the deadline, then releases it and reports
// done. A hold of 0 seconds releases on the first call without having steered.
ScriptTask StartStick(const StickHold& h, Session&) {
  const Vector2 dir = h.dir;
  const double until = engine::Time::timeAsDouble() + h.seconds;
  auto stick = std::make_shared<Stick>();
  return [=]() {
    // The small allowance absorbs rounding in the time: a deadline of 2.0 is met at 1.9999999995
    // instead of one frame late.
    if (engine::Time::timeAsDouble() + 1e-9 >= until) {
      stick->Release();
      return true;
    }
    stick->Hold(dir);
    return false;
  };
}

void AddStickCommand(CommandRegistry& c) {
  c.Add("stick", CheckStick, StartStick);
}

double CheckAutoplay(ScriptFields& f) {
  return f.Number("for", "seconds for the autopilot to play", 0.0, kMaxScriptSeconds);
}

// The pilot is built when the command starts, and each call of the task steps it once. On the last
// call Finish runs in place of a step, so a run of 0 seconds finishes without having stepped.
ScriptTask StartAutoplay(double seconds, Session& s) {
  const double until = engine::Time::timeAsDouble() + seconds;
  auto pilot = std::make_shared<Autopilot>(&s.trace(), &std::cout, s.options().ads == "finish");
  return [=]() {
    if (engine::Time::timeAsDouble() + 1e-9 >= until) {
      pilot->Finish();
      return true;
    }
    pilot->Step();
    return false;
  };
}

void AddAutoplayCommand(CommandRegistry& c) {
  c.Add("autoplay", CheckAutoplay, StartAutoplay);
}

// Where a sail_to goes: a fixed point, or the nearest place of a kind (a tag).
struct SailToGoal {
  std::string kind;  // empty: the point
  Vector3 point;
  // These initial values double as the defaults of the script fields, since CheckSailTo passes
  // them to f.Number.
  double radius = 2.0;
  double timeout = 60.0;
  double stay = 0.0;
};

// A target is read in one of three ways: a mini-game name, a kind from the list, or a point.
// "kind" stays empty only for a point, and Locate relies on that to tell them apart.
SailToGoal CheckSailTo(ScriptFields& f) {
  SailToGoal g;
  // Mini-game names are tested before the list because they can carry a number, which a fixed list
  // of choices cannot spell out.
  if (f.IsString("target") && IsMiniGameTarget(f.String("target", "a kind of place"))) {
    g.kind = f.String("target", "a kind of place");
    if (const std::string fault = MiniGameTargetFault(g.kind); !fault.empty()) f.Fail(fault);
  } else if (f.IsString("target")) {
    std::vector<std::string> kinds{"bin",     "pay",   "upgrade_capacity", "upgrade_speed", "map",
                                   "booster", "drone", "minigame",         "minigame:N"};
    // The added kinds are read at this moment, so a kind must be registered before a script that
    // names it is checked.
    for (const auto& extra : ExtraKinds()) kinds.push_back(extra.first);
    g.kind = f.Choice("target", kinds, "bin");
  } else {
    const auto p = f.Numbers<3>(
        "target", "[x, y, z] in world units, or a kind of place such as \"bin\"", -kWorld, kWorld);
    g.point = Vector3(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]));
  }
  g.radius = f.Number("radius", "the distance that counts as there", 0.0, kWorld, g.radius);
  g.timeout =
      f.Number("timeout", "seconds for the whole command", 0.0, kMaxScriptSeconds, g.timeout);
  g.stay = f.Number("stay", "seconds to stay there", 0.0, kMaxScriptSeconds, g.stay);
  return g;
}

// One sail_to under way, run once per frame. The task is copied around as a
// std::function, so the stick and the arrival time are shared by the copies.
struct SailTo {
  double radius;
  // The deadline for the whole command in game time, so it limits the stay as well as the way
  // there.
  double until;
  double stay;
  SailToGoal target;
  std::shared_ptr<Stick> stick;
  std::shared_ptr<double> arrivedAt;  // negative until the boat first gets there
  Session* session;

  // A kind of place is looked up afresh each frame: the nearest one changes as the
  // boat sails.
  bool Locate(game::PlayerShip* ship, Vector3& goal) const {
    if (target.kind.empty()) {
      goal = target.point;
      return true;
    }
    // Picking the nearest place needs the boat's position. A fixed point does not, so only a kind
    // fails here without a boat.
    if (!ship) return false;
    return Nearest(PlacesOfKind(target.kind), ship->transform()->position(), goal);
  }

  bool operator()() const {
    game::PlayerShip* ship = Boat();
    Vector3 goal;
    const bool have = Locate(ship, goal);
    const double now = engine::Time::timeAsDouble();
    // Read before this frame can record an arrival, so the stay is first judged on the frame after
    // it.
    const bool arrived = *arrivedAt >= 0.0;
    // With a start at 10, a timeout of 60 and a stay of 5, reaching the place at 30 ends the
    // command at 35, and reaching it at 68 ends it at 70. Running out of time after an arrival is
    // no failure, so this test comes before the one that traces "arrived": false.
    if (arrived && (now + 1e-9 >= *arrivedAt + stay || now >= until)) {
      stick->Release();
      return true;
    }
    // Having no boat, or no place of the wanted kind, ends the command at once instead of waiting
    // for the timeout.
    if (!ship || !have || (!arrived && now >= until)) {
      stick->Release();
      session->trace().Write({{"event", "sail_to"}, {"arrived", false}});
      return true;
    }
    Vector3 to = goal - ship->transform()->position();
    // Height is ignored: from (0, 1, 0) to (1.5, 0, 0) the distance is 1.5, inside the default
    // radius of 2.
    to.y = 0;
    if (to.magnitude() <= radius) {
      stick->Release();
      // On later frames inside the radius the first arrival time is kept, so drifting off and
      // coming back neither restarts the stay nor traces a second arrival.
      if (arrived) return false;
      *arrivedAt = now;
      session->trace().Write(
          {{"event", "sail_to"}, {"arrived", true}, {"at", P(ship->transform()->position())}});
      // Without a stay the command ends on the frame it arrives; otherwise the test at the top
      // ends it later.
      return stay <= 0.0;
    }
    // Outside the radius: steer there (again, when the boat drifted off a place it is
    // told to stay at).
    stick->Hold(ScreenDirectionFor(to.x, to.z));
    return false;
  }
};

ScriptTask StartSailTo(const SailToGoal& g, Session& s) {
  const double until = engine::Time::timeAsDouble() + g.timeout;
  // The arrival time starts at -1 because 0 is itself a possible game time and would read as
  // already arrived.
  return SailTo{
      g.radius, until, g.stay, g, std::make_shared<Stick>(), std::make_shared<double>(-1.0), &s};
}

void AddSailToCommand(CommandRegistry& c) {
  c.Add("sail_to", CheckSailTo, StartSailTo);
}

}  // namespace

// Adding a name twice keeps the later function. A sail_to to this kind calls the function on each
// frame, so it should be cheap and return the places as they are now.
void AddSailToKind(const std::string& kind, std::function<std::vector<Vector3>()> places) {
  ExtraKinds()[kind] = std::move(places);
}

// Also registers the mini-game, drone and prize parts, so a caller needs no separate call for
// those.
void RegisterGameCommands(Session& session) {
  AddMapSection(session);
  AddAutopilotSection(session);
  AddBoatSection(session);
  AddBoosterSection(session);
  RegisterMiniGameCommands(session);
  AddUiSection(session);
  RegisterDroneCommands(session);
  RegisterPrizeCommands(session);
  CommandRegistry& c = session.commands();
  AddStickCommand(c);
  AddAutoplayCommand(c);
  AddSailToCommand(c);
}

}  // namespace app
