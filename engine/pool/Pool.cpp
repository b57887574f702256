/*
 * Hands out prefab instances and takes them back for reuse, so that a spawn builds a new object
 * only when none is parked. All bookkeeping lives in one State: a record per instance, found by
 * KeyOf, points to the pool whose parked list the object returns to. Despawning notifies the
 * object, deactivates it and moves it under a shared root; a delayed despawn waits in a queue that
 * RunPending works off at the end of a frame. Every public call goes through Sync first, so none
 * acts on records of a world that is gone.
 */
#include "engine/pool/Pool.h"

#include <algorithm>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {

uint64_t KeyOf(const GameObject* go) {
  // Slot 3 with generation 2 gives 0x300000002. A new object in a reused slot has another
  // generation, and so another key.
  return (static_cast<uint64_t>(go->slot()) << 32) | go->generation();
}

// What the pool knows about one object, parked or out. The pool field is an index into
// State::pools, and the local pose is the template's own, restored by spawns that give no
// placement.
struct Instance {
  Ref<GameObject> go;
  int pool = 0;
  bool spawned = false;
  uint32_t serial = 0;  // moves on at every spawn, so a stale delayed despawn is ignored
  Vector3 localPosition;
  Quaternion localRotation;
};

struct PoolRecord {
  std::string name;
  Prefab prefab;
  std::vector<Ref<GameObject>> parked;
};

struct PendingDespawn {
  Ref<GameObject> go;
  double at;
  uint32_t serial;
};

struct State {
  Ref<GameObject> root;
  bool rootMade = false;
  std::vector<PoolRecord> pools;
  // Pools are only ever appended until Sync clears everything, so these indices and those in
  // Instance stay valid.
  std::unordered_map<std::string, int> byName;
  std::unordered_map<uint64_t, Instance> instances;
  // The records of freed instances are dropped once the table has doubled since the
  // last time (a record's key never comes back, every reader checks its `go`): a level
  // that fills thousands of instances does not walk the table at each one.
  std::size_t dropAt = 0;
  std::vector<PendingDespawn> pending;
  // The hook's lambda holds the only lasting strong reference, so this expires once the world
  // drops its hooks.
  std::weak_ptr<int> hookToken;
  bool hooked = false;
};

State& S() {
  static State state;
  return state;
}

void RunPending();

// Forgets the pools of a torn-down world and (re)installs the delayed-despawn hook.
void Sync() {
  State& s = S();
  bool hookLost = s.hooked && s.hookToken.expired();
  bool rootLost = s.rootMade && !s.root.get();
  if (hookLost || rootLost) {
    s.pools.clear();
    s.byName.clear();
    s.instances.clear();
    s.dropAt = 0;
    s.pending.clear();
    s.root.reset();
    s.rootMade = false;
  }
  // If only the root was lost, the old hook is still installed, and a second one would run the
  // queue twice per frame.
  if (!s.hooked || hookLost) {
    auto token = std::make_shared<int>(0);
    s.hookToken = token;
    World::Get().AddHook(FramePhase::EndOfFrame, [token] { RunPending(); });
    s.hooked = true;
  }
}

Transform* RootTransform() {
  State& s = S();
  if (GameObject* r = s.root.get()) return r->transform();
  GameObject* r = GameObject::Create("[Pool]");
  DontDestroyOnLoad(r);
  s.root = r;
  s.rootMade = true;
  return r->transform();
}

// Pools go by template name, so prefabs of the same name share one. The reference lasts only until
// another pool is added, which may move the vector.
PoolRecord& PoolFor(const Prefab& prefab) {
  State& s = S();
  auto it = s.byName.find(prefab.name);
  if (it != s.byName.end()) return s.pools[static_cast<std::size_t>(it->second)];
  s.byName.emplace(prefab.name, static_cast<int>(s.pools.size()));
  s.pools.push_back({prefab.name, prefab, {}});
  return s.pools.back();
}

// Components of go and its children (active or not) that implement IPoolable.
void Notify(GameObject* go, bool spawned) {
  // The size is read again on each pass because a callback may add components.
  for (std::size_t i = 0; i < go->components().size(); ++i) {
    if (auto* p = dynamic_cast<IPoolable*>(go->components()[i].get())) {
      if (spawned)
        p->OnSpawned();
      else
        p->OnDespawned();
    }
  }
  Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i) Notify(t->GetChild(i)->gameObject(), spawned);
}

void DropDead() {
  State& s = S();
  // dropAt starts at 0, so the first call sweeps and sets it to 64. If 100 records survive a later
  // sweep, the next one waits for 200.
  if (s.instances.size() < s.dropAt) return;
  std::erase_if(s.instances, [](const auto& kv) { return !kv.second.go.get(); });
  s.dropAt = std::max<std::size_t>(64, 2 * s.instances.size());
}

