/*
 * Keeps the in-game labels, the map button and the map ping in step with events from the currency
 * manager, the levels and the boat. Awake subscribes to the balances and the boat; OnInit prepares
 * the map and quest panels and subscribes to the level events. OnActivate fades the screen in with
 * the compass and notification hidden, and TutorialPing brings them up later. The build connection
 * and the callback given to AdManager are released by hand in OnDestroy.
 */
#include "game/ui/GameUI.h"

#include "engine/core/Screen.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTweens.h"
#include "game/boat/PlayerShip.h"
#include "game/boosters/TimerUI.h"
#include "game/core/BaseLevel.h"
#include "game/core/MapData.h"
#include "game/drones/Rent.h"
#include "game/flow/LevelManager.h"
#include "game/map/MapManager.h"
#include "game/quests/DailyQuestPanel.h"
#include "game/services/AdManager.h"

namespace game {

void GameUI::Awake() {
  CurrencyManager* cm = CurrencyManager::Instance();
  Listen(cm->BalanceChanged,
         [this](int32_t amount, CurrencyType type) { SetBalanceText(amount, type); });
  // Fills both labels at once, so they need not wait for the first BalanceChanged.
  SetBalanceText(cm->Balance(), CurrencyType::Cash);
  SetBalanceText(cm->BalanceCoin(), CurrencyType::Coin);
  // Only a screen that is up answers the boat (one hidden or on its way out does not).
  Listen(PlayerShip::OnMapSpotReached, [this] {
    if (isActiveAndEnabled() && !gameObject()->IsDestroyPending()) ShowMap(true);
  });
  // No interstitial is offered over the wheel.
  AdManager::wheelPanelActive = [self = Ref<GameUI>(this)] {
    GameUI* ui = self.get();
    return ui && ui->WheelOfFortunePanel && ui->WheelOfFortunePanel->activeInHierarchy();
  };
}

void GameUI::OnDestroy() {
  buildConnection_.Disconnect();
  // The callback belongs to AdManager and not to this object, so it is cleared here rather than
  // left behind with the screen gone.
  AdManager::wheelPanelActive = nullptr;
}

void GameUI::OnInit() {
  if (MapManager* m = mapManager.get()) m->Init();
  if (game::DailyQuestPanel* q = dailyQuestPanel.get()) q->Init();
  // This is height over width: a screen 1080 wide and 1920 high gives about 1.78. The casts keep
  // the division from dropping its fraction.
  widthRatio =
      static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
  canvasGroup->set_alpha(0.0f);
  Listen(LevelManager::Instance()->LevelLoaded, [this](BaseLevel* l) { OnLevelLoaded(l); });
  rent = GetComponentInChildren<Rent>(true);
  if (Rent* r = rent.get(); r && timerUI) r->_droneTimer = timerUI->droneTimer;
  // Dropping the old connection first means a repeated init still leaves one handler on the build
  // event.
  buildConnection_.Disconnect();
  buildConnection_ = BaseLevel::OnBuild.Connect([this](BaseLevel* l) { OnBuild(l); });
}

void GameUI::OnActivate() {
  canvasGroup->set_alpha(0.0f);
  canvasGroupFadeInTween.Kill();
  canvasGroupFadeInTween =
      engine::DOFade(canvasGroup.get(), 1.0f, kFadeInTime).SetEase(Ease::Linear);
  // The canvas scale is read again at each activation; without a parent canvas the last value
  // stays, 1 at the start.
  if (Transform* root = uiParent.get())
    if (auto* canvas = root->gameObject()->GetComponentInParent<engine::Canvas>())
      scaleFactor = canvas->scaleFactor();
  if (GameObject* c = compass.get()) c->SetActive(false);
  if (GameObject* n = mapNotification.get()) n->SetActive(false);
}

void GameUI::OnDeactivate() {
  canvasGroupFadeInTween.Kill();
}

void GameUI::OpenTutorialPanel() {
  if (UIPanel* p = tutorialPanel.get()) p->Activate();
}

void GameUI::CloseTutorialPanel() {
  if (UIPanel* p = tutorialPanel.get()) p->Deactivate();
}

// Shows or hides the compass and the notification together, and starts or stops the notification's
// pulse with them.
void GameUI::TutorialPing(bool isActive) {
  compass->SetActive(isActive);
  GameObject* note = mapNotification.get();
  note->SetActive(isActive);
  Transform* t = note->transform();
  if (!isActive) {
    Tweens::KillTweensOf(t);
    return;
  }
  // A ping asked for twice must not leave two endless pulses on the same transform.
  pingTween_.Kill();
  // OnStart sets the scale to 1 once the delay is over, since a pulse stopped midway leaves the
  // notification enlarged. Yoyo then plays the tween alternately forwards and backwards, 0.5 s
  // each way, until it is killed.
  pingTween_ = DOScale(t, kPingScale, kPingTime)
                   .SetDelay(kPingDelay)
                   .OnStart([t] { t->set_localScale(Vector3::one); })
                   .SetLoops(-1, LoopType::Yoyo);
}

// The angle is negated on its way to the z rotation: 90 turns the needle to -90.
void GameUI::TutorialPingSetPosition(float angle) {
  _minute->set_localRotation(Quaternion::Euler(0.0f, 0.0f, -angle));
}

void GameUI::ShowMap(bool v) {
  // Stops the ping whichever way the map is switched, because the player has now reacted to it.
  TutorialPing(false);
  // The map screen is optional in a scene; without it the button only stops the ping.
  if (MapManager* m = mapManager.get()) m->ShowUI(v);
}

void GameUI::SetBalanceText(int32_t amount, CurrencyType type) {
  if (type == CurrencyType::Cash) {
    if (engine::Text* t = balanceText.get()) t->text = std::to_string(amount);
  } else if (type == CurrencyType::Coin) {
    if (engine::Text* t = coinText.get()) t->text = std::to_string(amount);
  }
}

// Level 4 shows "Level 4" in the title, and 4 and 5 as the current and next level.
void GameUI::OnLevelLoaded(BaseLevel* level) {
  levelText->text = Format("Level {0}", level->LevelId);
  currentLevelText->text = std::to_string(level->LevelId);
  nextLevelText->text = std::to_string(level->LevelId + 1);
}

void GameUI::OnBuild(BaseLevel*) {
  // A mapId of -1 hides the map button; other values, 0 included, show it.
  mapUIButton->SetActive(MapData::mapId != -1);
}

}  // namespace game
