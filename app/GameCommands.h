#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace app {

class Session;

// The game's parts of "dump", and the steering commands "stick" and "sail_to", which
// move the boat through the real on-screen joystick.
void RegisterGameCommands(Session& session);

// A further kind of place for sail_to's "target": `places` gives where the places of
// that kind are now (the boat sails to the nearest). A kind added again is replaced.
void AddSailToKind(const std::string& kind, std::function<std::vector<engine::Vector3>()> places);

}  // namespace app
