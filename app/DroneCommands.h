#pragma once

namespace app {

class Session;

// The "drone" and "support" parts of "dump": the pad's drone with its claw and the
// rental, and the new-map pointer.
void RegisterDroneCommands(Session& session);

}  // namespace app
