#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/Save.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {
class Collectible;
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
//    still handing to the bin have already left the count, and are left out.
//  - Holds: the load equals the weights of the pieces held and stays within capacity.
//  - Pools: every instance is out and active in the hierarchy, or parked: inactive
//    and directly under the pool root.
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
// are checked every frame, on the spawners and holds found.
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

  long long frames_ = 0;
  long long violations_ = 0;

  // The ledger: what the balances should be (cash, coin), and the manager they are of.
  std::array<int64_t, 2> expected_{0, 0};
  engine::Ref<game::CurrencyManager> manager_;
  bool managerSeen_ = false;

  // What the last walk found.
  std::vector<engine::Ref<game::SpawnManager>> spawners_;
  std::vector<engine::Ref<game::TrashController>> holds_;
  // Of the holds, in a frame with a piece count: the pieces held, and the anchors of
  // those that are unloading.
  std::unordered_set<const game::Collectible*> held_;
  std::unordered_set<const engine::Transform*> unloadingAnchors_;

  // The save file.
  bool saveExpected_ = false;  // a file was there at the start, or a write succeeded
  bool saveWritten_ = false;   // a write attempt since the last check
  std::optional<game::Save> lastWritten_;
  std::vector<std::string> failedWrites_;

  engine::Connection transaction_;
  engine::Connection saveConnection_;
};

}  // namespace app
