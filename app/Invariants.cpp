#include "app/Invariants.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "app/GarbageFillCommands.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nrbf/Schema.h"
#include "engine/physics/Physics.h"
#include "engine/pool/Pool.h"
#include "engine/storage/AtomicFile.h"
#include "game/boat/PlayerMovement.h"
#include "game/boat/PlayerShip.h"
#include "game/boat/TrashController.h"
#include "game/boat/UpgradeManager.h"
#include "game/boosters/BoosterManager.h"
#include "game/boosters/Boosters.h"
#include "game/boosters/Timer.h"
#include "game/boosters/TimerUI.h"
#include "game/core/CurrencyManager.h"
#include "game/core/SaveLoadManager.h"
#include "game/core/TuningKeys.h"
#include "game/drones/Claw.h"
#include "game/drones/Drone.h"
#include "game/drones/DroneZone.h"
#include "game/drones/Rent.h"
#include "game/map/Collectible.h"
#include "game/map/MapManager.h"
#include "game/map/SpawnManager.h"
#include "game/minigames/MinigameManager.h"
#include "game/prizes/WheelOfFortune.h"
#include "game/ui/CheatCodes.h"

namespace app {

namespace {

using game::Collectible;
using game::CurrencyManager;
using game::CurrencyType;
using game::SpawnManager;
using game::TrashController;

constexpr std::array<CurrencyType, 2> kCurrencies{CurrencyType::Cash, CurrencyType::Coin};

int64_t BalanceOf(const CurrencyManager& m, CurrencyType t) {
  return t == CurrencyType::Cash ? m.Balance() : m.BalanceCoin();
}

std::string Describe(const engine::GameObject* go) {
  return engine::Format("'{0}' #{1}", go->name(), go->GetInstanceID());
}

// The members in which two records differ, by their names in the file.
std::string DifferingMembers(const game::Save& a, const game::Save& b) {
  const std::vector<engine::nrbf::Value> va = game::SaveCodec::ToValues(a);
  const std::vector<engine::nrbf::Value> vb = game::SaveCodec::ToValues(b);
  const auto& members = game::SaveCodec::Schema().members;
  std::string out;
  for (std::size_t i = 0; i < va.size() && i < vb.size() && i < members.size(); ++i) {
    if (va[i] == vb[i]) continue;
    if (!out.empty()) out += ", ";
    out += members[i].name;
  }
  return out;
}

constexpr int kSpeed = 0, kHold = 1, kSell = 2;  // booster indices

// A rank's value: the upgrade table's entry, and start + increment x rank as the end of
// a booster sets it.
std::array<int32_t, 2> RankValues(const std::vector<int32_t>& table, game::TuningKey start,
                                  game::TuningKey increment, int rank) {
  const int32_t plain = game::Tuning::Int(start) + game::Tuning::Int(increment) * rank;
  if (table.empty()) return {plain, plain};
  const auto i = static_cast<std::size_t>(std::clamp(rank, 0, static_cast<int>(table.size()) - 1));
  return {table[i], plain};
}

bool IsOneOf(int64_t v, const std::array<int32_t, 2>& values) {
  return v == values[0] || v == values[1];
}

std::string Values(const std::array<int32_t, 2>& v) {
  return v[0] == v[1] ? engine::Format("{0}", v[0]) : engine::Format("{0} or {1}", v[0], v[1]);
}

}  // namespace

InvariantChecker::InvariantChecker() {
  // A manager not made yet starts from zero, which is then the opening.
  if (CurrencyManager* m = CurrencyManager::Registered()) {
    manager_ = m;
    managerSeen_ = true;
    for (std::size_t i = 0; i < kCurrencies.size(); ++i)
      expected_[i] = BalanceOf(*m, kCurrencies[i]);
  }
  areaEmptied_ = game::CheatCodes::OnAreaEmptied.Connect([this](SpawnManager* s, int32_t had) {
    std::erase_if(offCount_, [](const auto& e) { return !e.first; });
    for (auto& [ref, off] : offCount_)
      if (ref.get() == s) {
        off += had;
        return;
      }
    offCount_.emplace_back(s, had);
  });
  transaction_ = CurrencyManager::Transaction.Connect([this](int32_t amount, CurrencyType t) {
    if (t == CurrencyType::Cash) expected_[0] += amount;
    if (t == CurrencyType::Coin) expected_[1] += amount;
    if (wheel_.paying) wheel_.moved[t == CurrencyType::Cash ? 0 : 1] += amount;
  });

  // A file that is there and readable at the start must stay so; one that is not is the
  // game's to set aside when it loads.
  if (game::SaveLoadManager::Exists()) {
    engine::ReadResult r = engine::ReadFileBytes(game::SaveLoadManager::SavePath());
    if (r.ok()) {
      try {
        game::SaveCodec::Decode(r.bytes);
        saveExpected_ = true;
      } catch (const std::exception&) {
        // Expected only once a write has succeeded.
      }
    }
  }
  saveConnection_ =
      game::SaveLoadManager::OnSaveWritten.Connect([this](const game::Save& save, bool ok) {
        saveWritten_ = true;
        if (ok) {
          lastWritten_ = save;
          saveExpected_ = true;
        } else {
          failedWrites_.push_back(
              engine::Format("save: a write of {0} failed", game::SaveLoadManager::SavePath()));
        }
      });
  // An upgrade during a boost of its kind sets the rank value; the booster's watch
  // notes it (the booster is looked up when the upgrade happens).
  auto noteUpgrade = [this](int index) {
    game::BoosterManager* m = game::BoosterManager::Registered();
    const game::BoosterBase* b = m ? m->Booster(index) : nullptr;
    if (b && b->activated) boosterWatch_[static_cast<std::size_t>(index)].rankValueSet = true;
  };
  upgradeSpeed_ = game::UpgradeManager::OnUpgradeShip.Connect([=] { noteUpgrade(kSpeed); });
  upgradeCapacity_ = game::UpgradeManager::OnUpgradeCollector.Connect([=] { noteUpgrade(kHold); });
  WatchWheel();
  mapChange_ = game::MapManager::OnChangeLevel.Connect([this](int) { mapChanged_ = true; });
  mainSwitched_ = game::MinigameManager::OnMainSceneSwitched.Connect([this](bool off) {
    if (off) {
      FindSpawnersAndHolds();
      mainSnapshot_ = SnapshotMain();
      return;
    }
    CompareMain("after the mini-game", mainReturn_);
    mainSnapshot_ = MainSnapshot{};
  });
}

InvariantChecker::~InvariantChecker() {
  transaction_.Disconnect();
  saveConnection_.Disconnect();
  mainSwitched_.Disconnect();
  upgradeSpeed_.Disconnect();
  upgradeCapacity_.Disconnect();
  spinStarted_.Disconnect();
  prizePaying_.Disconnect();
  prizePaid_.Disconnect();
  mapChange_.Disconnect();
}

std::vector<std::string> InvariantChecker::CheckFrame() {
  ++frames_;
  std::vector<std::string> out;
  CheckLedger(out);
  const bool countPieces = (frames_ - 1) % kScanFrames == 0;
  auto gone = [](const auto& refs) {
    return std::any_of(refs.begin(), refs.end(), [](const auto& r) { return !r.get(); });
  };
  if ((frames_ - 1) % kFindFrames == 0 || gone(spawners_) || gone(holds_) || gone(claws_) ||
      (countPieces && holds_.empty()))
    FindSpawnersAndHolds();
  CheckHolds(countPieces, out);
  CheckSpawners(out);
  game::MinigameManager* minigames = game::MinigameManager::Registered();
  if (countPieces && !(minigames && minigames->mainSwitchedOff())) CheckPoolsAndPieces(out);
  CheckSaveFile(out);
  CheckBoosters(out);
  CheckWheel(out);
  quests_.Check(out);
  CheckDrones(out);
  CheckLateJoins(out);
  CheckMiniGame(out);
  crusher_.Check(out);
  filth_.Check(out);
  shredder_.Check(out);
  violations_ += static_cast<long long>(out.size());
  return out;
}

void InvariantChecker::CheckLedger(std::vector<std::string>& out) {
  CurrencyManager* m = CurrencyManager::Registered();
  if (!m) {
    // The manager is gone (its world was torn down); the next one starts from zero.
    if (managerSeen_) expected_ = {0, 0};
    managerSeen_ = false;
    manager_ = nullptr;
    return;
  }
  if (managerSeen_ && m != manager_.get()) {
    // Replaced between two checks: the amounts of this frame cannot be told apart between
    // the old manager and the new one, so the new one's balances open a new ledger.
    manager_ = m;
    for (std::size_t i = 0; i < kCurrencies.size(); ++i)
      expected_[i] = BalanceOf(*m, kCurrencies[i]);
    return;
  }
  manager_ = m;
  managerSeen_ = true;
  for (std::size_t i = 0; i < kCurrencies.size(); ++i) {
    const char* name = game::CurrencyTypeName(kCurrencies[i]);
    const int64_t balance = BalanceOf(*m, kCurrencies[i]);
    if (balance != expected_[i]) {
      out.push_back(engine::Format("ledger {0}: balance {1} but the transactions add up to {2}",
                                   name, balance, expected_[i]));
      // Reported once: the ledger goes on from the balance as it now is.
      expected_[i] = balance;
    }
    if (balance < 0)
      out.push_back(engine::Format("ledger {0}: balance {1} is negative", name, balance));
  }
}

void InvariantChecker::FindSpawnersAndHolds() {
  spawners_.clear();
  holds_.clear();
  claws_.clear();
  for (engine::GameObject* go : engine::World::Get().allGameObjects()) {
    if (!go) continue;
    for (const auto& c : go->components()) {
      if (auto* s = dynamic_cast<SpawnManager*>(c.get()))
        spawners_.emplace_back(s);
      else if (auto* h = dynamic_cast<TrashController*>(c.get()))
        holds_.emplace_back(h);
      else if (auto* claw = dynamic_cast<game::Claw*>(c.get()))
        claws_.emplace_back(claw);
    }
  }
  // A hold found again keeps its history (a load left above a capacity that shrank
  // stays allowed while it goes down); the others' is forgotten.
  std::unordered_set<const TrashController*> found;
  for (const engine::Ref<TrashController>& h : holds_) found.insert(h.get());
  std::erase_if(lastLoad_, [&](const auto& e) { return !found.count(e.first); });
  std::erase_if(lastCapacity_, [&](const auto& e) { return !found.count(e.first); });
}

void InvariantChecker::CheckHolds(bool noteHeld, std::vector<std::string>& out) {
  held_.clear();
  unloadingAnchors_.clear();
  // The unloading resets the load and empties the list in the frame it begins (pieces
  // scooped up while it runs are the next load), so the load matches the list in every
  // frame, unloading or not.
  for (const engine::Ref<TrashController>& ref : holds_) {
    const TrashController* h = ref.get();
    if (!h) continue;
    int64_t weight = 0;
    for (const engine::Ref<Collectible>& r : h->trashes)
      if (const Collectible* c = r.get()) {
        weight += c->trashWeight;
        if (noteHeld) held_.insert(c);
      }
    if (h->trashCounter != weight)
      out.push_back(engine::Format("hold {0}: load {1} but the pieces held weigh {2}",
                                   Describe(h->gameObject()), h->trashCounter, weight));
    // A piece that does not fit stays in the water, so a heavy one never overfills it;
    // a load left above a capacity that shrank only goes down.
    // The capacity may shrink in the frame a piece came in (an upgrade during the big
    // hold), so growth is held against the larger of the two capacities.
    auto last = lastLoad_.find(h);
    const bool grew = last == lastLoad_.end() || h->trashCounter > last->second;
    auto lastCap = lastCapacity_.find(h);
    const int32_t roomFor = lastCap == lastCapacity_.end()
                                ? h->trashCanSize
                                : std::max(h->trashCanSize, lastCap->second);
    lastCapacity_[h] = h->trashCanSize;
    if (h->trashCounter < 0 || (h->trashCounter > roomFor && grew))
      out.push_back(engine::Format("hold {0}: load {1} outside the capacity {2}",
                                   Describe(h->gameObject()), h->trashCounter, h->trashCanSize));
    lastLoad_[h] = h->trashCounter;
    if (noteHeld && h->_inEmptyTrash)
      unloadingAnchors_.insert(h->trashCollectPosition.get() ? h->trashCollectPosition.get()
                                                             : h->transform());
  }
  // A claw's pieces are held like a hold's, and those it is handing to a bin are excused
  // the same way.
  for (const engine::Ref<game::Claw>& ref : claws_) {
    const game::Claw* claw = ref.get();
    if (!claw || !noteHeld) continue;
    for (const engine::Ref<Collectible>& r : claw->trashes)
      if (const Collectible* c = r.get()) held_.insert(c);
    if (claw->leavingPieces() > 0) unloadingAnchors_.insert(claw->transform());
  }
}

int32_t InvariantChecker::OffCount(const SpawnManager* s) const {
  for (const auto& [ref, off] : offCount_)
    if (ref.get() == s) return off;
  return 0;
}

void InvariantChecker::CheckSpawners(std::vector<std::string>& out) {
  // The first scatters come up a budget a frame, shared by the open areas: from the
  // frame pieces are first waiting, everything queued since must be up within the frames
  // the budget needs for it plus a second's worth.
  constexpr uint64_t kSlackFrames = 60;
  int32_t toCome = 0;
  for (const engine::Ref<SpawnManager>& ref : spawners_) {
    const SpawnManager* s = ref.get();
    if (!s || !s->isActiveAndEnabled()) continue;
    const int32_t left = s->scatterLeft();
    toCome += left;
    auto it = std::find_if(scatterSeen_.begin(), scatterSeen_.end(),
                           [s](const auto& e) { return e.first.get() == s; });
    if (it == scatterSeen_.end()) it = scatterSeen_.insert(scatterSeen_.end(), {ref, 0});
    if (left > it->second) scatterQueued_ += left - it->second;  // queued since the last check
    it->second = left;
  }
  const uint64_t frame = engine::Time::frameCount();
  if (toCome == 0) {
    scatterFrom_ = 0;
    scatterQueued_ = 0;
    scatterSeen_.clear();
  } else {
    if (scatterFrom_ == 0) scatterFrom_ = frame;
    const auto per = static_cast<uint64_t>(SpawnManager::kScatterPerFrame);
    const uint64_t allowed = (static_cast<uint64_t>(scatterQueued_) + per - 1) / per + kSlackFrames;
    if (frame - scatterFrom_ > allowed)
      out.push_back(engine::Format(
          "{0} pieces of open areas still to come up {1} frames after pieces were first "
          "seen waiting ({2} queued since, which the budget brings up in {3})",
          toCome, frame - scatterFrom_, scatterQueued_, allowed - kSlackFrames));
  }
  for (const engine::Ref<SpawnManager>& ref : spawners_) {
    const SpawnManager* s = ref.get();
    if (!s) continue;
    const int32_t count = s->currentTrashOnThisArea;
    const int32_t pending = s->pendingReplacements();
    // A tutorial area scatters its pieces with a cap of 0, which only stops it from
    // replacing them: there the bound is the first scatter.
    const int32_t cap = s->tutorial ? s->spawnNumber : s->maxTrashOnThisArea;
    if (pending < 0)
      out.push_back(
          engine::Format("spawner area {0}: {1} pending replacements", s->areaNumber, pending));
    const int32_t off = OffCount(s);
    if (count + off < 0 || count > cap + pending)
      out.push_back(
          engine::Format("spawner area {0}: count {1} outside {2} to cap {3} + {4} pending",
                         s->areaNumber, count, -off, cap, pending));
  }
}

void InvariantChecker::CheckPoolsAndPieces(std::vector<std::string>& out) {
  // Live pieces: active and not yet sold, floating or held. Every piece comes from a
  // pool, so the pool's list of instances is the list of pieces. An unloading takes the
  // area counts down for its whole load at once, then hands the pieces to the bin one a
  // frame or two; those still waiting hang on the hold's anchor, off its list and not
  // yet sold, and are already out of the count. Only an unloading hold excuses them.
  std::unordered_map<const SpawnManager*, int32_t> live;
  live.reserve(spawners_.size());
  // Pool::Root() makes a root when there is none, so it is asked for only once a parked
  // instance shows that one exists.
  const engine::Transform* root = nullptr;
  engine::Pool::ForEachInstance(
      [&](const engine::GameObject* go, bool spawned, std::string_view pool) {
        if (spawned) {
          if (!go->activeInHierarchy()) {
            out.push_back(engine::Format("pool '{0}': {1} is out but inactive in the hierarchy",
                                         pool, Describe(go)));
            return;
          }
          const Collectible* c = go->GetComponent<Collectible>();
          if (!c || c->trashed()) return;
          const SpawnManager* from = c->spawnedFrom.get();
          if (!from) return;
          if (!unloadingAnchors_.empty() && unloadingAnchors_.contains(go->transform()->parent()) &&
              !held_.contains(c))
            return;
          ++live[from];
          return;
        }
        if (!root) root = engine::Pool::Root();
        if (go->activeSelf())
          out.push_back(engine::Format("pool '{0}': {1} is parked but active", pool, Describe(go)));
        if (go->transform()->parent() != root)
          out.push_back(engine::Format("pool '{0}': {1} is parked outside the pool root", pool,
                                       Describe(go)));
      });
  const bool known = std::all_of(live.begin(), live.end(), [this](const auto& kv) {
    return std::any_of(spawners_.begin(), spawners_.end(),
                       [&](const engine::Ref<SpawnManager>& r) { return r.get() == kv.first; });
  });
  if (!known) FindSpawnersAndHolds();
  for (const engine::Ref<SpawnManager>& ref : spawners_) {
    const SpawnManager* s = ref.get();
    if (!s) continue;
    auto it = live.find(s);
    const int32_t n = it == live.end() ? 0 : it->second;
    const int32_t off = OffCount(s);
    if (n != s->currentTrashOnThisArea + off)
      out.push_back(
          off == 0 ? engine::Format("spawner area {0}: count {1} but {2} live pieces",
                                    s->areaNumber, s->currentTrashOnThisArea, n)
                   : engine::Format("spawner area {0}: count {1} + {2} emptied by the cheat but "
                                    "{3} live pieces",
                                    s->areaNumber, s->currentTrashOnThisArea, off, n));
  }
}

void InvariantChecker::CheckSaveFile(std::vector<std::string>& out) {
  for (std::string& f : failedWrites_) out.push_back(std::move(f));
  failedWrites_.clear();
  const bool due = saveWritten_ || (saveExpected_ && frames_ % kSaveCheckFrames == 0);
  saveWritten_ = false;
  if (!due || !saveExpected_) return;
  const std::string path = game::SaveLoadManager::SavePath();
  engine::ReadResult r = engine::ReadFileBytes(path);
  if (r.status == engine::ReadStatus::Missing) {
    out.push_back(engine::Format("save: {0} is missing", path));
    return;
  }
  if (!r.ok()) {
    out.push_back(engine::Format("save: {0} cannot be read: {1}", path, r.error));
    return;
  }
  game::Save onDisk;
  try {
    onDisk = game::SaveCodec::Decode(r.bytes);
  } catch (const std::exception& e) {
    out.push_back(engine::Format("save: {0} ({1} bytes) does not decode: {2}", path, r.bytes.size(),
                                 e.what()));
    return;
  }
  if (lastWritten_ && !(onDisk == *lastWritten_))
    out.push_back(engine::Format("save: {0} differs from the last record written in {1}", path,
                                 DifferingMembers(onDisk, *lastWritten_)));
}

void InvariantChecker::CheckTimers(const game::BoosterManager& boosters,
                                   std::vector<std::string>& out) {
  const game::TimerUI* ui = boosters.timerUI.get();
  if (!ui) return;
  const std::array<const game::Timer*, 4> timers{ui->speedBoosterTimer.get(),
                                                 ui->unlimitedCanTimer.get(),
                                                 ui->autoSellTimer.get(), ui->droneTimer.get()};
  for (std::size_t i = 0; i < timers.size(); ++i) {
    const game::Timer* t = timers[i];
    if (!t) continue;
    if (t->tempTime < 0.0f)
      out.push_back(engine::Format("timer {0}: {1} s left, below zero", Describe(t->gameObject()),
                                   t->tempTime));
    // The drone rental sets its own time; a booster only ever (re)starts at full length.
    if (i < 3 && t->tempTime > t->givenTime)
      out.push_back(engine::Format("timer {0}: {1} s left, above its full length {2}",
                                   Describe(t->gameObject()), t->tempTime, t->givenTime));
  }
}

void InvariantChecker::CheckBoosters(std::vector<std::string>& out) {
  game::BoosterManager* boosters = game::BoosterManager::Registered();
  if (!boosters) return;
  CheckTimers(*boosters, out);
  game::UpgradeManager* um = game::UpgradeManager::Registered();
  game::PlayerMovement* movement = um ? um->playerMovement.get() : nullptr;
  game::TrashController* hold = um ? um->trashController.get() : nullptr;
  // A new boat is set up at its rank values, boost or not.
  const bool newBoat = movement != boatMovement_.get();
  const bool newHold = hold != boatHold_.get();
  boatMovement_ = movement;
  boatHold_ = hold;

  for (int i = 0; i < game::BoosterManager::kBoosterCount; ++i) {
    const game::BoosterBase* b = boosters->Booster(i);
    if (!b) continue;
    BoosterWatch& w = boosterWatch_[static_cast<std::size_t>(i)];
    const game::BoosterTimer* timer = b->boosterTimer.get();
    const float left = timer ? timer->tempTime : 0.0f;
    // A restart applies the effect afresh, at full length.
    // (A timer shown for the first time takes its full length a frame late.)
    const bool restarted =
        b->activated && w.running && w.timeLeft > 0.0f && left > w.timeLeft + 1e-4f;
    if (!b->activated || restarted) w.rankValueSet = w.respawned = false;
    // An activation hides the pick-up, so one on the water was spawned during the run.
    if (b->activated && b->model && b->model->activeSelf()) w.respawned = true;
    if (b->activated && ((i == kSpeed && newBoat) || (i == kHold && newHold)))
      w.rankValueSet = true;
    w.running = b->activated;
    w.timeLeft = left;

    const std::string name = b->KeyName();
    if (b->activated) {
      if (!timer)
        out.push_back(engine::Format("booster {0}: running without a timer", name));
      else if (!timer->gameObject()->activeSelf() || !timer->timerCounting ||
               timer->boosterBase.get() != b)
        out.push_back(
            engine::Format("booster {0}: running but its timer is {1}{2}{3}", name,
                           timer->gameObject()->activeSelf() ? "shown" : "hidden",
                           timer->timerCounting ? ", counting" : ", stopped",
                           timer->boosterBase.get() == b ? "" : ", owned by another booster"));
    } else if (timer && timer->gameObject()->activeSelf()) {
      out.push_back(engine::Format("booster {0}: stopped but its timer shows", name));
    }
  }

  const game::SpeedBooster* speed = boosters->speedBooster.get();
  if (movement && speed) {
    const int rank = game::PlayerShip::shipSpeedRank;
    const std::array<int32_t, 2> plain = RankValues(um->shipSpeeds, game::TuningKey::SpeedStart,
                                                    game::TuningKey::SpeedIncrement, rank);
    const float v = movement->PlayerSpeed;
    const bool atRank = v == static_cast<float>(plain[0]) || v == static_cast<float>(plain[1]);
    if (speed->activated) {
      const float boosted =
          std::min(game::SpeedBooster::kSpeedCap, speed->speedBoost * static_cast<float>(plain[1]));
      const bool reset = boosterWatch_[kSpeed].rankValueSet;
      if (std::abs(v - boosted) > 1e-3f && !(reset && atRank))
        out.push_back(engine::Format(
            "booster SpeedBooster: running at speed rank {0} but the boat's speed is {1}, not "
            "{2}{3}",
            rank, v, boosted,
            reset ? engine::Format(" (or {0} after an upgrade or a new boat)", Values(plain))
                  : std::string()));
    } else if (!atRank) {
      out.push_back(engine::Format(
          "booster SpeedBooster: stopped but the boat's speed is {0}, not {1} of speed rank {2}", v,
          Values(plain), rank));
    }
  }

  const game::UnlimitedGarbageBooster* big = boosters->unlimitedGarbageBooster.get();
  if (hold && hold->started() && big) {
    const int rank = game::PlayerShip::shipSizeRank;
    const std::array<int32_t, 2> plain =
        RankValues(um->collectorSizes, game::TuningKey::CapacityStart,
                   game::TuningKey::CapacityIncrement, rank);
    const int32_t c = hold->trashCanSize;
    if (big->activated) {
      const bool reset = boosterWatch_[kHold].rankValueSet;
      if (c != game::UnlimitedGarbageBooster::kBoostedCapacity && !(reset && IsOneOf(c, plain)))
        out.push_back(engine::Format(
            "booster UnlimitedGarbageBooster: running but the hold's capacity is {0}, not "
            "{1}{2}",
            c, game::UnlimitedGarbageBooster::kBoostedCapacity,
            reset ? engine::Format(" (or {0} after an upgrade or a new boat)", Values(plain))
                  : std::string()));
    } else if (!IsOneOf(c, plain)) {
      out.push_back(engine::Format(
          "booster UnlimitedGarbageBooster: stopped but the hold's capacity is {0}, not {1} of "
          "capacity rank {2}",
          c, Values(plain), rank));
    }
  }

  if (const game::QuickSellBooster* sell = boosters->quickSellBooster.get()) {
    const engine::Transform* can = sell->garbageCan.get();
    const bool shown = can && can->gameObject()->activeSelf();
    if (sell->activated && can && !shown && !boosterWatch_[kSell].respawned)
      out.push_back("booster QuickSellBooster: running but its sell can is hidden");
    else if (!sell->activated && shown)
      out.push_back("booster QuickSellBooster: stopped but its sell can is out");
  }
}

void InvariantChecker::WatchWheel() {
  using Wheel = game::WheelOfFortune;
  spinStarted_ = Wheel::OnSpinStarted.Connect(
      [this](int sector) { wheel_.unpaid.emplace_back(sector, engine::Time::timeAsDouble()); });
  prizePaying_ = Wheel::OnPrizePaying.Connect([this](int) {
    wheel_.paying = true;
    wheel_.moved = {0, 0};
    CurrencyManager* m = CurrencyManager::Registered();
    wheel_.before = {m ? m->Balance() : 0, m ? m->BalanceCoin() : 0};
  });
  prizePaid_ = Wheel::OnPrizePaid.Connect([this](int sector) {
    wheel_.paying = false;
    std::vector<std::string>& f = wheel_.faults;
    if (sector < 0 || sector >= Wheel::kSectors) {
      f.push_back(engine::Format("wheel: paid sector {0}, which the wheel has not", sector));
      return;
    }
    if (wheel_.unpaid.empty()) {
      f.push_back(engine::Format("wheel: sector {0} paid without a spin waiting for it", sector));
    } else {
      const int drawn = wheel_.unpaid.front().first;
      wheel_.unpaid.erase(wheel_.unpaid.begin());
      if (drawn != sector)
        f.push_back(engine::Format("wheel: drew sector {0} but paid sector {1}", drawn, sector));
    }
    const Wheel::SectorPrize& p = Wheel::kPrizes[static_cast<std::size_t>(sector)];
    // A balance stops at its limit: the prize is what fits.
    constexpr int64_t kLimit = std::numeric_limits<int32_t>::max();
    const int64_t cash = p.kind == Wheel::PrizeKind::Cash
                             ? std::min<int64_t>(p.amount, kLimit - wheel_.before[0])
                             : 0;
    const int64_t coins = p.kind == Wheel::PrizeKind::Coins
                              ? std::min<int64_t>(p.amount, kLimit - wheel_.before[1])
                              : 0;
    if (wheel_.moved[0] != cash || wheel_.moved[1] != coins)
      f.push_back(engine::Format("wheel: sector {0} paid {1} cash and {2} coins, not {3} and {4}",
                                 sector, wheel_.moved[0], wheel_.moved[1], cash, coins));
    if (p.kind == Wheel::PrizeKind::Booster) {
      game::BoosterManager* m = game::BoosterManager::Registered();
      const game::BoosterBase* b = m ? m->Booster(p.amount) : nullptr;
      if (!b || !b->offered() || b->Entry() != 0 ||
          b->timer != game::BoosterManager::kWheelOfferTime)
        f.push_back(engine::Format("wheel: sector {0} should offer booster {1} free for {2} s",
                                   sector, p.amount, game::BoosterManager::kWheelOfferTime));
    }
  });
}

void InvariantChecker::CheckWheel(std::vector<std::string>& out) {
  // A spin turns for at most WheelOfFortune::kMaxSpin; a frame's slack on top.
  constexpr double kPayBy = game::WheelOfFortune::kMaxSpin + 0.5;
  const double now = engine::Time::timeAsDouble();
  for (auto& [sector, at] : wheel_.unpaid)
    if (at >= 0.0 && now - at > kPayBy) {
      out.push_back(engine::Format("wheel: the spin for sector {0} has not paid after {1} s",
                                   sector, kPayBy));
      at = -1.0;  // reported once
    }
  for (std::string& f : wheel_.faults) out.push_back(std::move(f));
  wheel_.faults.clear();
}

void InvariantChecker::CheckLateJoins(std::vector<std::string>& out) {
  // A step takes a few hundred in: a queue that stays up for a second of play means
  // bodies that should be in the simulation by now are not.
  constexpr double kLongestWait = 1.0;  // seconds of game time
  const std::size_t waiting = engine::Physics::bodiesWaitingToJoin();
  const double now = engine::Time::timeAsDouble();
  if (waiting == 0) {
    lateSince_ = -1;
    return;
  }
  if (lateSince_ < 0) lateSince_ = now;
  if (now - lateSince_ > kLongestWait) {
    out.push_back(engine::Format("{0} bodies have waited over {1} s to join the physics", waiting,
                                 kLongestWait));
    lateSince_ = now;  // once a second, not every frame
  }
}

void InvariantChecker::CheckDrones(std::vector<std::string>& out) {
  for (const engine::Ref<game::Claw>& ref : claws_) {
    const game::Claw* claw = ref.get();
    if (!claw) continue;
    int64_t weight = 0;
    for (const engine::Ref<Collectible>& r : claw->trashes)
      if (const Collectible* c = r.get()) weight += c->trashWeight;
    if (claw->trashCounter != weight)
      out.push_back(engine::Format("claw {0}: load {1} but the pieces held weigh {2}",
                                   Describe(claw->gameObject()), claw->trashCounter, weight));
    if (claw->trashCounter < 0 || claw->trashCounter > claw->trashCanSize)
      out.push_back(engine::Format("claw {0}: load {1} outside 0 to {2}",
                                   Describe(claw->gameObject()), claw->trashCounter,
                                   claw->trashCanSize));
  }
  const game::Rent* rent = engine::FindObjectOfType<game::Rent>(true);
  const bool rented = rent && rent->droneActive;
  if (mapChanged_) {
    mapChanged_ = false;
    const game::DroneTimer* t = rent ? rent->_droneTimer.get() : nullptr;
    if (rented || (t && t->timerCounting))
      out.push_back(engine::Format("drone: the rental {0} after a map change",
                                   rented ? "still runs" : "ended but its timer counts"));
  }
  const game::DroneZone* zone = engine::FindObjectOfType<game::DroneZone>();
  const game::Drone* drone = zone ? zone->_drone.get() : nullptr;
  // Its pad is taken when it starts.
  if (!drone || rented || !drone->started()) return;
  const bool parked = drone->State == game::Drone::DroneState::StandBy && drone->atBase();
  if (!parked && !drone->outOfBattery)
    out.push_back(engine::Format(
        "drone {0}: not rented, yet neither on its pad nor out of battery on its way home",
        Describe(drone->gameObject())));
}

}  // namespace app

