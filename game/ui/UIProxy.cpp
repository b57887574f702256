/*
 * Forwards both button handlers to the GameManager instance and holds no state.
 */
#include "game/ui/UIProxy.h"

#include "game/flow/GameManager.h"

namespace game {

void UIProxy::OnContinue() {
  GameManager::Instance()->OnContinue();
  Debug::Log("On Continue");
}

void UIProxy::OnRetry() {
  GameManager::Instance()->OnRetry();
}

}  // namespace game
