/*
 * Shows the view whose own state matches the new game state and hides the others, driven by
 * GameManager's state event.
 */
#include "game/flow/UIManager.h"

#include "game/flow/GameManager.h"

namespace game {

void UIManager::Init() {
  Listen(GameManager::Instance()->OnStateChanged, [this](GameState s) { ChangeUIState(s); });
  // The order must match kSlots in EndInit, which names an empty slot by its index.
  ALLUIArray = {MainMenuUI, GameUI, FailEndUI, LevelCompleteEndUI};
}

void UIManager::EndInit() {
  static const char* kSlots[4] = {"MainMenuUI", "GameUI", "FailEndUI", "LevelCompleteEndUI"};
  for (std::size_t i = 0; i < ALLUIArray.size(); ++i) {
    if (BaseUI* view = ALLUIArray[i].get()) {
      view->Init();
    } else {
      Debug::LogError(Format("UIManager: the view slot {0} is not set in the scene", kSlots[i]));
    }
  }
}

void UIManager::ChangeUIState(GameState state) {
  Debug::Log(GameStateName(state));
  // Hiding comes first, so a state that no view answers to leaves all of them hidden.
  DeactivateAllUIs();
  ActivateUI(state);
}

void UIManager::DeactivateAllUIs() {
  for (auto& ref : ALLUIArray)
    if (BaseUI* view = ref.get(); view && view->IsActive()) view->Deactivate();
}

void UIManager::ActivateUI(GameState state) {
  for (auto& ref : ALLUIArray)
    if (BaseUI* view = ref.get(); view && view->InstanceState() == state) view->Activate();
}

}  // namespace game
