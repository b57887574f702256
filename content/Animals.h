#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace content {

// The animals of area `areaIndex`, hidden until the area is clean: a group around the
// area's centre with two kinds of animal, their islet and waypoints, and a floating
// heart over them.
engine::GameObject* BuildCritters(int areaIndex, engine::Transform* content,
                                  engine::Vector3 centre);
// Turns each group's islet to the side of its area farthest from the places the player
// sails to (bins, pay zones, spots), so it hides none of them.
void PlaceIslets(const std::vector<engine::Ref<engine::GameObject>>& groups,
                 const std::vector<engine::Vector3>& keepClear);

}  // namespace content
