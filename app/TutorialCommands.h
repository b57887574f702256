#pragma once

namespace app {

class Session;

// The "tutorial" part of "dump": the tutorial map's arrows, the swipe hint's overlay and
// the player's TutorialMode.
void RegisterTutorialCommands(Session& session);

}  // namespace app
