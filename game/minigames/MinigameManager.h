#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/core/Singleton.h"

namespace game {

class BaseLevel;

// Enters and leaves the mini-games. Entering (from an entry zone) checks and spends the
// coins, ends the boosters and loads the mini-game's scene on top of the main scene;
// once the load completes the mini-game scene is made active and the main scene's
// root objects are switched off, so nothing of the sea map ticks, spawns, pays or
// saves while the mini-game runs. Leaving unloads the mini-game scene and, once that
// completes, switches the same roots on again, so the boat, its hold and the map's
// trash come back as they were.
//
// The analytics names are those of AnalyticsManager::MiniGameName (scene index 3 to 6).
class MinigameManager : public Singleton<MinigameManager>, public IManager {
 public:
  static constexpr const char* kTypeName = "MinigameManager";
  static constexpr int kFirstScene = 3;          // the scene of miniGameID 0
  static constexpr float kCoinAlertTime = 3.0f;  // seconds the not-enough-coins alert shows

  // Raised once per finished mini-game (one that stopped and showed its end panel), when
  // the player has left it and the main scene is back.
  static inline Event<> OnMiniGameEnd;
  // Raised when the main scene's roots have been switched off (true) or on (false).
  static inline Event<bool> OnMainSceneSwitched;

  bool inMiniGame = false;  // from an accepted entry until the player goes back
  int _currentIndex = -1;   // scene index of the running mini-game
  bool entered = false;     // an entry is under way
  bool RW_Claimed = false;  // leaving after a rewarded video: the exit event gets "RW_"
  Ref<GameObject> notEnoughCoinAlertUI;  // set in the scene

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The start-up sequence does not run this manager; it sets itself up in Start.
  void Init() override;
  void EndInit() override;

  // Enters the mini-game of scene `index`: pays `cost` coins unless `free`.
  void MiniGameScene(int index, int cost, bool free);
  // Leaves the running mini-game.
  void MainScene();
  void CloseMiniGameWindow(GameObject* window);
  void OpenNotEnoughMoneyUI();
  void CloseNotEnoughMoneyUI();

  // A sale of the boat's hold is still paying out (pieces going into the bin, cash and
  // coin pick-ups on their way). Its routines live in the main scene, which an entry
  // would switch off halfway; no entry is taken until it is over.
  static bool SaleUnderWay();

  // The running mini-game told the manager it stopped (its end panel shows).
  void NoteGameStopped() { gameStopped_ = true; }

  Scene* mainScene() const { return _main; }
  Scene* miniGameScene() const { return _minigame; }
  // The main scene's roots are switched off (between a completed load and the unload).
  bool mainSwitchedOff() const { return mainOff_; }
  // The scene is loaded and active, its game not yet left.
  bool miniGameLoaded() const { return _minigame != nullptr; }

 private:
  void OnLoaded(int index);
  void OnUnloaded();
  void SwitchMainOff();
  void SwitchMainOn();
  void ApplyRemoteSwitch(BaseLevel* level);

  Scene* _main = nullptr;
  Scene* _minigame = nullptr;
  bool mainOff_ = false;
  bool gameStopped_ = false;
  // The roots of the main scene that were active when it was switched off.
  std::vector<Ref<GameObject>> switchedOff_;
  std::shared_ptr<AsyncOperation> load_, unload_;
  Connection loadDone_, unloadDone_;
};

}  // namespace game
