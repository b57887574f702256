#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/CrusherCommands.h"
#include "app/FilthCommands.h"
#include "app/QuestCommands.h"
#include "app/ShredderWatch.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/core/Save.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {
class BoosterManager;
class Claw;
class Collectible;
class PlayerMovement;
class CurrencyManager;
class SpawnManager;
class TrashController;
}  // namespace game

namespace app {

// The soak run's watchdog: after every frame it checks rules of the running game that
// must never break, and says in one line each what broke, naming the thing and the
// numbers.
//
//  - Ledger: every cash and coin balance change is announced (CurrencyManager::
//    Transaction); the announced amounts, summed from the balances at construction,
//    must equal the balances, and neither may be negative. A divergence is reported
//    once; the ledger then follows the balance it found.
//  - Spawners (all, inactive ones too): 0 <= count <= cap + pending replacements (a
//    tutorial area's cap is its first scatter), and the count equals the area's live
//    pieces: active, not yet sold, floating or held; the pieces an unloading hold is
//    still handing to the bin have already left the count, and are left out. The cheat
//    that empties the open areas sets their counts to 0 with the pieces still out: what
//    it took off a count is that spawner's offset from then on (count + offset = live
//    pieces, and count + offset >= 0).
//  - Holds: the load equals the weights of the pieces held and never grows beyond the
//    capacity (the end of the big-hold booster may leave a load above the capacity it
//    restores; that load only goes down).
//  - Boosters, on the current boat: with its booster stopped, the boat's speed and the
//    hold's capacity are their rank values (the upgrade table's, or the one a booster's
//    end sets: start + increment x rank, which for the capacity is one more at odd
//    ranks). A running booster's effect is in force: the boosted speed, a hold of 250,
//    the sell can out (unless its pick-up was offered again since, whose spawn hides
//    the can), and its timer shown, counting and owned by it. An upgrade of the
//    same kind or a new boat during the boost sets the rank value instead (the upgrade
//    and the level loader know no boosters), which is then accepted until the booster
//    ends or restarts. No timer of the HUD counts below zero, nor a booster's above its
//    full length.
//  - Wheel: each spin pays once, within its longest turn, the sector it drew, and
//    exactly that sector's prize: its cash or coins and nothing else, or its booster
//    offered free for the wheel's offer time.
//  - Daily quests: within one set a row's progress never goes down, and a row pays
//    its reward once, as an announced gain of that amount.
//  - Drones: a claw's load equals the weights of the pieces it holds and stays within
//    0 to its capacity (10); the pieces a claw is handing to the bin have left the area
//    counts already, like an unloading hold's. A drone that is not rented is on its pad
//    or finishing its last load out of battery, on its way home; no rental runs (nor its
//    timer counts) in the frame after a map change.
//  - Pools: every instance is out and active in the hierarchy, or parked: inactive
//    and directly under the pool root.
//  - Mini-games: while the main scene is switched off for one, every root of it stays
//    off and nothing of it moves: the boat's place, the hold's load, each spawner's
//    count, cap and waiting replacements are those of the moment it went off; when it
//    comes back they are the same (compared as it is switched on, before anything of
//    it ticks). The pool and piece counts are not taken while it is off (the pieces
//    are out, switched off with their areas). The shredder's own bookkeeping: see
//    ShredderWatch. In the garbage fill the truck holds exactly the pieces it is to
//    pay for, as many as are out of the heap, its load shows 3.6 per piece, every
//    other exit piece waits where it started, and a truck under the pipe can be sent
//    exactly from its 14th piece on (CheckGarbageFill).
//  - Save file: after every write, and every kSaveCheckFrames frames once a file is
//    expected, save.dat decodes to the last record written; a failed write is a
//    violation too.
//
// Cost (a map of a few thousand pieces is over ten thousand objects): the pieces are
// the pools' instances, counted together with the pool check on the first frame and
// then every kScanFrames frames. The spawners and holds are found by a walk over every
// object of the world, which costs many times more: it runs on the first frame, every
// kFindFrames frames, and at once when a spawner or hold it knew is gone, when a
// piece's spawner is not one it knows (a level was built) or, while it knows no hold,
// at every piece count. The ledger, the save file, the holds and the spawners' bounds
// are checked every frame, on the spawners and holds found; the boosters every frame.
//
// Not copyable: the event handlers hold on to the checker.
class InvariantChecker {
 public:
  static constexpr long long kSaveCheckFrames = 600;
  static constexpr long long kScanFrames = 10;
  static constexpr long long kFindFrames = 600;

  // Joins the events it needs; takes the current balances as the ledger's opening (zero
  // when the game has no currency manager yet). Make it once the data folder is set (after
  // Session::Setup): the save file is looked for there.
  InvariantChecker();
  ~InvariantChecker();  // leaves the events
  InvariantChecker(const InvariantChecker&) = delete;
  InvariantChecker& operator=(const InvariantChecker&) = delete;

  // Run after each frame (after engine::World::Get().Tick). Returns this frame's
  // violations as readable one-line messages (empty when all holds).
  std::vector<std::string> CheckFrame();
  long long framesChecked() const { return frames_; }
  long long violationCount() const { return violations_; }

