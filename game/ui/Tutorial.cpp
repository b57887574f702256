/*
 * Runs the first-play steering hint and the tutorial map's guide arrows. TutorialManager listens
 * for state changes, opens the swipe hand and the HUD panel after a delay, then polls input each
 * frame until a press or a steering tilt ends the hint and clears the stored TutorialMode.
 * SwipeIndicator keeps its motion in one tween handle, killed before a new motion starts, while
 * TapIndicator finds its ring tweens again by their rects. Tutorial stands apart from this flow
 * and works out both arrows each frame from the hold's load and the area's state.
 */
#include "game/ui/Tutorial.h"

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/boat/Joystick.h"
#include "game/boat/TrashController.h"
#include "game/flow/GameManager.h"
#include "game/map/SpawnManager.h"
#include "game/ui/GameUI.h"

namespace game {

namespace {

// Blank input returns early, because substr would throw if given npos as its start. For "  Tap "
// the bounds are 2 and 4, so three characters are kept.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

Tween DOAnchorPos3D(engine::RectTransform* rt, const Vector3& end, float duration) {
  return Tweens::To(
      rt, [rt] { return rt->anchoredPosition3D(); },
      [rt](Vector3 p) { rt->set_anchoredPosition3D(p); }, end, duration);
}

// The rect is also the tween's target, which is how TapIndicator::Deactivate stops these tweens
// without keeping handles.
Tween DOSizeDelta(engine::RectTransform* rt, const Vector2& end, float duration) {
  return Tweens::To(
      rt, [rt] { return rt->sizeDelta(); }, [rt](Vector2 s) { rt->set_sizeDelta(s); }, end,
      duration);
}

}  // namespace

void Tutorial::Start() {
  if (!trashController) trashController = FindObjectOfType<TrashController>();
}

void Tutorial::Update() {
  const TrashController* hold = trashController.get();
  const SpawnManager* area = spawnManager.get();
  // Without a spawner the area counts as not clear, so the bin arrow can still show but the area
  // arrow cannot.
  const bool clear = area && area->isClear;
  // A load of 9 keeps the arrow off and 10 turns it on. The two arrows exclude each other, since
  // one needs the area clear and the other needs it not clear.
  if (GameObject* a = trashCanArrow.get())
    a->SetActive(hold && hold->trashCounter >= kBinArrowLoad && !clear);
  const GameObject* second = area02.get();
  if (GameObject* a = areaArrow.get()) a->SetActive(clear && second && !second->activeSelf());
}

void TutorialPanel::SetInstructionText(const std::string& instruction) {
  if (engine::Text* t = instructionsText.get()) t->text = Trim(instruction);
}

// Reopening during a fade-out has to stop that fade, or it would pull the alpha down again and
// then deactivate the panel just opened.
void TutorialPanel::OnActivate() {
  engine::CanvasGroup* g = canvasGroup.get();
  if (!g) return;
  g->set_alpha(0.0f);
  canvasGroupFadeInTween.Kill();
  canvasGroupFadeOutTween.Kill();
  canvasGroupFadeInTween = engine::DOFade(g, 1.0f, kFadeTime);
}

void TutorialPanel::OnDeactivate() {
  canvasGroupFadeInTween.Kill();
  canvasGroupFadeOutTween.Kill();
}

// The base class deactivates the panel only when the fade completes, so the panel stays active for
// kFadeTime after this call. With no canvas group there is nothing to fade and it closes at once.
void TutorialPanel::Deactivate() {
  engine::CanvasGroup* g = canvasGroup.get();
  if (!g) return UIPanel::Deactivate();
  canvasGroupFadeOutTween.Kill();
  canvasGroupFadeOutTween =
      engine::DOFade(g, 0.0f, kFadeTime).OnComplete([this] { UIPanel::Deactivate(); });
}

// Callers divide by the result, so a HUD of another type or a factor of zero or less gives 1.
float SwipeIndicator::Scale() const {
  const auto* hud = dynamic_cast<const GameUI*>(gameUI.get());
  const float s = hud ? hud->ScaleFactor() : 1.0f;
  return s > 0.0f ? s : 1.0f;
}

// Kills the swipe when switching on as well as off, so an animation must be started after this
// call, as StartTutorial does.
void SwipeIndicator::SetActive(bool status) {
  gameObject()->SetActive(status);
  swipeTween.Kill();
}

void SwipeIndicator::PlaySwipeAnimation() {
  engine::Image* img = indicatorImage.get();
  auto* rt = img ? engine::RectTransform::Of(img) : nullptr;
  if (!rt) return;
  // At a screen width of 1080 and a scale of 2, h is 540: the hand starts at x 270, goes right to
  // 370 and then swings between 370 and 170. kHeight is already in canvas units and is not
  // divided.
  const float s = Scale();
  const int h = engine::Screen::width() / 2;
  swipeTween.Kill();
  rt->set_anchoredPosition3D(Vector3(static_cast<float>(h) / s, kHeight, 0.0f));
  swipeTween =
      DOAnchorPos3D(rt, Vector3((static_cast<float>(h) + kSwing) / s, kHeight, 0.0f), kFirstMove)
          .SetEase(Ease::InOutSine)
          .OnComplete([this, rt, h, s] {
            // The endless swing starts from the right end, where the first move stopped. Storing
            // it in swipeTween lets a later Kill reach it.
            swipeTween =
                DOAnchorPos3D(rt, Vector3((static_cast<float>(h) - kSwing) / s, kHeight, 0.0f),
                              kSwingTime)
                    .SetEase(Ease::InOutSine)
                    .SetLoops(-1, LoopType::Yoyo);
          });
}

// Both points are in screen pixels. The motion loops until the next animation, SetActive or
// OnDestroy kills it.
void SwipeIndicator::DisplayByScreenPosition(Vector2 from, Vector2 to, float duration,
                                             LoopType loopType, Ease ease) {
  engine::Image* img = indicatorImage.get();
  auto* rt = img ? engine::RectTransform::Of(img) : nullptr;
  if (!rt) return;
  const float s = Scale();
  swipeTween.Kill();
  rt->set_anchoredPosition3D(Vector3(from.x / s, from.y / s, 0.0f));
  swipeTween = DOAnchorPos3D(rt, Vector3(to.x / s, to.y / s, 0.0f), duration)
                   .SetEase(ease)
                   .SetLoops(-1, loopType);
}

void SwipeIndicator::DisplayByWorldPosition(Vector3 from, Vector3 to, float duration,
                                            LoopType loopType, Ease ease) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) cam = FindObjectOfType<engine::Camera>();
  if (!cam) return;
  // The points are projected once, so the swipe does not follow a camera that moves afterwards.
  const Vector3 a = cam->WorldToScreenPoint(from), b = cam->WorldToScreenPoint(to);
  DisplayByScreenPosition({a.x, a.y}, {b.x, b.y}, duration, loopType, ease);
}

