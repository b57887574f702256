#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../game/GameFixture.h"
#include "app/Invariants.h"
#include "app/Options.h"
#include "app/Session.h"
#include "engine/core/Find.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/pool/Pool.h"
#include "game/boat/PlayerMovement.h"
#include "game/boat/TrashController.h"
#include "game/boat/UpgradeManager.h"
#include "game/boosters/BoosterManager.h"
#include "game/boosters/Boosters.h"
#include "game/boosters/Timer.h"
#include "game/boosters/TimerUI.h"
#include "game/core/CurrencyManager.h"
#include "game/core/Save.h"
#include "game/core/SaveLoadManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/map/Animals.h"
#include "game/map/Collectible.h"
#include "game/map/FilthManager.h"
#include "game/map/Progress.h"
#include "game/map/SpawnManager.h"
#include "game/minigames/MiniGame.h"
#include "game/minigames/MinigameManager.h"
#include "game/minigames/WreckMiniGame.h"

namespace app::test {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ContainsRegex;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Matcher;
using ::testing::StartsWith;
using ::testing::StrEq;

constexpr double kDt = 1.0 / 60.0;

// A script: press Play, hold the stick `stickDir` from 1.5 s for `stickFor` seconds,
// then sail to the nearest bin in short hops (each aimed afresh) until `until`.
std::string PlayScript(const char* stickDir, double stickFor, double until) {
  std::ostringstream out;
  out << R"({"t": 0.3, "do": "click", "target": "GameCanvas/MainMenu/PlayButton"})"
      << "\n";
  out << R"({"t": 1.5, "do": "stick", "dir": )" << stickDir << R"(, "for": )" << stickFor << "}\n";
  for (double t = 1.6 + stickFor; t < until; t += 0.5)
    out << R"({"t": )" << t
        << R"(, "do": "sail_to", "target": "bin", "radius": 2, "timeout": 0.45})"
        << "\n";
  return out.str();
}

// A player on map 0 with its first area open, one capacity upgrade (a hold of 12) and
// some money, which reaches the ledger as the loaded balances.
game::Save MapZeroPlayer() {
  game::Save s;
  s.Version = "0.1.0";
  s.LevelId = 1;
  s.Balance = 50;
  s.BalanceCoin = 3;
  s.AudioMode = 1;
  s.VibrationMode = 1;
  s.shipRank = 1;
  s.shipSizeRank = 1;
  s.PaidAmounts = "0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0";
  s.unlocked = 16843009;  // area 0 of every map
  return s;
}

// A headless session of the real game in this process, with the checker run after
// every frame as the soak run does.
class InvariantsTest : public game::test::GameTest {
 protected:
  void TearDown() override {
    checker_.reset();
    session_.reset();
    GameTest::TearDown();
  }

