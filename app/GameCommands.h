#pragma once

namespace app {

class Session;

// The game's parts of "dump", and the steering commands "stick" and "sail_to", which
// move the boat through the real on-screen joystick.
void RegisterGameCommands(Session& session);

}  // namespace app
