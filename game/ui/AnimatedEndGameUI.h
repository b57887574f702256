#pragma once

#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/EndGameUI.h"

namespace game {

// The slide-in variants of the end screens: banners come in from the sides and the
// buttons rise from below, in place of the punch and the gift.
struct EndSlides {
  static constexpr float kFadeTime = 1.0f;   // seconds of the fade-in, Linear
  static constexpr float kSlideTime = 0.4f;  // seconds of each slide
  static constexpr float kRewardTextX = 80;  // rest x of the reward text

  Ref<engine::Text> LevelText;
  Ref<engine::RectTransform> levelBanner, resultBanner, rewardBanner, rewardText, buttonContainer;
  std::vector<Tween> tweens;

  void Kill();
  // Places the pieces off their rest positions and starts their slides; `buttonDelay`
  // is when the buttons rise (0.6 s on the fail screen, 1.2 s on the complete screen).
  void Play(engine::CanvasGroup* group, float buttonDelay);
  static std::string LevelLabel(int levelIndex);  // "LEVEL 3"
};

class AnimatedEndGameFailUI : public EndGameFailUI {
 public:
  EndSlides slides;
  void OnActivate() override;
  void OnDeactivate() override;
};

class AnimatedEndGameCompleteUI : public EndGameCompleteUI {
 public:
  EndSlides slides;
  void OnActivate() override;
  void OnDeactivate() override;
};

}  // namespace game
