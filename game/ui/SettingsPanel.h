#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/BaseUI.h"
#include "game/core/GameConfig.h"

namespace game {

// The sound and vibration toggles of the main menu.
class SettingsPanel : public UIPanel {
 public:
  static constexpr float kFadeTime = 0.5f;  // seconds of the fade in and out

  Ref<engine::CanvasGroup> canvasGroup;
  Ref<engine::Button> audioButton, vibrationButton, exitButton;
  Ref<engine::Image> audioButtonImage, vibrationButtonImage;
  engine::SpritePtr audioOnSprite, audioOffSprite, vibrationOnSprite, vibrationOffSprite;
  Tween canvasGroupFadeInTween, canvasGroupFadeOutTween;

  void OnInit() override;
  void OnActivate() override;
  void OnDeactivate() override;
  // Fades out, then hides.
  void Deactivate() override;

  void OnStatsLoaded(const PlayerStats& stats);
  void SetAudioButton(bool on);
  void SetVibrationButton(bool on);
  void OnAudioButton();
  void OnVibrationButton();
  void OnExitButton();

 private:
  void KillTweens();
};

}  // namespace game
