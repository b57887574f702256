/*
 * Shows the audio, vibration and effects switches and passes presses on to where each setting
 * lives. Audio and vibration belong to GameManager, while the effects switch is kept in the player
 * prefs and applied to the renderer. Icons are set from the stats at init and on each StatsLoaded,
 * and again after a press. Closing goes through a fade, with the base class deactivated when it
 * completes.
 */
#include "game/ui/SettingsPanel.h"

#include "engine/render/RenderSettings.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/ui/MainMenuUI.h"

namespace game {

void SettingsPanel::OnInit() {
  GameManager* gm = GameManager::Instance();
  Listen(gm->StatsLoaded, [this](const PlayerStats& s) { OnStatsLoaded(s); });
  audioButton->onClick.AddListener([this] { OnAudioButton(); });
  vibrationButton->onClick.AddListener([this] { OnVibrationButton(); });
  // The effects button is optional, unlike the other three, which must be set.
  if (effectsButton) effectsButton->onClick.AddListener([this] { OnEffectsButton(); });
  exitButton->onClick.AddListener([this] { OnExitButton(); });
  // The panel initialises after the record was announced at start-up.
  OnStatsLoaded(gm->Stats);
}

void SettingsPanel::OnActivate() {
  // Effects the frame budget turned down show as off; a press turns them back on.
  SetEffectsButton(engine::RenderSettings::effectsShown());
  canvasGroup->set_alpha(0.0f);
  // Stops a closing fade as well, whose completion would otherwise hide the panel that was just
  // opened.
  KillTweens();
  canvasGroupFadeInTween = engine::DOFade(canvasGroup.get(), 1.0f, kFadeTime);
}

void SettingsPanel::Deactivate() {
  canvasGroupFadeOutTween.Kill();
  // The base Deactivate waits for the fade to end, so the panel stays visible while it fades.
  canvasGroupFadeOutTween = engine::DOFade(canvasGroup.get(), 0.0f, kFadeTime).OnComplete([this] {
    UIPanel::Deactivate();
  });
}

void SettingsPanel::OnDeactivate() {
  KillTweens();
}

void SettingsPanel::KillTweens() {
  canvasGroupFadeInTween.Kill();
  canvasGroupFadeOutTween.Kill();
}

void SettingsPanel::OnStatsLoaded(const PlayerStats& stats) {
  // A mode of 1 means on; other values show as off.
  SetAudioButton(stats.AudioMode == 1);
  SetVibrationButton(stats.VibrationMode == 1);
  SetEffectsButton(LoadEffects());
}

// Reads and applies in one step, so a call also changes the renderer. A missing entry counts as 1,
// and any value other than 0 is on.
bool SettingsPanel::LoadEffects() {
  const bool on = engine::Prefs().GetInt(kEffectsKey, 1) != 0;
  engine::RenderSettings::set_effects(on);
  return on;
}

void SettingsPanel::SetEffectsButton(bool on) {
  if (effectsButtonImage) effectsButtonImage->sprite = on ? effectsOnSprite : effectsOffSprite;
}

void SettingsPanel::OnEffectsButton() {
  // Flips what is shown, not what is stored. If the prefs hold 1 but the renderer has turned the
  // effects down, the press gives on, stores 1 again and restores them.
  const bool on = !engine::RenderSettings::effectsShown();
  engine::Prefs().SetInt(kEffectsKey, on ? 1 : 0);
  engine::RenderSettings::set_effects(on);
  SetEffectsButton(on);
}

void SettingsPanel::SetAudioButton(bool on) {
  audioButtonImage->sprite = on ? audioOnSprite : audioOffSprite;
}

void SettingsPanel::SetVibrationButton(bool on) {
  vibrationButtonImage->sprite = on ? vibrationOnSprite : vibrationOffSprite;
}

void SettingsPanel::OnAudioButton() {
  GameManager* gm = GameManager::Instance();
  gm->ChangeAudioMode();
  // The icon follows the mode read back after the change, so it shows what GameManager settled on.
  SetAudioButton(gm->AudioMode == 1);
}

void SettingsPanel::OnVibrationButton() {
  GameManager* gm = GameManager::Instance();
  gm->ChangeVibrationMode();
  SetVibrationButton(gm->VibrationMode == 1);
}

void SettingsPanel::OnExitButton() {
  // Closes through the menu, which calls this panel's Deactivate and so plays the fade. Without a
  // main menu in the slot the press does nothing.
  if (auto* menu = dynamic_cast<MainMenuUI*>(UIManager::Instance()->MainMenuUI.get()))
    menu->CloseSettingsMenu();
}

}  // namespace game
