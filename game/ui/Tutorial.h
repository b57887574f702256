#pragma once

#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"
#include "game/core/BaseUI.h"
#include "game/core/GameState.h"
#include "game/core/Singleton.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace game {

class SpawnManager;
class TrashController;

// The tutorial map's two arrows: to the bin once the hold carries kBinArrowLoad pieces
// (until the area is clean), then to the second area until it opens.
class Tutorial : public Behaviour {
 public:
  static constexpr int kBinArrowLoad = 10;  // pieces in the hold that show the bin arrow

  Ref<TrashController> trashController;  // found when the component starts
  Ref<SpawnManager> spawnManager;        // the tutorial area
  Ref<GameObject> area02;                // the second area: active once it opens
  Ref<GameObject> trashCanArrow, areaArrow;
  Ref<GameObject> mapArrowUI;

  void Start() override;
  void Update() override;
};

// The HUD's instruction overlay; fades in and out.
class TutorialPanel : public UIPanel {
 public:
  static constexpr float kFadeTime = 0.25f;  // seconds
  Ref<engine::Text> instructionsText;
  Ref<engine::CanvasGroup> canvasGroup;
  Tween canvasGroupFadeInTween, canvasGroupFadeOutTween;

  void SetInstructionText(const std::string& instruction);
  void OnInit() override {}
  void OnActivate() override;
  void OnDeactivate() override;
  void Deactivate() override;
};

// A hand that shows how to steer: it swipes left and right across the lower screen.
class SwipeIndicator : public Behaviour {
 public:
  static constexpr float kHeight = 200.0f;   // reference pixels above the bottom
  static constexpr float kSwing = 200.0f;    // screen pixels either side of the centre
  static constexpr float kFirstMove = 0.5f;  // seconds to the right end
  static constexpr float kSwingTime = 1.0f;  // seconds of one swing
  Ref<engine::Image> indicatorImage;
  Tween swipeTween;
  Ref<BaseUI> gameUI;  // the HUD: its canvas scale turns screen pixels into canvas units

  void SetActive(bool status);
  void PlaySwipeAnimation();
  void DisplayByScreenPosition(Vector2 from, Vector2 to, float duration, LoopType loopType,
                               Ease ease);
  void DisplayByWorldPosition(Vector3 from, Vector3 to, float duration, LoopType loopType,
                              Ease ease);
  void OnDestroy() override;

 private:
  float Scale() const;
};

// Rings that pulse out from a point with a tapping finger, to ask for a tap.
class TapIndicator : public Behaviour {
 public:
  static constexpr float kRingStart = 80.0f, kRingEnd = 144.0f;  // reference pixels
  static constexpr float kRingStep = 0.2f;                       // seconds more per ring
  static constexpr float kSpriteTime = 0.1f;                     // seconds per sprite of the finger
  std::vector<Ref<engine::Image>> tapIndicatorCircles;
  Ref<engine::Image> tapIndicatorImage;
  std::vector<engine::SpritePtr> indicatorSprites;
  int indicatorSpriteIndex = 0;

  void Activate();
  void Deactivate();

 private:
  Routine CycleSprites();
};

// Shows the swipe hint once, on the first play of a new player: 0.5 s after the game
// enters PLAY while the player's TutorialMode is 1; the first tap anywhere closes it
// and sets TutorialMode to 0 (saved with the next save).
class TutorialManager : public Singleton<TutorialManager>, public IManager {
 public:
  static constexpr const char* kTypeName = "TutorialManager";
  static constexpr float kStartDelay = 0.5f;  // seconds after entering PLAY

  bool isEnabled = true;
  bool isTutorialActive = false;
  Ref<SwipeIndicator> swipeIndicator;
  Ref<BaseUI> gameUI;  // the HUD; its tutorial panel is opened and closed

  void Awake() override;
  // Started with the other managers: GameManager initialises first (it starts first).
  void Start() override { Init(); }
  void Init() override;
  void EndInit() override {}
  void Update() override;
  void StartTutorial();
  void FinishTutorial();

 private:
  void OnGameStateChanged(GameState state);
  bool initialised_ = false;
};

}  // namespace game
