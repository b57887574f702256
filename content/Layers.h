#pragma once

#include "game/core/Layers.h"

namespace content {

// The builders name the game's physics layers unqualified.
using game::Layer;
using enum game::Layer;

// Sets the collision matrix of the game's layers (game/core/Layers.h).
void ApplyCollisionMatrix();

}  // namespace content
