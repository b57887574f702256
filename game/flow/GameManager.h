#pragma once

#include <memory>

#include "engine/ui/Text.h"
#include "game/core/GameConfig.h"
#include "game/core/GameData.h"
#include "game/core/GameState.h"
#include "game/core/Singleton.h"
#include "game/rank/RankSystem.h"

namespace game {

// The root manager: loads the tuning asset and the player record, starts the other
// managers in a fixed order, and owns the game state machine.
class GameManager : public Singleton<GameManager>, public IManager {
 public:
  static constexpr const char* kTypeName = "GameManager";

  Ref<GameObject> MessageBoard;  // set in the scene
  Ref<engine::Text> message;     // the board's text label, set in the scene
  std::shared_ptr<GameConfig> config;
  GameState currentGameState = GameState::START;
  GameState InitialState = GameState::MAIN_MENU;
  Ref<RankSystem> rankSystem;  // the rank board, set in the scene
  // The player record and the live settings are kept in the game data, so that they
  // outlive this manager's scene as the save needs them.
  PlayerStats& Stats = gameData.Stats;
  int32_t& VibrationMode = gameData.VibrationMode;
  int32_t& AudioMode = gameData.AudioMode;
  Event<GameState> OnStateChanged;
  Event<const PlayerStats&>& StatsLoaded = GameData::StatsLoaded;
  Ref<Component> joyStick;  // the on-screen joystick, set in the scene

  GameState CurrentGameState() const { return currentGameState; }
  const GameConfig* Config() const { return config.get(); }

  void Start() override { Init(); }
  void Init() override;
  void EndInit() override;

  void SetState(GameState gameState, bool force);
  void OnGameStartState();
  void OnLevelEndedState(GameState endState);
  void OnContinue();
  void OnRetry();
  void LoadPlayerStats();
  void NewGamePlusMessage();
  void ActivateMessageBoard(const std::string& v);
  void EnableRankSystem();
  void DisableRankSystem();
  void ChangeAudioMode();
  void ChangeVibrationMode();

 protected:
  // Unlike other singletons, the game manager does not register itself on creation:
  // the lookup finds it on first use. Its creation step raises the tween capacity.
  void RegisterOnCreation() override;

 private:
  void ChangeState(GameState gameState);
  void LoadConfig();
  void InitFeedbacks();
  void SetAudioMode();
  void OnStatsLoaded(const PlayerStats& stats);
};

// Static queries of the game state, through the game manager's instance.
struct GameInformation {
  static GameState GetGameState();
  static bool IsPlayState();
  static bool IsNotPlayState();
};

// Sets the frame-rate target (60) and level-of-detail bias (2) when created.
class FrameRate : public Behaviour {
 public:
  void Awake() override;
};

}  // namespace game
