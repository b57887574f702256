#pragma once

#include <array>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/MiniGamePilot.h"
#include "app/Steering.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace game {
class AreaController;
class BoosterBase;
class Chest;
class AreaUnlocker;
class DroneZone;
class MapManager;
class PlayerShip;
class SpawnManager;
class TrashController;
}  // namespace game

namespace app {

class Trace;

// Plays the game as a steady player would, only through the joystick and the buttons:
// presses Play, collects the nearest dense trash of the area it is clearing until the
// hold is full, sells it at the nearest bin, buys upgrades it can afford, stands on
// the pay zone once an area is clean, and travels to a newly opened map. A booster
// pick-up within reach is taken on the way: for free when free, for coins while it
// holds kBoosterCoins or more, else by video when videos finish. The drone is rented
// at its pad when the coins and cash pay for it (or a video does) and the area it would
// work in has kDroneWork pieces or more left; the autopilot plays on while it works.
// Every kQuestLookEvery seconds it opens the daily quests when one is finished, claims
// every finished row and closes the panel. It reads the
// game's state to decide and never changes it directly; for a given seed and step it
// plays the same game every time.
class Autopilot {
 public:
  static constexpr int kBoosterCoins = 30;         // coins it keeps before paying for a booster
  static constexpr double kQuestLookEvery = 30.0;  // seconds between looks at the quests

  static constexpr float kPrizeReach = 40.0f;  // units to a wheel spot or chest worth the trip

  // Progress lines (every simulated minute) go to `out` and, as "autoplay" events, to
  // `trace`; either may be null. `videos`: a rewarded video plays to its end in this
  // run (--ads finish), so a booster may be paid with one.
  Autopilot(Trace* trace, std::ostream* out, bool videos = false);
  ~Autopilot();
  Autopilot(const Autopilot&) = delete;
  Autopilot& operator=(const Autopilot&) = delete;

  // One frame's decision and input; call before the frame's tick.
  void Step();
  // Lets go of the stick (the player takes over).
  void Release() { stick_.Release(); }

  std::string ProgressLine() const;
  // The end of a run: a line on `out` and an "autoplay_summary" event.
  void Finish();
  nlohmann::json Summary() const;

  const char* goalName() const;
  long long piecesSold() const { return piecesSold_; }
  int boostersTaken() const { return boostersTaken_; }
  int questsClaimed() const { return questsClaimed_; }
  int dronesRented() const { return dronesRented_; }

 private:
  enum class Goal { Idle, Collect, Sell, Unload, Upgrade, Pay, Travel, Booster, Drone, Prize };
  struct Target {
    bool valid = false;
    engine::Vector3 at;
  };

  // What the autopilot looks at, found again twice a second (a search of the whole
  // world every frame would cost more than the frame itself).
  struct View {
    double at = -1.0;
    int mapId = -2;
    engine::Ref<game::PlayerShip> ship;
    engine::Ref<game::AreaController> areas;
    engine::Ref<game::MapManager> mapScreen;
    std::vector<engine::Ref<game::AreaUnlocker>> zones;
    std::vector<engine::Ref<game::SpawnManager>> spawners;  // the open areas
    std::vector<engine::Vector3> bins, capacitySpots, speedSpots, mapSpots;
    engine::Ref<game::DroneZone> pad;
  };
  void Look();
  void Report();
  Goal Choose(game::TrashController* hold);
  // One frame of work on the current goal.
  void Act(game::PlayerShip* ship, game::TrashController* hold);
  void WaitForUnload(game::TrashController* hold);
  void SellAtBin(game::PlayerShip* ship);
  void PayAtZone(game::PlayerShip* ship);
  void BuyUpgrade(game::PlayerShip* ship);
  void TravelToMap(game::PlayerShip* ship);
  // Rests on the pick-up until its popup is open, then presses the button it pays with.
  void TakeBooster(game::PlayerShip* ship);
  // The nearest offered pick-up within reach that it would pay for; null when none.
  game::BoosterBase* BoosterToTake(game::PlayerShip* ship) const;
  // The popup button `b` is paid with now (free, coins or video); null when none.
  engine::GameObject* BoosterButton(const game::BoosterBase* b) const;
  // The drone pad's button the rental is paid with now, when the drone is worth
  // renting (null otherwise); RentDrone rests on the pad and presses it.
  engine::GameObject* DroneButton() const;
  // Brings the boat to rest on a spot whose popup shows while the boat is on it:
  // Ready once the popup has been open long enough to press, else Away (not there
  // yet) or Waiting; on the spot without its popup for a while, it backs off to come
  // in again.
  enum class Spot { Away, Waiting, Ready };
  Spot RestOnPopupSpot(game::PlayerShip* ship, engine::Vector3 at, engine::GameObject* popup);
  void RentDrone(game::PlayerShip* ship);
  // When videos finish: spins the wheel once per visit of its map, and opens the chests
  // within reach; rests on the spot or chest, then presses spin or open.
  // A prize due within `reach` units (none for a negative reach).
  bool WantsPrize(float reach) const;
  void TakePrize(game::PlayerShip* ship);
  // With nothing left to collect, a hold with trash in it is sold at once.
  void CollectTrash(game::PlayerShip* ship, game::TrashController* hold);
  // Steers towards `at`; true once within `radius` (the stick is then let go).
  bool SteerTo(game::PlayerShip* ship, const engine::Vector3& at, float radius);
  // Brings the boat to rest within `radius` of `at`; true while it rests there.
  bool StopAt(game::PlayerShip* ship, const engine::Vector3& at, float radius);
  bool PressPlay();
  bool Tap(engine::GameObject* widget);
  Target PlanCollect(game::PlayerShip* ship);
  Target PayZone() const;
  int AffordableUpgrade() const;  // 0 none, 1 capacity, 2 speed
  bool WantsTravel() const;
  void SetGoal(Goal g);
  // Opens the quest panel when a row is finished, claims it and closes the panel; true
  // while that takes this frame.
  bool ClaimQuests();