namespace app {

InvariantChecker::MainSnapshot InvariantChecker::SnapshotMain() const {
  MainSnapshot s;
  s.taken = true;
  if (const TrashController* hold = boatHold_.get()) {
    s.boat = hold->transform()->position();
    s.load = hold->trashCounter;
  } else if (!holds_.empty() && holds_.front().get()) {
    s.boat = holds_.front()->transform()->position();
    s.load = holds_.front()->trashCounter;
  }
  for (const engine::Ref<SpawnManager>& ref : spawners_)
    if (const SpawnManager* sp = ref.get())
      s.spawners.push_back(
          {sp->currentTrashOnThisArea, sp->maxTrashOnThisArea, sp->pendingReplacements()});
  return s;
}

void InvariantChecker::CompareMain(const char* when, std::vector<std::string>& out) const {
  if (!mainSnapshot_.taken) return;
  const MainSnapshot now = SnapshotMain();
  if ((now.boat - mainSnapshot_.boat).magnitude() > 1e-4f)
    out.push_back(engine::Format("main scene {0}: the boat moved from ({1}, {2}) to ({3}, {4})",
                                 when, mainSnapshot_.boat.x, mainSnapshot_.boat.z, now.boat.x,
                                 now.boat.z));
  if (now.load != mainSnapshot_.load)
    out.push_back(engine::Format("main scene {0}: the hold's load went from {1} to {2}", when,
                                 mainSnapshot_.load, now.load));
  if (now.spawners != mainSnapshot_.spawners)
    out.push_back(engine::Format(
        "main scene {0}: a spawner's count, cap or waiting replacements changed", when));
}

void InvariantChecker::CheckMiniGame(std::vector<std::string>& out) {
  for (std::string& m : mainReturn_) out.push_back(std::move(m));
  mainReturn_.clear();
  game::MinigameManager* m = game::MinigameManager::Registered();
  if (m && m->miniGameLoaded()) CheckGarbageFill(out);
  if (!m || !m->mainSwitchedOff()) return;
  if (engine::Scene* main = m->mainScene())
    for (const engine::GameObject* root : main->GetRootGameObjects())
      if (root->activeSelf())
        out.push_back(engine::Format("main scene during the mini-game: {0} is on", Describe(root)));
  CompareMain("during the mini-game", out);
}

}  // namespace app