// The looping tween holds a raw pointer to the rect and must not outlive this component.
void SwipeIndicator::OnDestroy() {
  swipeTween.Kill();
}

void TapIndicator::Activate() {
  gameObject()->SetActive(true);
  for (std::size_t i = 0; i < tapIndicatorCircles.size(); ++i) {
    engine::Image* ring = tapIndicatorCircles[i].get();
    auto* rt = ring ? engine::RectTransform::Of(ring) : nullptr;
    if (!rt) continue;
    // The tween is given no start value, so a ring stopped halfway by Deactivate has to be set
    // back to its starting size here.
    rt->set_sizeDelta({kRingStart, kRingStart});
    // The duration grows with the index: ring 2 takes 0.4 s and ring 3 takes 0.6 s, so the rings
    // pulse at different rates.
    DOSizeDelta(rt, {kRingEnd, kRingEnd}, kRingStep * static_cast<float>(i))
        .SetLoops(-1, LoopType::Restart);
  }
  if (!indicatorSprites.empty()) StartCoroutine(CycleSprites());
}

// Both the sprite routine and the ring tweens repeat without end, so they are stopped here before
// the object is switched off.
void TapIndicator::Deactivate() {
  StopAllCoroutines();
  for (auto& ring : tapIndicatorCircles)
    if (engine::Image* r = ring.get()) Tweens::KillTweensOf(engine::RectTransform::Of(r));
  gameObject()->SetActive(false);
}

