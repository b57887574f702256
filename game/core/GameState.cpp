/*
 * Turns a GameState into its name. The switch has no default, so compilers can warn of an unnamed
 * state; a value outside the enum gives "UNKNOWN".
 */
#include "game/core/GameState.h"

namespace game {

const char* GameStateName(GameState state) {
  switch (state) {
    case GameState::START:
      return "START";
    case GameState::MAIN_MENU:
      return "MAIN_MENU";
    case GameState::PLAY:
      return "PLAY";
    case GameState::PAUSE:
      return "PAUSE";
    case GameState::END_GAME_FAIL:
      return "END_GAME_FAIL";
    case GameState::END_GAME_COMPLETE:
      return "END_GAME_COMPLETE";
  }
  return "UNKNOWN";
}

}  // namespace game
