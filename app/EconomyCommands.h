#pragma once

namespace app {

class Session;

// The "hold" part of "dump": the boat's hold and the money pick-ups in the world.
void RegisterEconomyCommands(Session& session);

}  // namespace app
