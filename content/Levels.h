#pragma once

#include <vector>

#include "engine/core/Prefab.h"

namespace content {

// The level templates: maps 0 to 3 and the tutorial, from assets/levels/<name>.json.
const std::vector<engine::Prefab>& MapLevels();
const engine::Prefab& TutorialLevel();

}  // namespace content
