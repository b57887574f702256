#pragma once

namespace app {

class Session;

// The "cheats" part of "dump" (whether the cheat buttons exist, the path of each one
// for "click", the green background) and the "console" part (whether the log window
// captures and shows, its fold setting, its line counts and last lines).
void RegisterDebugToolCommands(Session& session);

}  // namespace app