void DespawnNow(GameObject* go, Instance& rec) {
  Notify(go, false);
  // The notification may have destroyed or re-spawned it: only park what is still out.
  if (!rec.spawned || !rec.go.get()) return;
  // Cleared before SetActive, so a Despawn called while the object is being deactivated finds it
  // already despawned and does not park it twice.
  rec.spawned = false;
  go->SetActive(false);
  go->transform()->SetParent(RootTransform(), false);
  S().pools[static_cast<std::size_t>(rec.pool)].parked.push_back(go);
}

void RunPending() {
  State& s = S();
  if (s.pending.empty()) return;
  // The small allowance keeps rounding in the stored time from delaying a despawn by a frame.
  const double now = Time::timeAsDouble() + 1e-9;
  // Index loop: a despawn notification may queue more.
  for (std::size_t i = 0; i < s.pending.size(); ++i) {
    if (s.pending[i].at > now) continue;
    // A copy, because the notification may add to pending and move its storage.
    PendingDespawn due = s.pending[i];
    s.pending[i].serial = 0;
    // A negative time marks the entry as done; erasing it here would shift the entries the index
    // loop has yet to reach.
    s.pending[i].at = -1.0;
    GameObject* go = due.go.get();
    if (!go) continue;
    auto it = s.instances.find(KeyOf(go));
    // An object spawned with serial 1, queued, despawned early and spawned again has serial 2, so
    // the old entry no longer matches and the new use is left alone.
    if (it == s.instances.end() || !it->second.spawned || it->second.serial != due.serial) continue;
    DespawnNow(go, it->second);
  }
  std::erase_if(s.pending, [](const PendingDespawn& p) { return p.at < 0.0; });
}

// position and rotation come as a pair, both set or both null; only position is tested.
GameObject* SpawnImpl(const Prefab& prefab, const Vector3* position, const Quaternion* rotation,
                      Transform* parent) {
  Sync();
  if (!prefab) {
    Debug::LogError(Format("Pool.Spawn: the template '{0}' has no builder", prefab.name));
    return nullptr;
  }
  State& s = S();
  PoolRecord& pool = PoolFor(prefab);
  while (!pool.parked.empty()) {
    GameObject* go = pool.parked.back().get();
    pool.parked.pop_back();
    // A parked object may have been destroyed in the meantime; its entry is dropped and the next
    // one tried.
    if (!go) continue;
    auto it = s.instances.find(KeyOf(go));
    if (it == s.instances.end()) continue;
    Instance& rec = it->second;
    rec.spawned = true;
    ++rec.serial;
    Transform* t = go->transform();
    // Parent and pose are set while the object is still inactive, so its activation callbacks see
    // it in place.
    t->SetParent(parent, false);
    if (position)
      t->SetPositionAndRotation(*position, *rotation);
    else
      t->SetLocalPositionAndRotation(rec.localPosition, rec.localRotation);
    go->SetActive(true);
    Notify(go, true);
    return go;
  }
  // Taken as an index before Instantiate, since building the instance may spawn from a new
  // template and move the pools vector.
  int poolIndex = static_cast<int>(&pool - s.pools.data());
  GameObject* go = nullptr;
  {
    // An outer scope holds Awake/OnEnable back until the instance is placed, so the
    // template's own local pose can be noted for placement-free spawns first.
    BuildScope scope;
    go = Instantiate(prefab, parent);
    if (!go) return nullptr;
    Instance rec;
    rec.go = go;
    rec.pool = poolIndex;
    rec.spawned = true;
    rec.serial = 1;
    rec.localPosition = go->transform()->localPosition();
    rec.localRotation = go->transform()->localRotation();
    DropDead();
    // Recorded before the scope closes, so that an Awake or OnEnable calling Pool::Despawn finds
    // the instance instead of having it destroyed as a stranger.
    s.instances[KeyOf(go)] = rec;
    if (position) go->transform()->SetPositionAndRotation(*position, *rotation);
  }
  if (!Pool::IsSpawned(go)) return go;  // an Awake or OnEnable despawned or destroyed it
  Notify(go, true);
  return go;
}

}  // namespace

GameObject* Pool::Spawn(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return SpawnImpl(prefab, &position, &rotation, parent);
}

GameObject* Pool::Spawn(const Prefab& prefab, Transform* parent) {
  return SpawnImpl(prefab, nullptr, nullptr, parent);
}

