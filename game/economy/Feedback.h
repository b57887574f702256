#pragma once

#include "engine/sdk/Haptics.h"

namespace game {

// The one way the game's money code asks for a haptic pulse: it honours the player's
// vibration setting (GameManager::VibrationMode, kept in the game data: 1 on, 0 off),
// which is on until the player's record says otherwise.
void FeedHaptic(engine::HapticType type);

}  // namespace game
