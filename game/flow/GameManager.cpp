/*
 * Brings the game up in a fixed order and then passes state changes to listeners. Init loads the
 * config and the player record, starts the other managers, announces the stats and ends in
 * EndInit, which applies the sound and vibration settings and enters the first state. After that,
 * state changes go through ChangeState, which stores the new state before raising OnStateChanged,
 * so a listener that asks for the current state gets the new one. The settings toggles change the
 * live values and save at once.
 */
#include "game/flow/GameManager.h"

#include "engine/sdk/AudioListener.h"
#include "engine/tween/Tweens.h"
#include "game/boat/UpgradeManager.h"
#include "game/core/CurrencyManager.h"
#include "game/core/FlowRequests.h"
#include "game/core/SaveLoadManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/UIManager.h"
#include "game/services/AdManager.h"
#include "game/shop/ShopManager.h"

namespace game {

void GameManager::RegisterOnCreation() {
  // The name must match the string that EnableRankSystem passes to Invoke, or the board would not
  // be hidden again.
  RegisterInvokable("DisableRankSystem", [this] { DisableRankSystem(); });
  Listen(FlowRequests::ShowRankBoard, [this] {
    // The live manager answers; a second one waiting for its end stays quiet.
    GameManager* live = Registered();
    if (!live || live == this) EnableRankSystem();
  });
  engine::Tweens::SetCapacity(1500, 50);
}

void GameManager::Init() {
  // The config comes before the player record, because a first run takes its default values from
  // it.
  LoadConfig();
  LoadPlayerStats();
  UpgradeManager::Instance()->Init();
  LevelManager::Instance()->Init();
  CurrencyManager::Instance()->Init();
  // A plain search: no ad manager is made when the scene has none.
  if (AdManager* ads = FindObjectOfType<AdManager>()) ads->Init();
  // Before the screens: the shop's panels read its categories when they initialise.
  if (ShopManager* shop = FindObjectOfType<ShopManager>()) shop->Init();
  UIManager::Instance()->Init();
  OnStatsLoaded(Stats);
  EndInit();
}

void GameManager::EndInit() {
  UIManager::Instance()->EndInit();
  InitFeedbacks();
  // The state begins as START, so with InitialState at MAIN_MENU this raises the first
  // OnStateChanged. If the two are already equal, no event is raised.
  if (currentGameState != InitialState) ChangeState(InitialState);
}

void GameManager::LoadConfig() {
  GameConfig::RegisterAssetType();
  config = Resources::Load<GameConfig>("Game Config");
}

void GameManager::LoadPlayerStats() {
  std::optional<game::Save> save;
  // When nothing loads, the player starts at level 1 with no coins. Without a config as well, cash
  // is 0 and the sound, vibration and tutorial modes are all 1.
  if (!SaveLoadManager::Load(save)) {
    Debug::LogWarning("Using Default");
    PlayerStats s;
    s.LevelId = 1;
    s.Balance = config ? config->initialBalance : 0;
    s.BalanceCoin = 0;
    s.AudioMode = config ? config->defaultAudioMode : 1;
    s.VibrationMode = config ? config->defaultVibrationMode : 1;
    s.TutorialMode = config ? config->defaultTutorialMode : 1;
    Stats = s;
    return;
  }
  GameData::LoadRecord(*save);
}

void GameManager::OnStatsLoaded(const PlayerStats& stats) {
  if (StatsLoaded.HasListeners()) StatsLoaded.Invoke(stats);
}

void GameManager::SetState(GameState gameState, bool force) {
  // Asking for the current state again does nothing unless force is set, which raises the event
  // once more for the same state.
  if (gameState != currentGameState || force) ChangeState(gameState);
}

void GameManager::ChangeState(GameState gameState) {
  currentGameState = gameState;
  OnStateChanged.Invoke(gameState);
}

void GameManager::OnGameStartState() {
  ChangeState(GameState::PLAY);
}

void GameManager::OnLevelEndedState(GameState endState) {
  // Saved before the state changes, so the save is requested before listeners react to the end of
  // the level.
  SaveLoadManager::Save();
  ChangeState(endState);
}

void GameManager::OnContinue() {
  ChangeState(GameState::MAIN_MENU);
}
void GameManager::OnRetry() {
  ChangeState(GameState::MAIN_MENU);
}

void GameManager::NewGamePlusMessage() {
  ActivateMessageBoard(
      "Thanks for playing, you can restart your game for New Game+ \n New content is coming soon");
}

void GameManager::ActivateMessageBoard(const std::string& v) {
  if (engine::Text* t = message.get()) t->text = v;
  if (GameObject* board = MessageBoard.get()) board->SetActive(true);
}

void GameManager::EnableRankSystem() {
  if (Component* board = rankSystem.get()) board->gameObject()->SetActive(true);
  Invoke("DisableRankSystem", 4.0f);
}

void GameManager::DisableRankSystem() {
  if (Component* board = rankSystem.get()) board->gameObject()->SetActive(false);
}

void GameManager::ChangeAudioMode() {
  // Anything other than 1 becomes 1, so the mode ends up as 0 or 1 and serves directly as the
  // volume: silent or full.
  AudioMode = AudioMode == 1 ? 0 : 1;
  Debug::Log(Format("Audio Mode: {0}", AudioMode));
  AudioListener::set_volume(static_cast<float>(AudioMode));
  SaveLoadManager::Save();
}

void GameManager::ChangeVibrationMode() {
  // FeedHaptic reads this value at each pulse, so the change counts from the next one.
  VibrationMode = VibrationMode == 1 ? 0 : 1;
  Debug::Log(Format("Vibration mode: {0}", VibrationMode));
  SaveLoadManager::Save();
}

void GameManager::InitFeedbacks() {
  // Copies the record's modes into the live settings, so it must run after LoadPlayerStats;
  // EndInit keeps that order.
  AudioMode = Stats.AudioMode;
  VibrationMode = Stats.VibrationMode;
  AudioListener::set_volume(static_cast<float>(AudioMode));
}

void GameManager::SetAudioMode() {
  AudioListener::set_volume(static_cast<float>(AudioMode));
}

GameState GameInformation::GetGameState() {
  return GameManager::Instance()->CurrentGameState();
}
bool GameInformation::IsPlayState() {
  return GetGameState() == GameState::PLAY;
}
// Also true during START, before Init has entered the first state.
bool GameInformation::IsNotPlayState() {
  return GetGameState() != GameState::PLAY;
}

void FrameRate::Awake() {
  Application::set_targetFrameRate(60);
  QualitySettings::set_lodBias(2.0f);
}

}  // namespace game
