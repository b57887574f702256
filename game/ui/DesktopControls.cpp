/*
 * Polls the keyboard and pad in Update and turns an input into a press on a button found in the
 * scene at that moment, so screens need not register anything here. No state is kept between
 * calls. The searches look at popups first, then at other panels, and skip buttons that are
 * inactive or not interactable. The path a helper returns is more than a log text: Update reads it
 * to decide what Escape does next.
 */
#include "game/ui/DesktopControls.h"

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetPath.h"
#include "game/flow/UIManager.h"
#include "game/minigames/MiniGame.h"
#include "game/ui/MainMenuUI.h"
#include "game/ui/SettingsPanel.h"
#include "game/util/Popup.h"

namespace game {

namespace {
using engine::Button;
using engine::Input;
using engine::KeyCode;
using engine::PadButton;

constexpr std::array<std::string_view, 2> kCloseNames = {"CloseButton", "ExitButton"};
constexpr std::string_view kNoThanks = "NoThanksButton";

// Accepts null, so callers can hand over an unset reference directly.
bool Pressable(const Button* b) {
  return b && b->isActiveAndEnabled() && b->IsInteractable();
}

bool NamedOneOf(const Button* b, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (b->gameObject()->name() == n) return true;
  return false;
}

// The pressable buttons under `root` in hierarchy order.
std::vector<Button*> ButtonsUnder(const GameObject* root) {
  std::vector<Button*> out;
  for (Button* b : root->GetComponentsInChildren<Button>())
    if (Pressable(b)) out.push_back(b);
  return out;
}

// The open popup drawn last (the one on top), or null.
Popup* TopPopup() {
  std::vector<Popup*> open = engine::FindObjectsOfType<Popup>();
  return open.empty() ? nullptr : open.back();
}

// Null when there is no UIManager, its menu slot is empty or the slot holds another type of view.
MainMenuUI* Menu() {
  UIManager* ui = UIManager::Instance();
  return ui ? dynamic_cast<MainMenuUI*>(ui->MainMenuUI.get()) : nullptr;
}

// The path is read before Press, because the click handlers may move or destroy the button. A
// press that is refused gives "".
std::string Pressed(Button* b) {
  const std::string path = engine::PathOf(b->transform());
  return b->Press() ? path : "";
}
}  // namespace

Button* DesktopControls::DefaultButton() {
  if (Popup* popup = TopPopup()) {
    std::vector<Button*> buttons = ButtonsUnder(popup->gameObject());
    return buttons.empty() ? nullptr : buttons.front();
  }
  for (MiniGameEnd* end : engine::FindObjectsOfType<MiniGameEnd>()) {
    std::vector<Button*> buttons = ButtonsUnder(end->gameObject());
    // A claim button wins wherever it stands in the panel; otherwise the first pressable button is
    // taken. An end panel without pressable buttons is passed over for the next one.
    for (Button* b : buttons)
      if (NamedOneOf(b, {"ClaimButton"})) return b;
    if (!buttons.empty()) return buttons.front();
  }
  if (MainMenuUI* menu = Menu(); menu && menu->IsActive() && !menu->clickedStartButton) {
    // With the settings open there is no default, so Enter cannot start the game behind them.
    if (game::SettingsPanel* settings = menu->SettingsPanel.get(); settings && settings->IsActive())
      return nullptr;
    if (Pressable(menu->PlayButton.get())) return menu->PlayButton.get();
  }
  return nullptr;
}

std::string DesktopControls::PressDefault() {
  Button* b = DefaultButton();
  return b ? Pressed(b) : "";
}

std::string DesktopControls::CloseOpen() {
  if (Popup* popup = TopPopup()) {
    for (Button* b : ButtonsUnder(popup->gameObject()))
      if (NamedOneOf(b, {kCloseNames[0], kCloseNames[1], kNoThanks})) return Pressed(b);
    // Reached when the popup has no pressable close button: it is disabled directly, so a popup
    // without one can still be dismissed.
    const std::string path = engine::PathOf(popup->transform());
    popup->Disable();
    return path;
  }
  // The loop runs on after a match, so the last matching button found wins, just as TopPopup takes
  // the last popup.
  Button* close = nullptr;
  for (Button* b : engine::FindObjectsOfType<Button>())
    if (Pressable(b) && NamedOneOf(b, {kCloseNames[0], kCloseNames[1]})) close = b;
  if (close) return Pressed(close);
  for (MiniGameEnd* end : engine::FindObjectsOfType<MiniGameEnd>())
    for (Button* b : ButtonsUnder(end->gameObject()))
      if (NamedOneOf(b, {kNoThanks})) return Pressed(b);
  return "";
}

std::string DesktopControls::OpenSettings() {
  MainMenuUI* menu = Menu();
  if (!menu || !menu->IsActive() || menu->clickedStartButton) return "";
  game::SettingsPanel* settings = menu->SettingsPanel.get();
  if (!settings || settings->IsActive()) return "";
  menu->OpenSettingsMenu();
  return engine::PathOf(settings->transform());
}

void DesktopControls::Update() {
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space) ||
      Input::GetPadButtonDown(PadButton::South))
    PressDefault();
  if (Input::GetPadButtonDown(PadButton::East)) CloseOpen();
  // The order matters: CloseOpen runs first, and its empty result is what lets the same key press
  // open the settings. If a panel was closed, Escape stops there.
  if (Input::GetKeyDown(KeyCode::Escape) && CloseOpen().empty()) OpenSettings();
  if (Input::GetPadButtonDown(PadButton::Start)) OpenSettings();
}

}  // namespace game
