#include "game/flow/LevelController.h"

#include "game/boat/Joystick.h"
#include "game/boat/PlayerMovement.h"
#include "game/boat/PlayerShip.h"
#include "game/flow/GameManager.h"
#include "game/map/AreaController.h"
#include "game/map/FilthManager.h"
#include "game/map/Progress.h"

namespace game {

std::string LevelController::RenameForBuild(const std::string& name) {
  auto removeAll = [](std::string s, const std::string& what) {
    if (what.empty()) return s;
    for (std::size_t at; (at = s.find(what)) != std::string::npos;) s.erase(at, what.size());
    return s;
  };
  const std::string prefix = name.substr(0, std::min<std::size_t>(8, name.size()));
  return removeAll(removeAll(name, "(Clone)"), prefix);
}

void LevelController::Build() {
  gameObject()->set_name(RenameForBuild(gameObject()->name()));
  Player = GetComponentInChildren<PlayerShip>();
  // The boat first, at its start point: the areas' trash comes up around it.
  if (PlayerShip* ship = Player.get()) ship->Init();
  if (AreaController* a = _areaController.get()) a->Init();
  if (Progress* p = _progress.get()) p->Init();
  if (PlayerShip* ship = Player.get()) {
    // The new boat steers with the stick of the game's screen, which outlives it.
    if (PlayerMovement* move = ship->playerMovement.get())
      if (Component* stick = GameManager::Instance()->joyStick.get())
        move->_joystick = dynamic_cast<Joystick*>(stick);
  }
  // The filth layer initialises here, after the boat.
  if (FilthManager* filth = _filthManager.get()) filth->Init();
  BaseLevel::Build();
}

}  // namespace game