 private:
  void CheckLedger(std::vector<std::string>& out);
  void FindSpawnersAndHolds();
  void CheckHolds(bool noteHeld, std::vector<std::string>& out);
  void CheckSpawners(std::vector<std::string>& out);
  // The pools' instances, and the live pieces among them against the area counts.
  void CheckPoolsAndPieces(std::vector<std::string>& out);
  void CheckSaveFile(std::vector<std::string>& out);
  void CheckTimers(const game::BoosterManager& boosters, std::vector<std::string>& out);
  void CheckBoosters(std::vector<std::string>& out);
  // The wheel: a spin pays exactly its drawn sector's prize, once.
  void WatchWheel();
  void CheckWheel(std::vector<std::string>& out);
  void CheckDrones(std::vector<std::string>& out);
  // Bodies asked to join the physics late are all in within a second of game time.
  void CheckLateJoins(std::vector<std::string>& out);
  // What a mini-game must leave alone of the main scene.
  struct MainSnapshot {
    bool taken = false;
    engine::Vector3 boat{0, 0, 0};
    int32_t load = 0;
    std::vector<std::array<int32_t, 3>> spawners;  // count, cap, waiting, per spawner
  };
  MainSnapshot SnapshotMain() const;
  void CompareMain(const char* when, std::vector<std::string>& out) const;
  void CheckMiniGame(std::vector<std::string>& out);

  long long frames_ = 0;
  long long violations_ = 0;
  double lateSince_ = -1;  // game time the late-join queue last became non-empty
  // Open areas' first scatters: the frame pieces were first waiting (0: none wait), the
  // pieces queued since, and each spawner's count still to come at the last check.
  uint64_t scatterFrom_ = 0;
  int64_t scatterQueued_ = 0;
  std::vector<std::pair<engine::Ref<game::SpawnManager>, int32_t>> scatterSeen_;

  // The ledger: what the balances should be (cash, coin), and the manager they are of.
  std::array<int64_t, 2> expected_{0, 0};
  engine::Ref<game::CurrencyManager> manager_;
  bool managerSeen_ = false;

  // The pieces the area cheat took off each spawner's count (CheatCodes::OnAreaEmptied).
  std::vector<std::pair<engine::Ref<game::SpawnManager>, int32_t>> offCount_;
  int32_t OffCount(const game::SpawnManager* s) const;
  engine::Connection areaEmptied_;

  // What the last walk found.
  std::vector<engine::Ref<game::SpawnManager>> spawners_;
  std::vector<engine::Ref<game::TrashController>> holds_;
  std::vector<engine::Ref<game::Claw>> claws_;
  // Of the holds, in a frame with a piece count: the pieces held, and the anchors of
  // those that are unloading.
  std::unordered_set<const game::Collectible*> held_;
  std::unordered_set<const engine::Transform*> unloadingAnchors_;
  // Each hold's load at the last check.
  std::unordered_map<const game::TrashController*, int32_t> lastLoad_;
  // And its capacity then.
  std::unordered_map<const game::TrashController*, int32_t> lastCapacity_;

  // Per booster index: whether it ran at the last check and its timer's time then, and
  // whether an upgrade of its kind or a new boat has set the rank value since it began.
  struct BoosterWatch {
    bool running = false;
    float timeLeft = 0.0f;
    bool rankValueSet = false;
    bool respawned = false;  // its pick-up was offered again (which hides the sell can)
  };
  std::array<BoosterWatch, 3> boosterWatch_{};
  // The boat the boosters act on, as last seen.
  engine::Ref<game::PlayerMovement> boatMovement_;
  engine::Ref<game::TrashController> boatHold_;

  // The save file.
  bool saveExpected_ = false;  // a file was there at the start, or a write succeeded
  bool saveWritten_ = false;   // a write attempt since the last check
  std::optional<game::Save> lastWritten_;
  std::vector<std::string> failedWrites_;

  engine::Connection transaction_;
  engine::Connection saveConnection_;
  engine::Connection upgradeSpeed_, upgradeCapacity_;

  // The wheel's spins since the start: drawn sectors waiting for their prize (with the
  // time the spin began), what the payout in progress moved, and the faults found.
  struct WheelWatch {
    std::vector<std::pair<int, double>> unpaid;
    bool paying = false;
    std::array<int64_t, 2> moved{0, 0};
    std::array<int64_t, 2> before{0, 0};  // the balances as the payout began
    std::vector<std::string> faults;
  };
  WheelWatch wheel_;
  engine::Connection spinStarted_, prizePaying_, prizePaid_;
  QuestWatch quests_;
  engine::Connection mapChange_;
  bool mapChanged_ = false;  // a map change since the last check
  MainSnapshot mainSnapshot_;
  std::vector<std::string> mainReturn_;  // found as the main scene came back
  engine::Connection mainSwitched_;
  FilthWatch filth_;
  ShredderWatch shredder_;
  CrusherWatch crusher_;
};

}  // namespace app
