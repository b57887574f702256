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
#include "engine/pool/Pool.h"
#include "game/boat/TrashController.h"
#include "game/core/CurrencyManager.h"
#include "game/core/Save.h"
#include "game/core/SaveLoadManager.h"
#include "game/map/Collectible.h"
#include "game/map/SpawnManager.h"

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

}  // namespace
}  // namespace app::test
