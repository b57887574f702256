#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"
#include "game/core/BaseUI.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class TabbedUIPanel;

// The button of one tab: its title and icon, and a background that shows whether its
// tab is the selected one.
class TabButton : public Behaviour {
 public:
  Ref<engine::Button> button;
  Ref<engine::Text> titleText;
  Ref<engine::Image> iconImage, backgroundImage;
  engine::SpritePtr activeSprite, inactiveSprite;
  engine::Color activeColor = engine::Color::white, inactiveColor = engine::Color::white;
  Event<> Clicked;

  virtual void Init(const std::string& title, const std::string& icon);
  virtual void OnClicked();
  virtual void OnSelected();
  virtual void OnDeselected();
  bool selected() const { return selected_; }

 private:
  void Show(bool active);
  bool selected_ = false;
};

// The page of one tab.
class TabPanel : public UIPanel {
 public:
  void OnInit() override {}
  void OnActivate() override {}
  void OnDeactivate() override {}
  virtual void Rebuild() {}
};

// One tab of a tabbed panel: its button and its page.
class UITab {
 public:
  UITab(TabbedUIPanel* owner, TabButton* button, TabPanel* panel)
      : tabbedUIPanel(owner), button_(button), panel_(panel) {}
  virtual ~UITab() = default;
  UITab(const UITab&) = delete;
  UITab& operator=(const UITab&) = delete;

  TabbedUIPanel* tabbedUIPanel;
  TabPanel* Panel() const { return panel_.get(); }
  TabButton* Button() const { return button_.get(); }

  virtual void Init();
  virtual void OnSelected();
  virtual void OnDeselected();
  virtual void OnButtonClicked();

 protected:
  Ref<TabButton> button_;
  Ref<TabPanel> panel_;
  engine::Connection clicked_;
};

// A panel of tabs: a row of tab buttons over the selected tab's page. The generic panel
// makes three tabs titled "New Tab"; the shop's makes one per product category.
class TabbedUIPanel : public UIPanel {
 public:
  static constexpr float kFadeTime = 0.5f;  // seconds of the fade in or out
  static constexpr int kGenericTabs = 3;

  Ref<engine::Button> exitButton;
  Ref<engine::RectTransform> tabButtonContainer, tabPanelContainer;
  Ref<engine::CanvasGroup> canvasGroup;
  Prefab tabButtonPrefab;  // a TabButton on its root
  Prefab tabPanelPrefab;   // a TabPanel on its root
  UITab* selectedTab = nullptr;
  Tween canvasGroupFadeInTween, canvasGroupFadeOutTween;

  const std::vector<std::unique_ptr<UITab>>& Tabs() const { return tabs_; }

  void OnInit() override;
  void OnActivate() override;
  void OnDeactivate() override;
  // Fades out, then hides.
  void Deactivate() override;

  virtual void OnExitButtonClicked();
  virtual void CreateTabs(int count);
  virtual void SetSelectedTab(int index);
  int SelectedIndex() const;

 protected:
  void FadeIn();
  // The button and page of a new tab, made from the templates in their containers.
  std::pair<TabButton*, TabPanel*> MakeTabParts();
  std::vector<std::unique_ptr<UITab>> tabs_;
};

}  // namespace game