void Pool::Despawn(GameObject* instance, float delay) {
  Sync();
  if (!instance) {
    Debug::LogWarning("Pool.Despawn: the object is null");
    return;
  }
  State& s = S();
  auto it = s.instances.find(KeyOf(instance));
  if (it == s.instances.end()) {
    Debug::LogWarning(
        Format("Pool.Despawn: '{0}' was not spawned from a pool; destroying it", instance->name()));
    Object::Destroy(instance);
    return;
  }
  Instance& rec = it->second;
  if (!rec.spawned) {
    Debug::LogWarning(Format("Pool.Despawn: '{0}' is already despawned", instance->name()));
    return;
  }
  if (delay > 0.0f) {
    // The serial ties the request to this use of the object. Of several requests for one use the
    // first to run wins, and the others find it parked or on a later serial.
    s.pending.push_back({instance, Time::timeAsDouble() + delay, rec.serial});
    return;
  }
  DespawnNow(instance, rec);
}

bool Pool::IsSpawned(const GameObject* instance) {
  Sync();
  if (!instance) return false;
  const State& s = S();
  auto it = s.instances.find(KeyOf(instance));
  return it != s.instances.end() && it->second.spawned && it->second.go.get() == instance;
}

void Pool::Prewarm(const Prefab& prefab, int count) {
  Sync();
  if (!prefab) {
    Debug::LogError(Format("Pool.Prewarm: the template '{0}' has no builder", prefab.name));
    return;
  }
  State& s = S();
  const int poolIndex = static_cast<int>(&PoolFor(prefab) - s.pools.data());
  // count is the number to have parked, not the number to add: with 3 parked and a count of 5, two
  // are built.
  while (CountsOf(prefab.name).inactive < count) {
    GameObject* go = Instantiate(prefab, RootTransform());
    if (!go) return;
    Instance rec;
    rec.go = go;
    rec.pool = poolIndex;
    rec.localPosition = go->transform()->localPosition();
    rec.localRotation = go->transform()->localRotation();
    // The record keeps serial 0 and spawned false; the first spawn raises the serial to 1.
    s.instances[KeyOf(go)] = rec;
    go->SetActive(false);
    s.pools[static_cast<std::size_t>(poolIndex)].parked.push_back(go);
  }
}

int Pool::DestroyAllInactive() {
  Sync();
  State& s = S();
  int n = 0;
  for (PoolRecord& pool : s.pools) {
    for (const Ref<GameObject>& r : pool.parked) {
      GameObject* go = r.get();
      if (!go) continue;
      // The object still exists until the end of the frame, so its record and its parked entry go
      // now and no spawn can hand it out before then.
      s.instances.erase(KeyOf(go));
      Object::Destroy(go);
      ++n;
    }
    pool.parked.clear();
  }
  return n;
}

Pool::Counts Pool::CountsOf(std::string_view templateName) {
  Sync();
  State& s = S();
  Counts c;
  auto it = s.byName.find(std::string(templateName));
  if (it == s.byName.end()) return c;
  const PoolRecord& pool = s.pools[static_cast<std::size_t>(it->second)];
  for (const Ref<GameObject>& r : pool.parked) c.inactive += r.get() ? 1 : 0;
  // Walks the records of all pools, so the cost grows with every instance known rather than with
  // this pool alone.
  for (const auto& [key, rec] : s.instances)
    if (rec.pool == it->second && rec.spawned && rec.go.get()) ++c.active;
  return c;
}

std::vector<Pool::Stats> Pool::AllStats() {
  Sync();
  std::vector<Stats> out;
  for (const PoolRecord& pool : S().pools) out.push_back({pool.name, CountsOf(pool.name)});
  return out;
}

void Pool::ForEachInstance(const InstanceVisitor& visit) {
  Sync();
  struct Entry {
    int pool;
    int id;
    GameObject* go;
    bool spawned;
  };
  // The visitor may spawn or despawn, which changes the table, so it is given a snapshot; spawned
  // is the state when that was taken. Sorting by pool and id makes the order independent of
  // hashing.
  std::vector<Entry> entries;
  entries.reserve(S().instances.size());
  for (const auto& [key, rec] : S().instances)
    if (GameObject* go = rec.go.get())
      entries.push_back({rec.pool, go->GetInstanceID(), go, rec.spawned});
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return std::tie(a.pool, a.id) < std::tie(b.pool, b.id);
  });
  // Names are copied too, since a spawn from a new template in the visitor may move the pools
  // vector.
  std::vector<std::string> names;
  names.reserve(S().pools.size());
  for (const PoolRecord& pool : S().pools) names.push_back(pool.name);
  // Destruction waits for the end of the frame, so a callback cannot free an entry
  // still to come.
  for (const Entry& e : entries) visit(e.go, e.spawned, names[static_cast<std::size_t>(e.pool)]);
}

Transform* Pool::Root() {
  Sync();
  return RootTransform();
}

}  // namespace engine
