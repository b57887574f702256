#pragma once

namespace app {

class Session;

// Script commands that act like a finger or a keyboard: "tap", "press", "release",
// "drag", "key". They go through the engine's input feed, exactly as the window's
// events do.
void RegisterInputCommands(Session& session);

}  // namespace app