  Trace* trace_;
  std::ostream* out_;
  bool videos_;
  Stick stick_;
  View view_;
  Goal goal_ = Goal::Idle;
  double goalSince_ = 0.0;
  double started_ = 0.0;
  double nextReport_ = 0.0;
  int waitFrames_ = 0;  // frames to keep still after a tap
  Target collect_;
  double planAt_ = -1.0;
  engine::Vector3 avoid_;  // a collect target the boat got stuck on
  double avoidUntil_ = -1.0;
  // Stuck detection while steering.
  engine::Vector3 lastPos_;
  double lastPosAt_ = 0.0;
  double detourUntil_ = -1.0;
  int detourSide_ = 1;
  double unloadQuietSince_ = -1.0;
  double nearBinSince_ = -1.0;
  double backOffUntil_ = -1.0;
  double binRetreatUntil_ = -1.0;
  int travelTarget_ = -1;
  double travelRetryAt_ = -1.0;  // a refused trip waits until then
  int upgradeKind_ = 0;
  double staleButtonSince_ = -1.0;          // on an upgrade spot whose pay button is off
  engine::Ref<game::BoosterBase> booster_;  // the pick-up it is taking
  engine::Ref<game::BoosterBase> passed_;   // one it pressed or gave up on, while offered
  // Per booster index at the last frame: whether it ran and its timer's time left (a
  // restart sets it back to full length).
  double popupSince_ = -1.0;     // when the booster's popup was seen open
  double onPickupSince_ = -1.0;  // when the boat came to rest on the pick-up
  bool wasUnloading_ = false;
  // What happened during the run.
  long long piecesSold_ = 0;
  int sales_ = 0;
  int upgrades_ = 0;
  int areasOpened_ = 0;
  int areasCleared_ = 0;
  int travels_ = 0;
  int boostersTaken_ = 0;
  int questsClaimed_ = 0;
  double nextQuestLook_ = 0.0;
  int dronesRented_ = 0;
  double droneRetryAt_ = -1.0;  // a rental given up on waits until then
  MiniGamePilot miniGames_;
  int wheelSpins_ = 0;
  int chestsOpened_ = 0;
  int wheelDoneMap_ = -2;           // the map whose wheel it spun on this visit
  int spinsAtPress_ = -1;           // the wheel's spins when it last pressed spin
  double pressedAt_ = -1e9;         // when it last pressed spin
  engine::Ref<game::Chest> chest_;  // the chest it is opening
  std::vector<engine::Ref<game::Chest>> chestsPassed_;  // pressed or given up on
  engine::Connection sold_, unloaded_, opened_, cleared_, travelled_, upCap_, upSpeed_, boosted_,
      claimed_, spun_, chestOpened_;
  engine::Connection rented_;
};

}  // namespace app
