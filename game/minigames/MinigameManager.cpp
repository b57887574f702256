#include "game/minigames/MinigameManager.h"

#include <stdexcept>

#include "game/boat/TrashController.h"
#include "game/boosters/BoosterManager.h"
#include "game/core/BaseLevel.h"
#include "game/core/CurrencyManager.h"
#include "game/core/TuningKeys.h"
#include "game/economy/Cash.h"
#include "game/economy/Coin.h"
#include "game/minigames/MiniGames.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"

namespace game {

void MinigameManager::Awake() {
  Singleton<MinigameManager>::Awake();
  if (Registered() != this) return;
  RegisterInvokable("CloseNotEnoughMoneyUI", [this] { CloseNotEnoughMoneyUI(); });
}

void MinigameManager::Start() {
  if (Registered() != this) return;
  _main = SceneManager::GetActiveScene();
  Listen(BaseLevel::OnBuild, [this](BaseLevel* level) { ApplyRemoteSwitch(level); });
  AdManager::miniGameRunning = [] {
    MinigameManager* m = Registered();
    return m && m->inMiniGame;
  };
}

void MinigameManager::OnDestroy() {
  if (Registered() != this) return;
  AdManager::miniGameRunning = nullptr;
}

void MinigameManager::Init() {
  throw std::logic_error("MinigameManager::Init is not part of the start-up sequence");
}

void MinigameManager::EndInit() {
  throw std::logic_error("MinigameManager::EndInit is not part of the start-up sequence");
}

bool MinigameManager::SaleUnderWay() {
  for (const TrashController* hold : FindObjectsOfType<TrashController>())
    if (hold->_inEmptyTrash || hold->pendingRewards() > 0) return true;
  for (const Cash* c : FindObjectsOfType<Cash>())
    if (!c->collected) return true;
  for (const Coin* c : FindObjectsOfType<Coin>())
    if (!c->collected) return true;
  return false;
}

void MinigameManager::MiniGameScene(int index, int cost, bool free) {
  if (!entered && SaleUnderWay()) return;
  CurrencyManager* money = CurrencyManager::Instance();
  if (!free && !money->HasEnoughBalance(cost, CurrencyType::Coin)) {
    OpenNotEnoughMoneyUI();
    return;
  }
  if (entered) return;
  if (!SceneManager::IsRegistered(index)) {
    // An entry zone pointing at a scene this build does not have: nothing is spent.
    Debug::LogError(Format("MinigameManager: there is no mini-game scene {0}", index));
    return;
  }
  entered = true;
  if (!_main) _main = SceneManager::GetActiveScene();
  BoosterManager::Instance()->DisableAllBoosters();
  if (!free) money->Spend(cost, CurrencyType::Coin);
  inMiniGame = true;
  gameStopped_ = false;
  RW_Claimed = false;
  AnalyticsManager::SendCustomEvent(
      AnalyticsManager::EventName(AnalyticsManager::MiniGameName(index) + "_MiniGame_Enter", free));
  _currentIndex = index;
  load_ = SceneManager::LoadSceneAsync(index, LoadSceneMode::Additive);
  loadDone_ = load_->completed.Connect([this, index](AsyncOperation*) { OnLoaded(index); });
}

void MinigameManager::OnLoaded(int index) {
  load_.reset();
  _minigame = SceneManager::GetSceneByBuildIndex(index);
  if (_minigame) SceneManager::SetActiveScene(_minigame);
  SwitchMainOff();
}

void MinigameManager::MainScene() {
  // Leaving is possible once the scene is there, and only once per entry (two buttons
  // pressed in the same frame leave once).
  if (!inMiniGame || !_minigame) return;
  inMiniGame = false;
  entered = false;
  Scene* leaving = _minigame;
  _minigame = nullptr;
  unload_ = SceneManager::UnloadSceneAsync(leaving);
  AnalyticsManager::SendCustomEvent(
      std::string(RW_Claimed ? AnalyticsManager::kRewardedPrefix : "") +
      AnalyticsManager::MiniGameName(_currentIndex) + "_MiniGame_Exit");
  BoosterManager::Instance()->DisableAllBoosters();
  if (unload_)
    unloadDone_ = unload_->completed.Connect([this](AsyncOperation*) { OnUnloaded(); });
  else
    OnUnloaded();
}

void MinigameManager::OnUnloaded() {
  unload_.reset();
  if (_main) SceneManager::SetActiveScene(_main);
  SwitchMainOn();
  const bool finished = gameStopped_;
  gameStopped_ = false;
  if (finished) OnMiniGameEnd.Invoke();
}

void MinigameManager::SwitchMainOff() {
  switchedOff_.clear();
  if (!_main) return;
  // A copy: switching a root off may let its components change the scene's list.
  const std::vector<GameObject*> roots = _main->GetRootGameObjects();
  for (GameObject* root : roots) {
    if (!root || !root->activeSelf()) continue;
    switchedOff_.push_back(root);
    root->SetActive(false);
  }
  mainOff_ = true;
  OnMainSceneSwitched.Invoke(true);
}

void MinigameManager::SwitchMainOn() {
  // Only the roots switched off here come back: one the scene had hidden stays hidden,
  // and one that is no root of it any more (a pooled piece parked meanwhile) is left
  // as its new owner keeps it.
  for (const Ref<GameObject>& root : switchedOff_) {
    GameObject* go = root.get();
    if (go && !go->transform()->parent() && go->scene() == _main) go->SetActive(true);
  }
  switchedOff_.clear();
  mainOff_ = false;
  OnMainSceneSwitched.Invoke(false);
}

void MinigameManager::CloseMiniGameWindow(GameObject* window) {
  if (window) window->SetActive(false);
  CloseNotEnoughMoneyUI();
}

void MinigameManager::OpenNotEnoughMoneyUI() {
  if (GameObject* alert = notEnoughCoinAlertUI.get()) alert->SetActive(true);
  CancelInvoke("CloseNotEnoughMoneyUI");
  Invoke("CloseNotEnoughMoneyUI", kCoinAlertTime);
}

void MinigameManager::CloseNotEnoughMoneyUI() {
  if (GameObject* alert = notEnoughCoinAlertUI.get()) alert->SetActive(false);
}

void MinigameManager::ApplyRemoteSwitch(BaseLevel* level) {
  (void)level;
  const bool on = Tuning::Bool(TuningKey::Minigame);
  // Inactive zones too: those of locked areas show as their area opens.
  for (MiniGames* zone : FindObjectsOfType<MiniGames>(true)) zone->gameObject()->SetActive(on);
}

}  // namespace game