  // Starts the session on `save` (none: a first start, which plays the tutorial).
  void Start(const std::string& script, const std::optional<game::Save>& save) {
    const fs::path data = dir_ / "data";
    fs::create_directories(data);
    if (save) {
      const std::vector<uint8_t> bytes = game::SaveCodec::Encode(*save);
      std::ofstream(data / "save.dat", std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    }
    std::ofstream(dir_ / "script.jsonl") << script;
    Options o;
    o.headless = true;
    o.dataDir = data.string();
    o.script = (dir_ / "script.jsonl").string();
    session_ = std::make_unique<Session>(o);
    std::string error;
    ASSERT_TRUE(session_->Setup(error)) << error;
    checker_ = std::make_unique<InvariantChecker>();
    sells_ = game::TrashController::OnSell.Connect([this](game::Collectible*) { ++sold_; });
  }

  // Frames up to game time `t`, each checked; every violation seen.
  std::vector<std::string> PlayUntil(double t) {
    std::vector<std::string> all;
    while (engine::Time::timeAsDouble() + 1e-9 < t) {
      std::vector<std::string> v = Step();
      all.insert(all.end(), v.begin(), v.end());
    }
    return all;
  }
  std::vector<std::string> PlayFrames(long long n) {
    std::vector<std::string> all;
    for (long long i = 0; i < n; ++i) {
      std::vector<std::string> v = Step();
      all.insert(all.end(), v.begin(), v.end());
    }
    return all;
  }
  std::vector<std::string> Step() {
    session_->Frame(static_cast<float>(kDt));
    ++frames_;
    if (auto* h = engine::FindObjectOfType<game::TrashController>()) {
      maxLoad_ = std::max(maxLoad_, h->trashCounter);
      unloadingFrames_ += h->_inEmptyTrash ? 1 : 0;
    }
    return checker_->CheckFrame();
  }

  std::unique_ptr<Session> session_;
  std::unique_ptr<InvariantChecker> checker_;
  engine::Connection sells_;
  long long frames_ = 0;
  int sold_ = 0;
  int maxLoad_ = 0;
  int unloadingFrames_ = 0;
};

struct RealPlay {
  const char* name;
  bool firstStart;  // the tutorial; else map 0 from a save
  const char* stickDir;
  double stickFor;
  int fullLoad;  // the load the stick gathers
};

void PrintTo(const RealPlay& p, std::ostream* os) {
  *os << p.name;
}

class RealPlayTest : public InvariantsTest, public ::testing::WithParamInterface<RealPlay> {};

// Gathering a load, selling it at the bin, the cash pick-ups and the save they lead
// to, then the pieces parked and their replacements: nothing breaks in any frame,
// and the frames checked passed through all of it.
TEST_P(RealPlayTest, NothingBreaksThroughASale) {
  const RealPlay& p = GetParam();
  Start(PlayScript(p.stickDir, p.stickFor, 12.0),
        p.firstStart ? std::nullopt : std::optional<game::Save>(MapZeroPlayer()));
  int saves = 0;
  engine::Connection c = game::SaveLoadManager::OnSaveWritten.Connect(
      [&](const game::Save&, bool ok) { saves += ok ? 1 : 0; });
  EXPECT_THAT(PlayUntil(20.0), IsEmpty());
  EXPECT_EQ(checker_->framesChecked(), frames_);
  EXPECT_EQ(checker_->violationCount(), 0);
  EXPECT_GE(maxLoad_, p.fullLoad);
  EXPECT_GE(sold_, p.fullLoad);
  EXPECT_GT(unloadingFrames_, 0);
  EXPECT_GT(saves, 0);
  EXPECT_GT(frames_, InvariantChecker::kSaveCheckFrames);
}

INSTANTIATE_TEST_SUITE_P(Sessions, RealPlayTest,
                         ::testing::Values(RealPlay{"Tutorial", true, "[1, 1]", 2.0, 3},
                                           RealPlay{"MapZero", false, "[0, 1]", 2.5, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

// The spawner keeps its pending count to itself, and nothing in the game can take it
// below zero; to break it anyway the test names the member in an explicit
// instantiation, the one place where access is not checked.
struct PendingOf {
  using Member = int32_t game::SpawnManager::*;
  friend Member PendingMember(PendingOf);
};
template <PendingOf::Member M>
struct PendingAccess {
  friend PendingOf::Member PendingMember(PendingOf) { return M; }
};
template struct PendingAccess<&game::SpawnManager::pending_>;

// One way of breaking the game behind its back: what to do, what the checker must say
// within `frames` frames, and how to put things right again.
struct Corruption {
  std::string what;
  long long frames;
  std::function<Matcher<std::string>()> apply;  // returns what the report must match
  std::function<void()> undo;
};

// After a real sale (so the pools hold parked pieces and pick-ups, and replacements
// are on their way), each corruption is reported, and once undone the next frames
// are clean again.
TEST_F(InvariantsTest, EachCorruptionIsReported) {
  Start(PlayScript("[0, 1]", 2.5, 12.0), MapZeroPlayer());
  ASSERT_THAT(PlayUntil(14.0), IsEmpty());
  ASSERT_GT(sold_, 0);

  game::CurrencyManager* money = game::CurrencyManager::Instance();
  auto* hold = engine::FindObjectOfType<game::TrashController>();
  ASSERT_NE(hold, nullptr);
  ASSERT_FALSE(hold->_inEmptyTrash);
  game::SpawnManager* area = nullptr;
  game::Collectible* floating = nullptr;
  for (game::Collectible* c : engine::FindObjectsOfType<game::Collectible>())
    if (c->CompareTag("Enemy") && c->spawnedFrom.get() && !c->trashed()) {
      floating = c;
      area = c->spawnedFrom.get();
      break;
    }
  ASSERT_NE(floating, nullptr);
  // The game's parked pieces go out again as replacements at any frame, so the parked
  // instance to tamper with comes from a pool of its own.
  const engine::Prefab spare{"Spare", [](engine::Transform* parent) {
                               return engine::GameObject::Create("Spare", parent);
                             }};
  engine::GameObject* parked = engine::Pool::Spawn(spare);
  ASSERT_NE(parked, nullptr);
  engine::Pool::Despawn(parked);
  auto name = [](const engine::GameObject* go) {
    return engine::Format("'{0}' #{1}", go->name(), go->GetInstanceID());
  };
  const std::string path = game::SaveLoadManager::SavePath();
  auto writeFile = [&](const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  };
  int32_t pendingOffset = 0;
  const std::string areaRe = "^spawner area " + std::to_string(area->areaNumber) + ": count ";
  game::BoosterManager* boosters = game::BoosterManager::Registered();
  game::UpgradeManager* upgrades = game::UpgradeManager::Registered();
  ASSERT_TRUE(boosters && upgrades && boosters->timerUI && boosters->quickSellBooster);
  game::PlayerMovement* movement = upgrades->playerMovement.get();
  ASSERT_NE(movement, nullptr);
  ASSERT_EQ(upgrades->trashController.get(), hold);
  game::TimerUI* timers = boosters->timerUI.get();
  engine::GameObject* sellCan = boosters->quickSellBooster->garbageCan->gameObject();

  const std::vector<Corruption> table = {
      {"cash written past Gain and Spend", InvariantChecker::kScanFrames,
       [&] {
         const int before = money->Balance();
         money->balance += 7;
         return Matcher<std::string>(StrEq(engine::Format(
             "ledger Cash: balance {0} but the transactions add up to {1}", before + 7, before)));
       },
       [] {}},  // the ledger follows the balance it found
      {"coins spent beyond the balance", InvariantChecker::kScanFrames,
       [&] {
         money->Spend(money->BalanceCoin() + 5, game::CurrencyType::Coin);
         return Matcher<std::string>(StrEq("ledger Coin: balance -5 is negative"));
       },
       [&] { money->Gain(5, game::CurrencyType::Coin); }},
      {"spawner count one above its pieces", InvariantChecker::kScanFrames,
       [&] {
         area->currentTrashOnThisArea += 1;
         return Matcher<std::string>(ContainsRegex(areaRe + "[0-9]+ but [0-9]+ live pieces$"));
       },
       [&] { area->currentTrashOnThisArea -= 1; }},
      {"spawner count above its cap", InvariantChecker::kScanFrames,
       [&] {
         area->currentTrashOnThisArea += area->maxTrashOnThisArea + area->pendingReplacements();
         return Matcher<std::string>(
             ContainsRegex(areaRe + "[0-9]+ outside 0 to cap [0-9]+ \\+ [0-9]+ pending$"));
       },
       [&] {
         area->currentTrashOnThisArea -= area->maxTrashOnThisArea + area->pendingReplacements();
       }},
      {"hold load without a piece", InvariantChecker::kScanFrames,
       [&] {
         hold->trashCounter += 1;
         return Matcher<std::string>(
             AllOf(StartsWith("hold " + name(hold->gameObject()) + ": load "),
                   HasSubstr(" but the pieces held weigh ")));
       },
       [&] { hold->trashCounter -= 1; }},
      {"hold loaded over its capacity", InvariantChecker::kScanFrames,
       [&] {
         hold->trashCounter += hold->trashCanSize + 1;
         return Matcher<std::string>(
             AllOf(StartsWith("hold " + name(hold->gameObject()) + ": load "),
                   EndsWith(" outside the capacity 12")));
       },
       [&] { hold->trashCounter -= hold->trashCanSize + 1; }},
      {"piece switched off without a despawn", InvariantChecker::kScanFrames,
       [&] {
         floating->gameObject()->SetActive(false);
         return Matcher<std::string>(
             EndsWith(name(floating->gameObject()) + " is out but inactive in the hierarchy"));
       },
       [&] { floating->gameObject()->SetActive(true); }},
      {"parked piece switched on", InvariantChecker::kScanFrames,
       [&] {
         parked->SetActive(true);
         return Matcher<std::string>(EndsWith(name(parked) + " is parked but active"));
       },
       [&] { parked->SetActive(false); }},
      {"parked piece taken out of the pool root", InvariantChecker::kScanFrames,
       [&] {
         parked->transform()->SetParent(nullptr, false);
         return Matcher<std::string>(EndsWith(name(parked) + " is parked outside the pool root"));
       },
       [&] { parked->transform()->SetParent(engine::Pool::Root(), false); }},
      {"spawner with fewer than no replacements pending", InvariantChecker::kScanFrames,
       [&] {
         // Below zero by 3 whatever replacements start or end meanwhile.
         pendingOffset = area->pendingReplacements() + 3;
         area->*PendingMember(PendingOf{}) -= pendingOffset;
         return Matcher<std::string>(ContainsRegex("^spawner area " +
                                                   std::to_string(area->areaNumber) +
                                                   ": -[0-9]+ pending replacements$"));
       },
       [&] { area->*PendingMember(PendingOf{}) += pendingOffset; }},
      {"save file deleted", InvariantChecker::kSaveCheckFrames,
       [&] {
         fs::remove(path);
         return Matcher<std::string>(StrEq("save: " + path + " is missing"));
       },
       [] { game::SaveLoadManager::Save(); }},
      {"save file that cannot be read", InvariantChecker::kSaveCheckFrames,
       [&] {
         // A folder in the file's place: there is something, and reading it fails.
         fs::remove(path);
         fs::create_directories(path);
         return Matcher<std::string>(AllOf(StartsWith("save: " + path + " cannot be read: "),
                                           HasSubstr("Cannot read '" + path + "'")));
       },
       [&] {
         fs::remove_all(path);
         game::SaveLoadManager::Save();
       }},
      {"save file overwritten with garbage", InvariantChecker::kSaveCheckFrames,
       [&] {
         writeFile("garbage");
         return Matcher<std::string>(StartsWith("save: " + path + " (7 bytes) does not decode: "));
       },
       [] { game::SaveLoadManager::Save(); }},
      {"save file replaced by another record", InvariantChecker::kSaveCheckFrames,
       [&] {
         game::Save other = game::SaveLoadManager::Gather();
         other.Balance += 1000;
         const std::vector<uint8_t> bytes = game::SaveCodec::Encode(other);
         writeFile(std::string(bytes.begin(), bytes.end()));
         return Matcher<std::string>(
             StrEq("save: " + path + " differs from the last record written in Balance"));
       },
       [] { game::SaveLoadManager::Save(); }},
      {"speed off its rank with no boost", 1,
       [&] {
         movement->PlayerSpeed += 7.0f;
         return Matcher<std::string>(StrEq(
             "booster SpeedBooster: stopped but the boat's speed is 507, not 500 of speed rank 0"));
       },
       [&] { movement->PlayerSpeed -= 7.0f; }},
      // 12 from the upgrade table, 13 as the big hold's end sets it; nothing else.
      {"capacity off both rank values with no boost", 1,
       [&] {
         hold->SetCollecterSize(14);
         return Matcher<std::string>(
             StrEq("booster UnlimitedGarbageBooster: stopped but the hold's capacity is 14, not 12 "
                   "or 13 of capacity rank 1"));
       },
       [&] { hold->SetCollecterSize(12); }},
      {"a booster's timer shown with the booster stopped", 1,
       [&] {
         timers->speedBoosterTimer->gameObject()->SetActive(true);
         return Matcher<std::string>(StrEq("booster SpeedBooster: stopped but its timer shows"));
       },
       [&] { timers->speedBoosterTimer->gameObject()->SetActive(false); }},
      {"the sell can out with the sell zone stopped", 1,
       [&] {
         sellCan->SetActive(true);
         return Matcher<std::string>(
             StrEq("booster QuickSellBooster: stopped but its sell can is out"));
       },
       [&] { sellCan->SetActive(false); }},
      {"a timer below zero", 1,
       [&] {
         timers->droneTimer->tempTime = -1.5f;
         return Matcher<std::string>(StrEq("timer " + name(timers->droneTimer->gameObject()) +
                                           ": -1.5 s left, below zero"));
       },
       [&] { timers->droneTimer->tempTime = 0.0f; }},
      {"a booster's timer above its full length", 1,
       [&] {
         game::BoosterTimer* t = timers->unlimitedCanTimer.get();
         t->tempTime = t->givenTime + 5.0f;
         return Matcher<std::string>(
             StrEq(engine::Format("timer {0}: {1} s left, above its full length {2}",
                                  name(t->gameObject()), t->tempTime, t->givenTime)));
       },
       [&] { timers->unlimitedCanTimer->RefreshTimer(); }},
      {"a save write that fails", 1,
       [&] {
         // A folder in the file's place: the atomic replace cannot rename over it.
         fs::remove(path);
         fs::create_directories(fs::path(path) / "in-the-way");
         game::SaveLoadManager::Save();
         return Matcher<std::string>(StrEq("save: a write of " + path + " failed"));
       },
       [&] {
         fs::remove_all(path);
         game::SaveLoadManager::Save();
       }},
  };
  for (const Corruption& row : table) {
    SCOPED_TRACE(row.what);
    const long long before = checker_->violationCount();
    const Matcher<std::string> report = row.apply();
    const std::vector<std::string> seen = PlayFrames(row.frames);
    EXPECT_THAT(seen, Contains(report));
    EXPECT_EQ(checker_->violationCount() - before, static_cast<long long>(seen.size()));
    row.undo();
    EXPECT_THAT(PlayFrames(InvariantChecker::kScanFrames), IsEmpty());
  }
}

// One step of the boosters' life, played on the running game: what to do, and the
// report it must bring within two frames, or none when the game's own rules allow it.
struct BoosterStep {
  std::string what;
  std::function<std::optional<Matcher<std::string>>()> apply;
};

// The boosters started and ended as the game does (through the booster manager and the
// upgrade manager) stay clean, including the two rank values of the capacity and an
// upgrade during a boost; each corruption of a booster's effect, of the rank values or
// of a timer is reported, naming the booster or the timer and the numbers.
TEST_F(InvariantsTest, BoosterRulesHoldAndEachBreachIsReported) {
  Start(PlayScript("[0, 1]", 2.5, 12.0), MapZeroPlayer());
  ASSERT_THAT(PlayUntil(14.0), IsEmpty());
  game::BoosterManager* boosters = game::BoosterManager::Registered();
  game::UpgradeManager* upgrades = game::UpgradeManager::Registered();
  ASSERT_NE(boosters, nullptr);
  ASSERT_NE(upgrades, nullptr);
  game::SpeedBooster* speed = boosters->speedBooster.get();
  game::UnlimitedGarbageBooster* big = boosters->unlimitedGarbageBooster.get();
  game::QuickSellBooster* sell = boosters->quickSellBooster.get();
  game::PlayerMovement* movement = upgrades->playerMovement.get();
  game::TrashController* hold = upgrades->trashController.get();
  game::TimerUI* timers = boosters->timerUI.get();
  ASSERT_TRUE(speed && big && sell && movement && hold && timers && sell->garbageCan);
  ASSERT_EQ(hold->trashCanSize, 12);  // capacity rank 1 from the upgrade table
  ASSERT_EQ(movement->PlayerSpeed, 500.0f);
  using Report = std::optional<Matcher<std::string>>;
  auto clean = [] { return Report(); };
  auto says = [](const std::string& text) { return Report(StrEq(text)); };

  const std::vector<BoosterStep> steps = {
      {"the big hold started",
       [&] {
         big->ActivateBooster(true);
         return clean();
       }},
      {"the big hold below 250 while it runs",
       [&] {
         hold->SetCollecterSize(12);
         return says(
             "booster UnlimitedGarbageBooster: running but the hold's capacity is 12, not 250");
       }},
      {"the big hold restored",
       [&] {
         hold->SetCollecterSize(game::UnlimitedGarbageBooster::kBoostedCapacity);
         return clean();
       }},
      // Its end sets start + increment x rank: 13, one more than the table's 12.
      {"the big hold ended",
       [&] {
         big->DisableBooster();
         return clean();
       }},
      {"the big hold started again",
       [&] {
         big->ActivateBooster(true);
         return clean();
       }},
      // The upgrade sets the table's capacity of the new rank during the boost.
      {"a capacity upgrade during the big hold",
       [&] {
         game::CurrencyManager::Instance()->Gain(1000, game::CurrencyType::Cash);
         upgrades->UpgradeCollectorSize();
         return clean();
       }},
      {"after that upgrade, neither 250 nor a rank value",
       [&] {
         hold->SetCollecterSize(20);
         return says(
             "booster UnlimitedGarbageBooster: running but the hold's capacity is 20, not 250 (or "
             "16 after an upgrade or a new boat)");
       }},
      {"the big hold restarted",
       [&] {
         big->ActivateBooster(true);
         return clean();
       }},
      {"after the restart the rank value is not the effect any more",
       [&] {
         hold->SetCollecterSize(16);
         return says(
             "booster UnlimitedGarbageBooster: running but the hold's capacity is 16, not 250");
       }},
      {"the big hold ended at capacity rank 2",
       [&] {
         big->DisableBooster();
         return clean();
       }},
      {"the speed boost started",
       [&] {
         speed->ActivateBooster(true);
         return clean();
       }},
      {"the boost lost while it runs",
       [&] {
         movement->PlayerSpeed = 500.0f;
         return says(
             "booster SpeedBooster: running at speed rank 0 but the boat's speed is 500, not 750");
       }},
      {"the boost back",
       [&] {
         movement->PlayerSpeed = 750.0f;
         return clean();
       }},
      // The upgrade sets the plain speed of the new rank during the boost.
      {"a speed upgrade during the boost",
       [&] {
         game::CurrencyManager::Instance()->Gain(1000, game::CurrencyType::Cash);
         upgrades->UpgradeShipSpeed();
         return clean();
       }},
      {"after that upgrade, neither the boost nor the rank value",
       [&] {
         movement->PlayerSpeed = 600.0f;
         return says(
             "booster SpeedBooster: running at speed rank 1 but the boat's speed is 600, not 787.5 "
             "(or 525 after an upgrade or a new boat)");
       }},
      {"the speed boost restarted",
       [&] {
         speed->ActivateBooster(true);
         return clean();
       }},
      {"after the restart the rank value is not the boost any more",
       [&] {
         movement->PlayerSpeed = 525.0f;
         return says(
             "booster SpeedBooster: running at speed rank 1 but the boat's speed is 525, not "
             "787.5");
       }},
      {"the speed boost ended",
       [&] {
         speed->DisableBooster();
         return clean();
       }},
      {"the sell zone started",
       [&] {
         sell->ActivateBooster(true);
         return clean();
       }},
      {"the sell zone's timer stopped while it runs",
       [&] {
         timers->autoSellTimer->timerCounting = false;
         return says("booster QuickSellBooster: running but its timer is shown, stopped");
       }},
      {"the sell zone's timer counting again",
       [&] {
         timers->autoSellTimer->StartTimer();
         return clean();
       }},
      {"the sell can hidden while it runs",
       [&] {
         sell->garbageCan->gameObject()->SetActive(false);
         return says("booster QuickSellBooster: running but its sell can is hidden");
       }},
      {"the sell zone restarted",
       [&] {
         sell->ActivateBooster(true);
         return clean();
       }},
      // A new pick-up of a running sell zone (here a wheel prize) hides its can, as its
      // spawn does.
      {"the sell zone offered again while it runs",
       [&] {
         boosters->SpawnBoosterWheel(game::BoosterManager::kBoosterCount - 1);
         return clean();
       }},
      {"the sell zone ended",
       [&] {
         sell->DisableBooster();
         return clean();
       }},
  };
  for (const BoosterStep& step : steps) {
    SCOPED_TRACE(step.what);
    const Report report = step.apply();
    const std::vector<std::string> seen = PlayFrames(2);
    if (report)
      EXPECT_THAT(seen, Contains(*report));
    else
      EXPECT_THAT(seen, IsEmpty());
  }
  EXPECT_EQ(hold->trashCanSize, 16);  // the table's value at rank 2, set by the upgrade
}

// The stain follows the map model and each animal is spotted once: a block painted over
// a clean area, a dirty area's block wiped, the stain faded out over a dirty area and a
// second spotting are each reported.
TEST_F(InvariantsTest, FilthAndAnimalRulesHoldAndEachBreachIsReported) {
  Start(PlayScript("[0, 1]", 2.5, 12.0), MapZeroPlayer());
  ASSERT_THAT(PlayUntil(14.0), IsEmpty());
  game::LevelManager* lm = game::LevelManager::Registered();
  auto* level = lm ? dynamic_cast<game::LevelController*>(lm->CurrentLevel.get()) : nullptr;
  ASSERT_NE(level, nullptr);
  game::FilthManager* filth = level->_filthManager.get();
  ASSERT_NE(filth, nullptr);
  ASSERT_TRUE(filth->Painted(1)) << "area 1 is open and dirty";
  const std::vector<engine::Color> disc = filth->_filtyMask->GetPixels(335, 394, 140, 140);
  using Report = std::optional<Matcher<std::string>>;
  auto clean = [] { return Report(); };
  auto says = [](const std::string& text) { return Report(StrEq(text)); };
  const std::vector<BoosterStep> steps = {
      {"a stain over locked area 2",
       [&] {
         filth->_filtyMask->SetPixels(474, 394, 140, 140, disc);
         return says("filth: area 2 of map 0 is painted but not dirty");
       }},
      {"area 2 clean again, area 1 wiped",
       [&] {
         filth->_filtyMask->SetPixels(474, 394, 140, 140,
                                      std::vector<engine::Color>(140 * 140, engine::Color::black));
         filth->_filtyMask->SetPixels(335, 394, 140, 140,
                                      std::vector<engine::Color>(140 * 140, engine::Color::black));
         return says("filth: area 1 of map 0 is not painted but open and dirty");
       }},
      {"area 1 painted again",
       [&] {
         filth->_filtyMask->SetPixels(335, 394, 140, 140, disc);
         return clean();
       }},
      {"the stain faded out over it",
       [&] {
         filth->waterMaterial->SetFloat("_Fade", 0.0f);
         return says("filth: map 0 has a dirty area but the stain is faded out");
       }},
      {"the stain back",
       [&] {
         filth->waterMaterial->SetFloat("_Fade", 1.0f);
         return clean();
       }},
      {"a spotting with no animal newly seen",
       [&] {
         game::Critter::OnSeenAnimal.Invoke();
         return says("animals: 1 spotted but 0 newly seen");
       }},
  };
  for (const BoosterStep& step : steps) {
    SCOPED_TRACE(step.what);
    const Report report = step.apply();
    const std::vector<std::string> seen = PlayFrames(2);
    if (report)
      EXPECT_THAT(seen, Contains(*report));
    else
      EXPECT_THAT(seen, IsEmpty());
  }
}

// With three areas open and none clean (a refreshed map), the third is cleared first:
// its stain fades and the first two keep theirs, which the watch accepts.
TEST_F(InvariantsTest, AnAreaClearedOutOfOrderKeepsTheStainRulesWhole) {
  game::Save save = MapZeroPlayer();
  save.unlocked = 16843009 + 0b110;
  Start(R"({"t": 0.3, "do": "click", "target": "GameCanvas/MainMenu/PlayButton"})"
        "\n",
        save);
  ASSERT_THAT(PlayUntil(2.0), IsEmpty());
  game::LevelManager* lm = game::LevelManager::Registered();
  auto* level = lm ? dynamic_cast<game::LevelController*>(lm->CurrentLevel.get()) : nullptr;
  ASSERT_NE(level, nullptr);
  game::Progress* progress = level->_progress.get();
  game::FilthManager* filth = level->_filthManager.get();
  ASSERT_TRUE(progress && filth);
  progress->AreaCleared(3);
  EXPECT_THAT(PlayFrames(40), IsEmpty());
  EXPECT_TRUE(filth->Painted(1));
  EXPECT_TRUE(filth->Painted(2));
  EXPECT_FALSE(filth->Painted(3));
}

// The wreck crusher entered from the sea and left to run without a finger: the belt's
// scrap goes into the bin, nothing breaks; then each of its rules broken by hand.
TEST_F(InvariantsTest, CrusherRulesHoldAndEachBreachIsReported) {
  game::Save save = MapZeroPlayer();
  save.BalanceCoin = 50;
  Start(R"({"t": 0.3, "do": "click", "target": "GameCanvas/MainMenu/PlayButton"})"
        "\n",
        save);
  ASSERT_THAT(PlayUntil(2.0), IsEmpty());
  game::MinigameManager::Instance()->MiniGameScene(3, 10, false);
  ASSERT_THAT(PlayFrames(3), IsEmpty());
  auto* wreck = engine::FindObjectOfType<game::WreckMiniGame>();
  ASSERT_NE(wreck, nullptr);
  game::Crusher* press = wreck->_crusher.get();
  game::PaletteItemSpawner* spawner = wreck->_paletteItemSpawner.get();
  game::CrusherHead* head = press->crusherHead->GetComponent<game::CrusherHead>();
  game::MiniGameBalance* label = wreck->_miniGameBalance.get();
  engine::Transform* h = press->crusherHead->transform();
  using Report = std::optional<Matcher<std::string>>;
  auto clean = [] { return Report(); };
  auto says = [](const std::string& text) { return Report(HasSubstr(text)); };
  auto tap = [] {
    engine::InputFeed::PointerDown({540, 960});
    engine::InputFeed::PointerUp({540, 960});
  };
  const std::vector<BoosterStep> steps = {
      {"armed before the first tap",
       [&] {
         press->started = true;
         return says("wreck crusher: the press is armed");
       }},
      {"parked again, then the tap and four seconds of the belt",
       [&] {
         press->started = false;
         tap();
         return clean();
       }},
      {"the belt running", [&] { return clean(); }},
      {"the head lifted above its rest",
       [&] {
         h->set_position(press->_startPos + engine::Vector3(0, 1, 0));
         return says("over its lowest point, outside its travel");
       }},
      {"the head home",
       [&] {
         h->set_position(press->_startPos);
         return clean();
       }},
      {"bills with no crush",
       [&] {
         head->billsPaid += 5;
         return says("wreck crusher: 0 items crushed sent 5 bills");
       }},
      {"the label ahead of the bills",
       [&] {
         head->billsPaid -= 5;
         label->_balanceInt += 3;
         return says("wreck crusher: the money label is 3 up with 0 bills sent");
       }},
      {"a crush announced for no item",
       [&] {
         label->_balanceInt -= 3;
         game::PaletteItem::OnCrush.Invoke();
         return says("wreck crusher: 1 crushes announced for 0 items crushed");
       }},
      {"the item counted",
       [&] {
         head->crushedItems = 1;
         head->billsPaid = 3;
         return clean();
       }},
      {"an item made after the stop",
       [&] {
         wreck->StopMiniGame();
         PlayFrames(1);
         ++spawner->spawned;
         return says("wreck crusher: 1 items made after the stop");
       }},
  };
  for (const BoosterStep& step : steps) {
    SCOPED_TRACE(step.what);
    const Report report = step.apply();
    const std::vector<std::string> seen = step.what == "the belt running"
                                              ? PlayUntil(engine::Time::timeAsDouble() + 4.0)
                                              : PlayFrames(2);
    if (report)
      EXPECT_THAT(seen, Contains(*report));
    else
      EXPECT_THAT(seen, IsEmpty());
  }
  EXPECT_GT(spawner->spawned, 2);
  EXPECT_EQ(head->crushedItems, 1);
}

}  // namespace
}  // namespace app::test