Routine TapIndicator::CycleSprites() {
  while (!indicatorSprites.empty()) {
    const std::size_t n = indicatorSprites.size();
    // Brings any index into 0 to n - 1, negative ones included: with four sprites, -1 becomes 3.
    // The size is read again on each pass in case the list has changed.
    indicatorSpriteIndex =
        ((indicatorSpriteIndex % static_cast<int>(n)) + static_cast<int>(n)) % static_cast<int>(n);
    if (engine::Image* img = tapIndicatorImage.get())
      img->sprite = indicatorSprites[static_cast<std::size_t>(indicatorSpriteIndex)];
    indicatorSpriteIndex = (indicatorSpriteIndex + 1) % static_cast<int>(n);
    co_await WaitSeconds{kSpriteTime};
  }
}

void TutorialManager::Awake() {
  Singleton<TutorialManager>::Awake();
  // The name must match the string OnGameStateChanged passes to Invoke.
  RegisterInvokable("StartTutorial", [this] { StartTutorial(); });
}

void TutorialManager::Init() {
  // Start calls this too, and a second pass would connect the listener twice.
  if (initialised_) return;
  initialised_ = true;
  isTutorialActive = false;
  Listen(GameManager::Instance()->OnStateChanged, [this](GameState s) { OnGameStateChanged(s); });
}

void TutorialManager::OnGameStateChanged(GameState state) {
  if (isEnabled && state == GameState::PLAY && GameManager::Instance()->Stats.TutorialMode == 1)
    Invoke("StartTutorial", kStartDelay);
}

void TutorialManager::StartTutorial() {
  // A repeated call while the hint is up must not restart the hand or reopen the panel.
  if (isTutorialActive) return;
  if (SwipeIndicator* s = swipeIndicator.get()) {
    s->SetActive(true);
    s->PlaySwipeAnimation();
  }
  if (auto* hud = dynamic_cast<GameUI*>(gameUI.get())) hud->OpenTutorialPanel();
  isTutorialActive = true;
}

void TutorialManager::Update() {
  if (!isTutorialActive) return;
  GameManager* gm = GameManager::Registered();
  if (!gm || gm->CurrentGameState() != GameState::PLAY || gm->Stats.TutorialMode == 0) return;
  bool down = engine::Input::GetMouseButtonDown(0);
  // The touches are scanned only when no mouse press was found, and the scan ends at the first
  // touch that began this frame.
  for (int i = 0; !down && i < engine::Input::touchCount(); ++i)
    down = engine::Input::touches()[static_cast<std::size_t>(i)].phase == engine::TouchPhase::Began;
  // Steering by keys or a controller shows the hint was taken as well as a first tap.
  if (down || Joystick::DeviceTilt() != Vector2::zero) FinishTutorial();
}

void TutorialManager::FinishTutorial() {
  if (SwipeIndicator* s = swipeIndicator.get()) s->SetActive(false);
  if (auto* hud = dynamic_cast<GameUI*>(gameUI.get())) hud->CloseTutorialPanel();
  // Clearing the mode keeps the next entry into PLAY from scheduling the hint again.
  if (GameManager* gm = GameManager::Registered()) gm->Stats.TutorialMode = 0;
  isTutorialActive = false;
}

}  // namespace game
