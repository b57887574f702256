#pragma once

#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/BaseUI.h"
#include "game/core/CurrencyManager.h"

namespace game {

class BaseLevel;
class SettingsPanel;

// The view of the main menu: Play, the level label, the balance label and the strip of
// level nodes that counts the levels up to the next change of scenery.
class MainMenuUI : public BaseUI {
 public:
  static constexpr float kFadeOutTime = 0.25f;  // seconds of the leaving fade
  static constexpr float kFadeInTime = 0.5f;    // seconds of the label and logo fade
  static constexpr int kMinNodes = 3, kMaxNodes = 10;

  Ref<engine::Button> PlayButton, ShopButton;
  Ref<engine::Text> LevelText;
  Ref<engine::Text> CoinText;
  Ref<engine::Image> Background, Logo;
  Ref<game::SettingsPanel> SettingsPanel;
  Ref<UIPanel> ShopPanel;  // optional
  Ref<engine::CanvasGroup> canvasGroup;
  // One level node: an image whose first child is its lit mark.
  Prefab nodePrefab;
  // Child 0: a decoration shown at creation; child 1: the parent of the nodes.
  Ref<engine::RectTransform> levelNodesContainer;
  Color backgroundColor;
  std::vector<Ref<engine::Image>> levelNodes;
  Tween canvasGroupFadeOutTween, levelTextFadeInTween, logoFadeInTween;
  bool clickedStartButton = false;

  void SetUIState() override { instanceState = GameState::MAIN_MENU; }
  void OnInit() override;
  void OnActivate() override;
  void OnDeactivate() override;
  // Fades out; the view hides when the fade completes.
  void Deactivate() override;

  // Play acts once per run of the app.
  void OnPlayButtonClicked();
  void OnShopButtonClicked();
  void OpenShopMenu();
  void CloseShopMenu();
  void OpenSettingsMenu();
  void CloseSettingsMenu();

  void OnLevelLoaded(BaseLevel* level);
  void OnBalanceChanged(int32_t amount, CurrencyType type);

  // `count` is clamped to 3..10.
  void CreateLevelNodes(int count);
  void ResetLevelNodes();
  // Lights the nodes of levelIndex's place in the scenery cycle; nodes beyond the
  // strip are left out.
  void SetLevelNode(int levelIndex);

 private:
  void LightNodes(int count);
};

}  // namespace game
