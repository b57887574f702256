#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/BaseUI.h"
#include "game/core/CurrencyManager.h"

namespace engine {
class Camera;
}

namespace game {

class BaseLevel;
class DailyQuestPanel;
class Joystick;
class MapManager;
class SwipeIndicator;
class TapIndicator;
class Rent;
class TimerUI;
class UIMoneySpawner;

// The in-game HUD: the cash and coin counters, the level labels, the map button and
// the new-map compass. Other parts of the game reach their panels through it.
class GameUI : public BaseUI {
 public:
  static constexpr float kFadeInTime = 0.5f;  // seconds of the entering fade
  static constexpr float kPingScale = 1.25f;  // scale of the map notification's pulse
  static constexpr float kPingTime = 0.5f;    // seconds of one pulse
  static constexpr float kPingDelay = 0.32f;  // seconds before the pulse starts

  Ref<engine::Text> balanceText, coinText;
  Ref<engine::Text> levelText, currentLevelText, nextLevelText;
  Ref<engine::Camera> gameCamera;
  Ref<engine::Image> progressBarFillImage;
  Ref<engine::CanvasGroup> canvasGroup;
  Ref<UIPanel> tutorialPanel;          // optional
  Ref<SwipeIndicator> swipeIndicator;  // the first play's steering hint
  Ref<TapIndicator> tapIndicator;
  float scaleFactor = 1.0f;
  Tween canvasGroupFadeInTween;
  Ref<UIMoneySpawner> uIMoneySpawner;
  Ref<Joystick> joystick;
  float widthRatio = 0.0f;
  Ref<game::MapManager> mapManager;
  Ref<GameObject> compass, mapNotification;
  Ref<Transform> _minute;  // the compass needle
  Ref<GameObject> mapUIButton;
  Ref<GameObject> WheelOfFortunePanel;
  Ref<TimerUI> timerUI;                        // the timers strip; the booster manager holds it too
  Ref<game::DailyQuestPanel> dailyQuestPanel;  // initialised with the HUD
  Ref<Rent> rent;  // the drone rental, found among the screen's widgets at init

  float ScaleFactor() const { return scaleFactor; }

  void Awake() override;
  void OnDestroy() override;
  void SetUIState() override { instanceState = GameState::PLAY; }
  void OnInit() override;
  void OnActivate() override;
  void OnDeactivate() override;

  void OpenTutorialPanel();
  void CloseTutorialPanel();
  void TutorialPing(bool isActive);
  void TutorialPingSetPosition(float angle);
  void ShowMap(bool v);

  void SetBalanceText(int32_t amount, CurrencyType type);
  void OnLevelLoaded(BaseLevel* level);
  void OnBuild(BaseLevel* level);

 private:
  Tween pingTween_;
  engine::Connection buildConnection_;
};

}  // namespace game
