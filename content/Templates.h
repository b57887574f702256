#pragma once

#include "engine/core/Prefab.h"

namespace content {

// The trash pieces: small (weight 1) and big (weight 3), four looks each.
const engine::Prefab& SmallTrash();
const engine::Prefab& BigTrash();
// The player's boat with its colliders, rank models and steering.
engine::GameObject* BuildBoat(engine::Transform* parent);

}  // namespace content
