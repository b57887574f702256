#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace game {
class Chest;
class WheelOfFortune;
}  // namespace game

namespace app {

class Session;

// The "wheel", "chests" and "rank" parts of "dump", and the sail_to targets "wheel"
// (the wheel spot) and "chest" (the nearest chest not yet opened).
void RegisterPrizeCommands(Session& session);

// The wheel panel of the game screen, shown or not; null without one.
game::WheelOfFortune* WheelPanel();
// The chests of the level that are on the water (their area open) and not opened.
std::vector<game::Chest*> UnopenedChests();
std::vector<engine::Vector3> WheelSpotPositions();
std::vector<engine::Vector3> UnopenedChestPositions();

}  // namespace app
