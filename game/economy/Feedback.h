#pragma once

#include "engine/sdk/Haptics.h"

namespace game {

// The one way the game's money code asks for a haptic pulse: it honours the player's
// vibration setting (GameManager::VibrationMode, 1 on, 0 off). Without a game manager
// in the world the setting's default (on) applies.
void FeedHaptic(engine::HapticType type);

}  // namespace game
