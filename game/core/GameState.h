/*
 * Numbers the six game states and declares the lookup of their names.
 */
#pragma once

#include <cstdint>

namespace game {

enum class GameState : int32_t {
  START = 0,
  MAIN_MENU = 1,
  PLAY = 2,
  PAUSE = 3,
  END_GAME_FAIL = 4,
  END_GAME_COMPLETE = 5,
};

const char* GameStateName(GameState state);

}  // namespace game
