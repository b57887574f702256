#pragma once

#include <nlohmann/json.hpp>

namespace game {
class MiniGame;
}

namespace app {

// The garbage fill's part of the "minigame" dump section: the box (pumping allowed,
// the next piece, pieces out of the heap, the hold timer) and the truck (its load, the
// blend and colour it shows, burst, leaving or arriving), with what the game has done
// so far. Null when `game` is another mini-game.
nlohmann::json GarbageFillState(const game::MiniGame* game);

}  // namespace app
