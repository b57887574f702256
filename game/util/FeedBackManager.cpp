/*
 * Plays a haptic pulse only when the stored VibrationMode is exactly 1.
 */
#include "game/util/FeedBackManager.h"

#include "game/core/GameData.h"

namespace game {

void FeedBackManager::FeedHaptic(engine::HapticType type) {
  if (gameData.VibrationMode != 1) return;
  engine::Haptics::Play(type);
}

}  // namespace game
