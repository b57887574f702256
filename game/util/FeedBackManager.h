#pragma once

#include "engine/sdk/Haptics.h"
#include "game/core/Singleton.h"

namespace game {

// The one gate for every haptic pulse the game asks for: it honours the player's
// vibration setting (GameManager::VibrationMode, kept in the game data: 1 on, 0 off).
class FeedBackManager : public Singleton<FeedBackManager> {
 public:
  static constexpr const char* kTypeName = "FeedBackManager";
  // Needs no instance: the setting lives in the game data.
  static void FeedHaptic(engine::HapticType type);
};

}  // namespace game
