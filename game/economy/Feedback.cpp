#include "game/economy/Feedback.h"

#include "engine/core/Find.h"
#include "game/core/GameManager.h"

namespace game {

void FeedHaptic(engine::HapticType type) {
  // A plain search, not Instance(): asking for a pulse must not create the root manager.
  GameManager* gm = GameManager::Registered();
  if (!gm) gm = engine::FindObjectOfType<GameManager>();
  if (gm && gm->VibrationMode != 1) return;
  engine::Haptics::Play(type);
}

}  // namespace game
