#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

namespace content {

// The level's filth layer on its root: a fresh mask for the sea's material to read,
// painted by the level's FilthManager when the level is built.
void BuildFilth(engine::GameObject* root, const std::shared_ptr<engine::Material>& water);

}  // namespace content
