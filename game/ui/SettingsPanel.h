#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/BaseUI.h"
#include "game/core/GameConfig.h"

namespace game {

// The sound, vibration and effects toggles of the main menu.
class SettingsPanel : public UIPanel {
 public:
  static constexpr float kFadeTime = 0.5f;  // seconds of the fade in and out
  // The player pref holding the effects switch: 1 on (= default), 0 off.
  static constexpr const char* kEffectsKey = "Effects";

  Ref<engine::CanvasGroup> canvasGroup;
  Ref<engine::Button> audioButton, vibrationButton, effectsButton, exitButton;
  Ref<engine::Image> audioButtonImage, vibrationButtonImage, effectsButtonImage;
  engine::SpritePtr audioOnSprite, audioOffSprite, vibrationOnSprite, vibrationOffSprite;
  engine::SpritePtr effectsOnSprite, effectsOffSprite;
  Tween canvasGroupFadeInTween, canvasGroupFadeOutTween;

  void OnInit() override;
  void OnActivate() override;
  void OnDeactivate() override;
  // Fades out, then hides.
  void Deactivate() override;

  void OnStatsLoaded(const PlayerStats& stats);
  void SetAudioButton(bool on);
  void SetVibrationButton(bool on);
  void SetEffectsButton(bool on);
  void OnAudioButton();
  void OnVibrationButton();
  // Scenery, shore foam and sheen on or off (the renderer's effects switch), kept in
  // the player prefs.
  void OnEffectsButton();
  // The switch as the prefs hold it, applied to the renderer.
  static bool LoadEffects();
  void OnExitButton();

 private:
  void KillTweens();
};

}  // namespace game
