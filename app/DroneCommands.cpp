/*
 * Adds two sections to the session's dump: the drone with its rental and claw, and the compass
 * with the state of the support object. Nothing is cached: the registered lambdas look the objects
 * up again at each dump, so no pointer is held from one dump to the next. Each lambda writes the
 * fields it can and returns as soon as an object it needs is absent, so a reader of the dump must
 * expect the later keys to be left out.
 */
#include "app/DroneCommands.h"

#include "app/Session.h"
#include "engine/core/Find.h"
#include "game/boosters/Timer.h"
#include "game/drones/Claw.h"
#include "game/drones/Drone.h"
#include "game/drones/DroneZone.h"
#include "game/drones/Rent.h"
#include "game/flow/UIManager.h"
#include "game/map/SpawnManager.h"
#include "game/ui/GameUI.h"
#include "game/ui/PlayerSupportSystem.h"

namespace app {

using nlohmann::json;

namespace {
// The switch has no default label, so a compiler that checks switches over enums can point out an
// enumerator added later. A value outside the listed ones prints as "?".
const char* StateName(game::Drone::DroneState s) {
  switch (s) {
    case game::Drone::DroneState::StandBy:
      return "StandBy";
    case game::Drone::DroneState::Fly:
      return "Fly";
    case game::Drone::DroneState::Dip:
      return "Dip";
  }
  return "?";
}

const char* CommandName(game::Drone::Command c) {
  switch (c) {
    case game::Drone::Command::GetTrash:
      return "GetTrash";
    case game::Drone::Command::EmptyTrash:
      return "EmptyTrash";
    case game::Drone::Command::GoBase:
      return "GoBase";
  }
  return "?";
}

json P(const engine::Vector3& v) {
  return json::array({v.x, v.y, v.z});
}

void AddDroneSection(Session& session) {
  session.AddDumpSection("drone", [](json& d) {
    game::Rent* rent = engine::FindObjectOfType<game::Rent>(true);
    const game::DroneTimer* timer = rent ? rent->_droneTimer.get() : nullptr;
    d["rented"] = rent && rent->droneActive;
    // The timer is read only while the rental is active; otherwise the dump shows 0, whatever
    // tempTime still holds.
    d["rentalLeft"] = rent && rent->droneActive && timer ? timer->tempTime : 0.0f;
    d["notEnough"] = rent && rent->notEnoughUI && rent->notEnoughUI->activeSelf();
    game::DroneZone* zone = engine::FindObjectOfType<game::DroneZone>();
    d["present"] = zone != nullptr;
    // The rental keys above are written even without a zone; the keys below appear only when
    // "present" is true.
    if (!zone) return;
    d["pad"] = P(zone->transform()->position());
    d["flying"] = zone->flying;
    d["popup"] = zone->popupCanvas && zone->popupCanvas->activeInHierarchy();
    game::Drone* drone = zone->_drone.get();
    if (!drone) return;
    d["state"] = StateName(drone->State);
    d["command"] = CommandName(drone->_command);
    d["position"] = P(drone->transform()->position());
    d["dips"] = drone->_dipCount;
    d["searchRadius"] = drone->SearchRadius();
    d["outOfBattery"] = drone->outOfBattery;
    d["atBase"] = drone->atBase();
    // Both branches are wrapped in json because the conditional operator needs one common type.
    d["area"] =
        zone->_spawnManager ? json(zone->_spawnManager->gameObject()->name()) : json(nullptr);
    // The rental's area: its count and the pieces it has spawned, so a reader can tell
    // sales from replacements.
    if (const game::SpawnManager* s = zone->_spawnManager
                                          ? zone->_spawnManager->GetComponent<game::SpawnManager>()
                                          : nullptr) {
      d["areaCount"] = s->currentTrashOnThisArea;
      d["areaSpawned"] = s->spawned();
    }
    // Without a claw these keys are left out rather than written as zeros, so an empty claw and no
    // claw read differently.
    if (const game::Claw* claw = drone->_claw.get()) {
      d["load"] = claw->trashCounter;
      d["capacity"] = claw->trashCanSize;
      d["pieces"] = claw->trashes.size();
      d["rewardsToSpawn"] = claw->pendingRewards();
      d["sold"] = claw->piecesSold();
    }
  });
}

void AddSupportSection(Session& session) {
  session.AddDumpSection("support", [](json& d) {
    game::UIManager* ui = game::UIManager::Registered();
    // dynamic_cast of a null pointer gives null, so an unset view and a view of another type both
    // end as "ping": false.
    auto* hud = ui ? dynamic_cast<game::GameUI*>(ui->GameUI.get()) : nullptr;
    d["ping"] = hud && hud->compass && hud->compass->activeSelf();
    game::PlayerSupportSystem* s = engine::FindObjectOfType<game::PlayerSupportSystem>();
    d["present"] = s != nullptr;
    if (!s) return;
    d["newMapUnlocked"] = s->_isNewMapUnlocked;
    d["angle"] = s->lastAngle();
  });
}
}  // namespace

void RegisterDroneCommands(Session& session) {
  AddDroneSection(session);
  AddSupportSection(session);
}

}  // namespace app
