#pragma once

namespace app {

class Session;

// The "filth" part of "dump" (each area's block, whether it is painted and the mask's
// mean over it, the water's "_Fade") and the "animals" part (each area's group, shown
// or not, with every animal's kind, position and whether it was seen).
void RegisterFilthCommands(Session& session);

}  // namespace app
