#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace game {
class UIMoneySpawner;
class WheelOfFortune;
struct LevelLayout;
}  // namespace game

namespace content {

// The wheel panel of the game screen: eight sectors with their prize icons, the
// pointer, the spin button (a video) and the exit button. Hidden until the boat
// stays on a wheel spot.
game::WheelOfFortune* BuildWheelPanel(engine::Transform* hud, game::UIMoneySpawner* icons);

// A level's prizes: the wheel spot where the level file names one ("Wheel" among its
// spots), and on every map but the tutorial a cash chest and a coin chest in later
// areas, each shown with its area.
void BuildPrizes(const game::LevelLayout& layout, engine::Transform* content,
                 const std::vector<engine::GameObject*>& areaObjects);

// Where a level's chests float (the cash chest first), for whatever else must keep
// clear of them.
std::vector<engine::Vector3> ChestPlaces(const game::LevelLayout& layout);

}  // namespace content
