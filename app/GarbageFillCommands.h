#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game {
class MiniGame;
}

namespace app {

// The garbage fill's part of the "minigame" dump section: the box (pumping allowed,
// the next piece, pieces out of the heap, the hold timer) and the truck (its load, the
// blend and colour it shows, burst, leaving or arriving), with what the game has done
// so far. Null when `game` is another mini-game.
nlohmann::json GarbageFillState(const game::MiniGame* game);

// The garbage fill's bookkeeping, when one is loaded: the exit pieces under the truck
// are the load it will pay (tempTrashCount), as many box pieces are out of the heap,
// the truck's blend weight is 3.6 per piece (past the burst line once burst, with no
// piece left in it), every exit piece not in the truck waits kinematic where it
// started, and a truck under the pipe can be sent exactly from its 14th piece on.
// Appends one line per breach.
void CheckGarbageFill(std::vector<std::string>& out);

}  // namespace app
