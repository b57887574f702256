#pragma once

#include "engine/core/Transform.h"

namespace game {
struct LevelLayout;
class TimerUI;
}  // namespace game

namespace content {

// The level's drone pad with its parked drone and rental popup, in the starting area
// at the layout's "DroneZone" spot (none on the tutorial map or without the spot), and
// the new-map pointer's system on the boat.
void BuildDrone(const game::LevelLayout& layout, engine::Transform* home, engine::Transform* boat);

// The HUD's drone rental: its not-enough notice, and the rental indicator, a drone
// badge on the drone timer of the timers strip.
void BuildRent(engine::Transform* hud, game::TimerUI* timers);

}  // namespace content
