#pragma once

namespace app {

class Session;

// The "audio" part of "dump": the master volume, the player's audio setting, whether a
// sound device plays, and the effects played by name since the start.
void RegisterAudioCommands(Session& session);

}  // namespace app
