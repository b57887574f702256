#pragma once

#include "game/util/FeedBackManager.h"

namespace game {

// Shorthand for the haptics gate, FeedBackManager::FeedHaptic.
inline void FeedHaptic(engine::HapticType type) {
  FeedBackManager::FeedHaptic(type);
}

}  // namespace game
