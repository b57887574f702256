/*
 * Runs the main menu: it builds the strip of level nodes once at init, then refreshes the strip
 * and the fades on each activation. Labels follow the level and currency events. Leaving is
 * delayed, as Deactivate starts a fade whose completion calls the base class, and activating again
 * cancels that fade. The node strip and its lighting both take their length from ChangeFrequency,
 * so the two agree on where a cycle ends.
 */
#include "game/ui/MainMenuUI.h"

#include <algorithm>

#include "engine/ui/UiTweens.h"
#include "game/core/BaseLevel.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/ui/SettingsPanel.h"

namespace game {

namespace {
// Without a loaded config the default value of GameConfig applies.
int ChangeFrequency() {
  const GameConfig* config = GameManager::Instance()->Config();
  return config ? config->environmentChangeFrequency : GameConfig{}.environmentChangeFrequency;
}
}  // namespace

void MainMenuUI::OnInit() {
  PlayButton->onClick.AddListener([this] { OnPlayButtonClicked(); });
  Listen(LevelManager::Instance()->LevelLoaded, [this](BaseLevel* l) { OnLevelLoaded(l); });
  Listen(CurrencyManager::Instance()->BalanceChanged,
         [this](int32_t amount, CurrencyType type) { OnBalanceChanged(amount, type); });
  SettingsPanel->Init();
  CreateLevelNodes(ChangeFrequency());
  // The prefab may come with its mark lit, so the new nodes are darkened before SetLevelNode
  // lights any.
  ResetLevelNodes();
  if (UIPanel* shop = ShopPanel.get()) {
    shop->Init();
    if (engine::Button* b = ShopButton.get())
      b->onClick.AddListener([this] { OnShopButtonClicked(); });
  }
}

void MainMenuUI::OnActivate() {
  // A leaving fade still under way would hide the menu again when it completes, so it is stopped
  // before the alpha is restored.
  canvasGroupFadeOutTween.Kill();
  levelTextFadeInTween.Kill();
  logoFadeInTween.Kill();
  canvasGroup->set_alpha(1.0f);
  levelTextFadeInTween = engine::DOFade(LevelText.get(), 1.0f, kFadeInTime);
  logoFadeInTween = engine::DOFade(Logo.get(), 1.0f, kFadeInTime);
  // Keeps the background's colour and sets just its alpha, to about 0.78.
  backgroundColor = Background->color;
  backgroundColor.a = 200.0f / 255.0f;
  Background->color = backgroundColor;
  SetLevelNode(LevelManager::Instance()->LevelIndex);
}

void MainMenuUI::Deactivate() {
  canvasGroupFadeOutTween.Kill();
  // The base Deactivate is held back until the alpha reaches 0; calling it at once would cut the
  // fade off.
  canvasGroupFadeOutTween =
      engine::DOFade(canvasGroup.get(), 0.0f, kFadeOutTime).OnComplete([this] {
        BaseUI::Deactivate();
      });
}

void MainMenuUI::OnDeactivate() {
  canvasGroupFadeOutTween.Kill();
}

void MainMenuUI::OnPlayButtonClicked() {
  if (clickedStartButton) return;
  // Set before the state change, so a second click while the menu fades does nothing.
  // DesktopControls reads this flag too and stops offering Play.
  clickedStartButton = true;
  GameManager::Instance()->OnGameStartState();
}

void MainMenuUI::OnShopButtonClicked() {
  OpenShopMenu();
}
void MainMenuUI::OpenShopMenu() {
  if (UIPanel* shop = ShopPanel.get()) shop->Activate();
}
void MainMenuUI::CloseShopMenu() {
  if (UIPanel* shop = ShopPanel.get()) shop->Deactivate();
}
void MainMenuUI::OpenSettingsMenu() {
  SettingsPanel->Activate();
}
void MainMenuUI::CloseSettingsMenu() {
  SettingsPanel->Deactivate();
}

void MainMenuUI::OnLevelLoaded(BaseLevel* level) {
  LevelText->text = Format("Level {0}", level->LevelId);
}

void MainMenuUI::OnBalanceChanged(int32_t amount, CurrencyType) {
  CoinText->text = std::to_string(amount);
}

void MainMenuUI::CreateLevelNodes(int count) {
  levelNodes.clear();
  engine::RectTransform* container = levelNodesContainer.get();
  container->GetChild(0)->gameObject()->SetActive(true);
  Transform* nodeParent = container->GetChild(1);
  count = std::clamp(count, kMinNodes, kMaxNodes);
  // The width grows by 30 per node, with 60 extra for the larger ends: 5 nodes give 210.
  container->set_sizeDelta({30.0f * static_cast<float>(count) + 60.0f, 64.0f});
  // x is the position of the next node. A large node moves it by 69 and a small one by 30, so 5
  // nodes stand at 0, 69, 99, 129 and 159.
  float x = 0.0f;
  for (int i = 0; i < count; ++i) {
    GameObject* node = Instantiate(nodePrefab, nodeParent);
    levelNodes.emplace_back(node->GetComponent<engine::Image>());
    auto* rt = engine::RectTransform::Of(node);
    rt->set_anchoredPosition({x, 0.0f});
    if (i == 0 || i == count - 1) {
      // The two end nodes are larger, with a larger centred mark.
      rt->set_sizeDelta({54.0f, 59.0f});
      auto* mark = engine::RectTransform::Of(rt->GetChild(0)->gameObject());
      mark->set_sizeDelta({50.0f, 50.0f});
      mark->set_anchoredPosition({0.0f, 2.0f});
      x += 69.0f;
    } else {
      x += 30.0f;
    }
  }
}

void MainMenuUI::ResetLevelNodes() {
  for (auto& node : levelNodes)
    if (engine::Image* img = node.get())
      img->transform()->GetChild(0)->gameObject()->SetActive(false);
}

void MainMenuUI::LightNodes(int count) {
  // The strip holds at most 10 nodes, so a longer cycle can ask for more than exist; 11 lights 10.
  const int n = std::min(count, static_cast<int>(levelNodes.size()));
  for (int i = 0; i < n; ++i)
    if (engine::Image* img = levelNodes[static_cast<std::size_t>(i)].get())
      img->transform()->GetChild(0)->gameObject()->SetActive(true);
}

// With a frequency of 5, index 6 leaves 1 and starts a new cycle with one node lit, index 8 leaves
// 3 and lights three, and index 10 leaves 0 and lights all five.
void MainMenuUI::SetLevelNode(int levelIndex) {
  const int f = ChangeFrequency();
  if (f <= 0) return;  // no cycle to show (and no remainder to take)
  const int r = levelIndex % f;
  // The remainder takes the sign of the index, so a negative index can end up here and changes
  // nothing.
  if (r < 0) return;
  if (r == 0) {
    LightNodes(f);
  } else if (r == 1) {
    // The first level of a cycle clears the marks left from the previous one. Later levels need no
    // reset, as their count grows and the lit nodes stay lit.
    ResetLevelNodes();
    LightNodes(1);
  } else {
    LightNodes(r);
  }
}

}  // namespace game
