#pragma once

namespace game {
class MiniGame;
}

namespace app {

// The autopilot's garbage-fill policy, one frame of it: hold the finger down while a
// truck stands under the pipe and lift it once kTargetLoad pieces are in (well inside
// the paying range of 14 to 25), or earlier when the truck can already be sent and the
// countdown is about to end; lift it at once after a burst so the wreck drives off.
// False when `game` is another mini-game.
bool PlayGarbageFill(game::MiniGame* game, bool& fingerDown);

}  // namespace app
