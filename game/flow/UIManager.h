#pragma once

#include <array>

#include "game/core/BaseUI.h"
#include "game/core/Singleton.h"

namespace game {

// Swaps the full-screen views as the game state changes.
class UIManager : public Singleton<UIManager>, public IManager {
 public:
  static constexpr const char* kTypeName = "UIManager";

  Ref<BaseUI> MainMenuUI, GameUI, FailEndUI, LevelCompleteEndUI;  // set in the scene
  std::array<Ref<BaseUI>, 4> ALLUIArray;

  void Init() override;
  void EndInit() override;
  void ChangeUIState(GameState state);
  void DeactivateAllUIs();
  void ActivateUI(GameState state);
};

}  // namespace game
