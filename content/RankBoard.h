#pragma once

#include "engine/core/Transform.h"

namespace game {
class RankSystem;
}

namespace content {

// The rank board over the game screen: ten rows of position, flag, name and score in a
// rolling list, the player's row second to last and highlighted. Hidden; the game
// manager shows it for a while after a cleared area.
game::RankSystem* BuildRankBoard(engine::Transform* canvas);

}  // namespace content
