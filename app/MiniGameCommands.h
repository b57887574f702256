#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace app {

class Session;

// The "minigame" dump section: the running mini-game (scene, started, timer, balance,
// earnings, end panel, the multiplier's arrow), whether the main scene's roots are on,
// and the entry zones of the level.
void RegisterMiniGameCommands(Session& session);

// sail_to's mini-game kinds: "minigame" (any entry zone) and "minigame:N" (the zones
// of miniGameID N).
bool IsMiniGameTarget(const std::string& kind);
// Why a mini-game kind cannot be sailed to (empty when it can): N must be 0 to 3.
std::string MiniGameTargetFault(const std::string& kind);
// Where the active entry zones of a kind are.
std::vector<engine::Vector3> MiniGameZonePositions(const std::string& kind);

}  // namespace app
