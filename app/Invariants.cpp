#include "app/Invariants.h"

#include <algorithm>
#include <exception>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nrbf/Schema.h"
#include "engine/pool/Pool.h"
#include "engine/storage/AtomicFile.h"
#include "game/boat/TrashController.h"
#include "game/core/CurrencyManager.h"
#include "game/core/SaveLoadManager.h"
#include "game/map/Collectible.h"
#include "game/map/SpawnManager.h"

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

}  // namespace

InvariantChecker::InvariantChecker() {
  // A manager not made yet starts from zero, which is then the opening.
  if (CurrencyManager* m = CurrencyManager::Registered()) {
    manager_ = m;
    managerSeen_ = true;
    for (std::size_t i = 0; i < kCurrencies.size(); ++i)
      expected_[i] = BalanceOf(*m, kCurrencies[i]);
  }
  transaction_ = CurrencyManager::Transaction.Connect([this](int32_t amount, CurrencyType t) {
    if (t == CurrencyType::Cash) expected_[0] += amount;
    if (t == CurrencyType::Coin) expected_[1] += amount;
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
}

InvariantChecker::~InvariantChecker() {
  transaction_.Disconnect();
  saveConnection_.Disconnect();
}

std::vector<std::string> InvariantChecker::CheckFrame() {
  ++frames_;
  std::vector<std::string> out;
  CheckLedger(out);
  const bool countPieces = (frames_ - 1) % kScanFrames == 0;
  auto gone = [](const auto& refs) {
    return std::any_of(refs.begin(), refs.end(), [](const auto& r) { return !r.get(); });
  };
  if ((frames_ - 1) % kFindFrames == 0 || gone(spawners_) || gone(holds_) ||
      (countPieces && holds_.empty()))
    FindSpawnersAndHolds();
  CheckHolds(countPieces, out);
  CheckSpawners(out);
  if (countPieces) CheckPoolsAndPieces(out);
  CheckSaveFile(out);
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
  for (engine::GameObject* go : engine::World::Get().allGameObjects()) {
    if (!go) continue;
    for (const auto& c : go->components()) {
      if (auto* s = dynamic_cast<SpawnManager*>(c.get()))
        spawners_.emplace_back(s);
      else if (auto* h = dynamic_cast<TrashController*>(c.get()))
        holds_.emplace_back(h);
    }
  }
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
    // A piece that does not fit stays in the water, so a heavy one never overfills it.
    if (h->trashCounter < 0 || h->trashCounter > h->trashCanSize)
      out.push_back(engine::Format("hold {0}: load {1} outside the capacity {2}",
                                   Describe(h->gameObject()), h->trashCounter, h->trashCanSize));
    if (noteHeld && h->_inEmptyTrash)
      unloadingAnchors_.insert(h->trashCollectPosition.get() ? h->trashCollectPosition.get()
                                                             : h->transform());
  }
}

void InvariantChecker::CheckSpawners(std::vector<std::string>& out) {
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
    if (count < 0 || count > cap + pending)
      out.push_back(engine::Format("spawner area {0}: count {1} outside 0 to cap {2} + {3} pending",
                                   s->areaNumber, count, cap, pending));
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
    if (n != s->currentTrashOnThisArea)
      out.push_back(engine::Format("spawner area {0}: count {1} but {2} live pieces", s->areaNumber,
                                   s->currentTrashOnThisArea, n));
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

}  // namespace app
