/*
 * Runs a panel of tabs in which one page at a time is selected. A press goes from TabButton
 * through its Clicked event to UITab, which asks TabbedUIPanel to select the tab; the panel then
 * deselects the old tab and selects the new one, switching page and button look together. The
 * panel owns the tabs, while selectedTab only points into that list. Opening and closing fade the
 * canvas group, and the panel hides only when the fade-out has ended.
 */
#include "game/shop/TabbedUIPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace game {

namespace {
// For "  Sail " b is 2 and e is 5, so 4 characters are kept. A blank string returns early because
// npos is no valid start for substr.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}
}  // namespace

void TabButton::Init(const std::string& title, const std::string& icon) {
  if (engine::Text* t = titleText.get()) t->text = Trim(title);
  if (engine::Image* img = iconImage.get()) {
    if (icon.empty()) {
      // Without an icon the whole image object is hidden, so no blank image is drawn.
      img->gameObject()->SetActive(false);
    } else {
      auto s = std::make_shared<engine::Sprite>();
      s->name = icon;
      img->sprite = s;
    }
  }
  Show(false);
  if (engine::Button* b = button.get()) b->onClick.AddListener([this] { OnClicked(); });
}

// Lights the button before telling listeners. SetSelectedTab then deselects the old tab before
// selecting the new one, so pressing the selected tab again still leaves it lit.
void TabButton::OnClicked() {
  OnSelected();
  Clicked.Invoke();
}

void TabButton::OnSelected() {
  Show(true);
}

void TabButton::OnDeselected() {
  Show(false);
}

void TabButton::Show(bool active) {
  selected_ = active;
  if (engine::Image* bg = backgroundImage.get()) {
    bg->sprite = active ? activeSprite : inactiveSprite;
    bg->color = active ? activeColor : inactiveColor;
  }
}

// Either part may be null when its template was missing; the tab then works with what it has.
void UITab::Init() {
  if (TabButton* b = button_.get()) {
    b->Init("New Tab", "");
    clicked_ = b->Clicked.Connect([this] { OnButtonClicked(); });
  }
  if (TabPanel* p = panel_.get()) p->Init();
}

void UITab::OnSelected() {
  if (TabPanel* p = panel_.get()) p->Activate();
  if (TabButton* b = button_.get()) b->OnSelected();
}

void UITab::OnDeselected() {
  if (TabPanel* p = panel_.get()) p->Deactivate();
  if (TabButton* b = button_.get()) b->OnDeselected();
}

void UITab::OnButtonClicked() {
  TabButton* b = button_.get();
  // The button's place among its siblings serves as the tab index, so the container's children
  // must stand in the order of tabs_, with nothing else before them.
  if (b && tabbedUIPanel) tabbedUIPanel->SetSelectedTab(b->transform()->GetSiblingIndex());
}

void TabbedUIPanel::OnInit() {
  CreateTabs(kGenericTabs);
  SetSelectedTab(0);
  if (engine::Button* b = exitButton.get())
    b->onClick.AddListener([this] { OnExitButtonClicked(); });
}

// Stopping the fade-out matters when the panel is reopened while closing: its completion would
// otherwise hide the panel again.
void TabbedUIPanel::FadeIn() {
  if (engine::CanvasGroup* g = canvasGroup.get()) {
    g->set_alpha(0.0f);
    canvasGroupFadeInTween.Kill();
    canvasGroupFadeOutTween.Kill();
    canvasGroupFadeInTween = engine::DOFade(g, 1.0f, kFadeTime);
  }
}

void TabbedUIPanel::OnActivate() {
  FadeIn();
  SetSelectedTab(0);
}

void TabbedUIPanel::OnDeactivate() {
  canvasGroupFadeInTween.Kill();
  canvasGroupFadeOutTween.Kill();
}

void TabbedUIPanel::Deactivate() {
  engine::CanvasGroup* g = canvasGroup.get();
  if (!g) {
    UIPanel::Deactivate();
    return;
  }
  canvasGroupFadeInTween.Kill();
  canvasGroupFadeOutTween.Kill();
  // The completion names UIPanel::Deactivate explicitly; a plain Deactivate() would come back to
  // this override and start another fade instead of hiding the panel.
  canvasGroupFadeOutTween =
      engine::DOFade(g, 0.0f, kFadeTime).OnComplete([this] { UIPanel::Deactivate(); });
}

void TabbedUIPanel::OnExitButtonClicked() {
  Deactivate();
}

// A missing template, or one without the needed component on its root, gives null for that part.
std::pair<TabButton*, TabPanel*> TabbedUIPanel::MakeTabParts() {
  TabButton* button = nullptr;
  TabPanel* panel = nullptr;
  if (tabButtonPrefab)
    if (GameObject* go = Instantiate(tabButtonPrefab, tabButtonContainer.get()))
      button = go->GetComponent<TabButton>();
  if (tabPanelPrefab)
    if (GameObject* go = Instantiate(tabPanelPrefab, tabPanelContainer.get()))
      panel = go->GetComponent<TabPanel>();
  return {button, panel};
}

void TabbedUIPanel::CreateTabs(int count) {
  tabs_.clear();
  // Cleared along with the tabs, or SetSelectedTab would call OnDeselected on a destroyed one.
  selectedTab = nullptr;
  for (int i = 0; i < count; ++i) {
    auto [button, panel] = MakeTabParts();
    auto tab = std::make_unique<UITab>(this, button, panel);
    tab->Init();
    tabs_.push_back(std::move(tab));
  }
}

// A bad index is logged and leaves the current selection as it is.
void TabbedUIPanel::SetSelectedTab(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= tabs_.size()) {
    Debug::LogError(Format("TabbedUIPanel: there is no tab {0} of {1}", index, tabs_.size()));
    return;
  }
  if (selectedTab) selectedTab->OnDeselected();
  selectedTab = tabs_[static_cast<std::size_t>(index)].get();
  selectedTab->OnSelected();
}

int TabbedUIPanel::SelectedIndex() const {
  for (std::size_t i = 0; i < tabs_.size(); ++i)
    if (tabs_[i].get() == selectedTab) return static_cast<int>(i);
  // No tab matches while nothing is selected.
  return -1;
}

}  // namespace game
