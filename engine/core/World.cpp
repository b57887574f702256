/*
 * Runs the game frame by frame: Tick advances Time, then calls hooks, fixed steps, Starts,
 * updates, routines, delayed calls and destruction in a set order. The code it calls may create or
 * destroy objects at any point, so tick loops go by index up to a count taken beforehand, and
 * queues hold slot and generation ids that Live resolves. Removed behaviours and objects leave
 * null entries in the lists until CompactLists closes the gaps near the end of the frame.
 * Components deferred during a build wake when the outermost EndBuild is reached.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Callers check for null, as the object may have been destroyed since its id was queued.
Object* Live(uint32_t slot, uint32_t generation) {
  return detail::ObjectSlots::Lookup(slot, generation);
}
}  // namespace

World& World::Get() {
  static World world;
  return world;
}

// ---- hooks -----------------------------------------------------------------------

World::HookId World::AddHook(FramePhase phase, std::function<void()> fn, int order) {
  HookId id = nextHookId_++;
  hooks_.push_back(std::make_shared<Hook>(Hook{id, phase, order, std::move(fn)}));
  // The sort is stable, so hooks of equal order run as added: orders 0, 5, 0 run first, third,
  // second.
  std::stable_sort(hooks_.begin(), hooks_.end(),
                   [](const std::shared_ptr<Hook>& a, const std::shared_ptr<Hook>& b) {
                     return a->order < b->order;
                   });
  return id;
}

// A run in progress holds its own pointers, so a hook removed midway can still be called in that
// run.
void World::RemoveHook(HookId id) {
  std::erase_if(hooks_, [id](const std::shared_ptr<Hook>& h) { return h->id == id; });
}

void World::RunHooks(FramePhase phase) {
  // The hooks as they were when the run began: a hook may add or remove hooks.
  if (hookRuns_.size() <= hookDepth_) hookRuns_.resize(hookDepth_ + 1);
  // Each nesting depth has its own list, so a hook that starts another run does not overwrite the
  // list being walked.
  std::vector<std::shared_ptr<Hook>>& run = hookRuns_[hookDepth_];
  run.clear();
  for (auto& h : hooks_)
    if (h->phase == phase) run.push_back(h);
  ++hookDepth_;
  // By index: a nested run may grow hookRuns_ and move this list.
  for (std::size_t i = 0; i < hookRuns_[hookDepth_ - 1].size(); ++i) {
    std::shared_ptr<Hook> h = hookRuns_[hookDepth_ - 1][i];
    h->fn();
  }
  --hookDepth_;
  // Clearing drops the references, so a removed hook is not kept alive by the reused list.
  hookRuns_[hookDepth_].clear();
}

// ---- registration ----------------------------------------------------------------

void World::RegisterGameObject(GameObject* go) {
  static uint64_t nextOrder = 1;
  // worldOrder_ stays with the object for good, while worldIndex_ is its place in the list and
  // changes when the list is compacted.
  go->worldOrder_ = nextOrder++;
  go->worldIndex_ = gameObjects_.size();
  gameObjects_.push_back(go);
}

void World::RegisterBehaviour(Behaviour* b) {
  b->worldIndex_ = behaviours_.size();
  behaviours_.push_back(b);
  for (std::size_t p = 0; p < kTickPhases; ++p) {
    // Bit p of phases_ puts the behaviour on tick list p: the value 6 has bits 1 and 2 set, which
    // means Update and LateUpdate.
    if (!(b->phases_ & (1u << p))) continue;
    b->phaseIndex_[p] = static_cast<uint32_t>(ticking_[p].size());
    ticking_[p].push_back(b);
  }
}

void World::ForgetBehaviour(Behaviour* b) {
  // Does nothing for a behaviour that is not in the list, including one already forgotten.
  if (b->worldIndex_ >= behaviours_.size() || behaviours_[b->worldIndex_] != b) return;
  // Set to null, not erased, because a tick may be walking these lists and other behaviours'
  // stored indexes must stay right.
  behaviours_[b->worldIndex_] = nullptr;
  for (std::size_t p = 0; p < kTickPhases; ++p)
    if (b->phases_ & (1u << p)) ticking_[p][b->phaseIndex_[p]] = nullptr;
  listsDirty_ = true;
}

void World::TickPhase(std::size_t phase) {
  // The list as it stands now: behaviours added meanwhile wait for the next frame.
  const std::vector<Behaviour*>& list = ticking_[phase];
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Read by index on each pass: a callback may grow the list and move its storage, or null an
    // entry further on.
    Behaviour* b = list[i];
    // Starts run after the fixed steps in Tick, so a new behaviour gets no FixedUpdate before its
    // Start.
    if (!b || !b->started_ || !b->isActiveAndEnabled()) continue;
    switch (phase) {
      case 0:
        b->FixedUpdate();
        break;
      case 1:
        b->Update();
        break;
      case 2:
        b->LateUpdate();
        break;
      default:
        b->OnGUI();
        break;
    }
  }
}

void World::QueueStart(Behaviour* b) {
  // An id may be queued twice; Tick skips a behaviour that has already started.
  pendingStart_.push_back(IdOf(b));
}

void World::DeferBirth(Component* c) {
  unborn_.push_back(IdOf(c));
}

void World::EndBuild() {
  // Inner builds only lower the depth, so nothing wakes until the outermost build has put
  // everything in place.
  if (--buildDepth_ > 0) return;
  while (!unborn_.empty()) {
    std::vector<Id> ids;
    // Taken as a batch, because the code run below may defer more births; the outer loop picks
    // those up.
    ids.swap(unborn_);
    for (auto [slot, gen] : ids) {
      auto* c = static_cast<Component*>(Live(slot, gen));
      if (!c) continue;
      // Set even when the object is inactive; only the activation and Awake are skipped then.
      c->born_ = true;
      GameObject* go = c->gameObject();
      if (!go->activeInHierarchy()) continue;
      c->OnActivation(true);
      if (auto* b = dynamic_cast<Behaviour*>(c)) {
        if (!b->awoken_) b->RunAwake();
        // Checked after Awake, which may have disabled the behaviour or deactivated its object.
        if (b->enabled_ && go->activeInHierarchy()) b->RunEnable();
      }
    }
  }
}

// ---- the frame -------------------------------------------------------------------

void World::Tick(float dt) {
  if (dt < 0) dt = 0;
  Time::unscaledDeltaTime_ = dt;
  // Caps game time after a long frame: a dt of 0.5 s at scale 1 moves time_ by 1/3 s, while
  // unscaledTime_ moves by the full 0.5 s.
  float clamped = std::min(dt, Time::maximumDeltaTime_);
  Time::deltaTime_ = clamped * Time::timeScale_;
  Time::time_ += Time::deltaTime_;
  Time::unscaledTime_ += dt;
  ++Time::frameCount_;
  RunHooks(FramePhase::FrameStart);

  // 2. Fixed steps catch up with game time.
  const double fixedDt = Time::fixedDeltaTime_;
  // From zero with a step of 0.02, a time_ of 0.05 gives steps at 0.02 and 0.04, and the last 0.01
  // carries over. The 1e-9 keeps rounding from putting off a step that is exactly due.
  while (Time::fixedTime_ + fixedDt <= Time::time_ + 1e-9) {
    Time::fixedTime_ += fixedDt;
    // While this is set, Time::time() and deltaTime() answer with the fixed clock.
    Time::inFixedStep_ = true;
    RunFixedStep();
    Time::inFixedStep_ = false;
  }

  // 3. Starts, then Update.
  {
    std::vector<Id> ids;
    // A behaviour queued by one of these Starts lands on the emptied list and waits for the next
    // frame.
    ids.swap(pendingStart_);
    for (auto [slot, gen] : ids) {
      auto* b = static_cast<Behaviour*>(Live(slot, gen));
      if (!b || b->started_) continue;
      if (b->isActiveAndEnabled()) {
        b->started_ = true;
        b->Start();
      }
      // A behaviour that is not enabled yet gets its Start when it is (RunEnable
      // queues it again).
    }
  }
  TickPhase(1);

  // 4. Routines, then delayed calls.
  ResumeRoutines(detail::WaitKind::None);
  RunInvokes();

  // 5. Tweens.
  RunHooks(FramePhase::Tween);

  // 6. LateUpdate.
  TickPhase(2);

  // 7. Render, OnGUI.
  RunHooks(FramePhase::Render);
  TickPhase(3);
  RunHooks(FramePhase::PostRender);

  // 8. End of frame.
  ProcessDestroyQueue();
  // Scene work may queue more destruction, hence a queue pass on each side of it.
  SceneManager::ProcessPending();
  ProcessDestroyQueue();
  // Entries may move now, since the frame's tick loops are over.
  CompactLists();
  RunHooks(FramePhase::EndOfFrame);
}

// Routines waiting on a fixed step resume last, after both FixedUpdate and the step's hooks.
void World::RunFixedStep() {
  TickPhase(0);
  RunHooks(FramePhase::FixedStep);
  ResumeRoutines(detail::WaitKind::Fixed);
}

// ---- routines --------------------------------------------------------------------

Coroutine World::Start(Behaviour* owner, Routine routine) {
  auto state = std::make_unique<detail::RoutineState>();
  state->owner = owner;
  state->id = nextRoutineId_++;
  // Ownership of the coroutine frame passes to the state record; FinishRoutine destroys it through
  // root.
  Routine::Handle h = routine.release();
  h.promise().state = state.get();
  state->root = h;
  // root is the handle to destroy and leaf the one to resume; SuspendOn moves leaf to whichever
  // coroutine is waiting.
  state->leaf = h;
  detail::RoutineState* raw = state.get();
  routines_.push_back(std::move(state));
  ++owner->routineCount_;
  // The routine runs at once up to its first wait. The flag makes a stop during that stretch a
  // request, since a frame must not be destroyed while it executes.
  raw->running = true;
  raw->leaf.resume();
  raw->running = false;
  uint64_t id = raw->id;
  if (raw->wait == detail::WaitKind::Done || raw->stopRequested) FinishRoutine(raw);
  return Coroutine{id};
}

void World::SuspendOn(detail::RoutineState* state, std::coroutine_handle<> h, detail::WaitKind kind,
                      double seconds, bool realtime) {
  state->leaf = h;
  state->wait = kind;
  state->frame = Time::frameCount_;
  state->realtime = realtime;
  // Within a fixed step a scaled wait counts from fixed time: 2 seconds from 3.5 gives 5.5.
  state->resumeAt = (realtime ? Time::unscaledTime_ : Time::timeAsDouble()) + seconds;
}

void World::ResumeRoutines(detail::WaitKind onlyKind) {
  // Routines started during this pass have already run to their first wait and are left for a
  // later one.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    detail::RoutineState* s = routines_[i].get();
    if (s->done || s->stopRequested || !s->root) continue;
    bool ready = false;
    if (onlyKind == detail::WaitKind::Fixed) {
      ready = s->wait == detail::WaitKind::Fixed;
    } else {
      switch (s->wait) {
        case detail::WaitKind::NextFrame:
          // A wait begun in frame 7 is ready from frame 8, so a routine cannot go round twice in
          // one frame.
          ready = s->frame < Time::frameCount_;
          break;
        case detail::WaitKind::Seconds: {
          double now = s->realtime ? Time::unscaledTime_ : Time::time_;
          ready = s->frame < Time::frameCount_ && now + 1e-9 >= s->resumeAt;
          break;
        }
        case detail::WaitKind::Until:
          // The condition is first tested in the frame after the wait began.
          ready = s->frame < Time::frameCount_ && s->until && s->until();
          break;
        default:
          break;
      }
    }
    if (!ready) continue;
    // Cleared before resuming, so that whatever wait holds afterwards was set by this run.
    s->wait = detail::WaitKind::None;
    s->until = nullptr;
    s->running = true;
    s->leaf.resume();
    s = routines_[i].get();  // the vector may have grown; the record itself is stable
    s->running = false;
    if (s->wait == detail::WaitKind::Done || s->stopRequested) FinishRoutine(s);
  }
  // Records are erased only after the loop, which keeps its indexes valid; one still marked
  // running is kept.
  std::erase_if(routines_, [](const std::unique_ptr<detail::RoutineState>& s) {
    return s->done && !s->running;
  });
}

void World::StopRoutine(Behaviour* owner, uint64_t id) {
  for (auto& s : routines_) {
    if (s->owner != owner || s->id != id || s->done) continue;
    // A running routine is only flagged; the code that resumed it finishes it once control
    // returns.
    if (s->running)
      s->stopRequested = true;
    else
      FinishRoutine(s.get());
  }
}

void World::StopRoutinesOf(Behaviour* owner) {
  if (owner->routineCount_ == 0) return;
  for (auto& s : routines_) {
    if (s->owner != owner || s->done) continue;
    if (s->running)
      s->stopRequested = true;
    else
      FinishRoutine(s.get());
  }
}

void World::FinishRoutine(detail::RoutineState* s) {
  // The done flag makes this run once per routine, so the owner's count is not lowered twice.
  if (s->done) return;
  if (s->root) s->root.destroy();
  s->root = {};
  s->done = true;
  if (s->owner) --s->owner->routineCount_;
}

void World::ForgetRoutineOwner(Behaviour* owner) {
  if (owner->routineCount_ == 0) return;
  StopRoutinesOf(owner);
  for (auto& s : routines_)
    if (s->owner == owner) s->owner = nullptr;  // still running: finishes without it
  owner->routineCount_ = 0;
}

std::size_t World::runningRoutineCount() const {
  std::size_t n = 0;
  for (auto& s : routines_) n += (!s->done && !s->stopRequested) ? 1 : 0;
  return n;
}

// ---- delayed calls ---------------------------------------------------------------

void World::AddInvoke(Behaviour* owner, std::string method, float delay, float repeatRate) {
  // The slot and generation tell whether the owner still lives; the raw pointer is only compared
  // in the functions below, not followed.
  invokes_.push_back({owner->slot(), owner->generation(), owner, std::move(method),
                      Time::time_ + static_cast<double>(delay), repeatRate, false});
}

// A null method matches every call of the owner. Entries are only marked, because RunInvokes may
// be walking the list.
void World::CancelInvokes(Behaviour* owner, const std::string* method) {
  for (auto& e : invokes_)
    if (e.owner == owner && (!method || e.method == *method)) e.cancelled = true;
}

bool World::HasInvoke(const Behaviour* owner, const std::string* method) const {
  for (auto& e : invokes_)
    if (!e.cancelled && e.owner == owner && (!method || e.method == *method)) return true;
  return false;
}

void World::RunInvokes() {
  const std::size_t n = invokes_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (invokes_[i].cancelled) continue;
    auto* owner = static_cast<Behaviour*>(Live(invokes_[i].slot, invokes_[i].generation));
    if (!owner) {
      invokes_[i].cancelled = true;
      continue;
    }
    if (Time::time_ + 1e-9 < invokes_[i].due) continue;
    std::string method = invokes_[i].method;
    // The next time steps from the old due time, so lateness does not add up: due at 1.0 with
    // repeat 0.5 and run at 1.02, it is next due at 1.5. Doing this before the call lets the call
    // cancel its own repeat.
    if (invokes_[i].repeat > 0)
      invokes_[i].due += invokes_[i].repeat;
    else
      invokes_[i].cancelled = true;
    auto it = owner->invokables_.find(method);
    if (it != owner->invokables_.end()) {
      auto fn = it->second;  // copy: the call may re-register
      fn();
    }
  }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

// ---- destruction -----------------------------------------------------------------

void World::ScheduleDestroy(Object* obj, float delay) {
  // A delayed object is not marked pending until its time comes.
  if (delay > 0) {
    timedDestroys_.push_back({Time::time_ + delay, obj->slot(), obj->generation()});
    return;
  }
  obj->destroyPending_ = true;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    // Only obj is queued, but everything below it goes with it, so the whole subtree is marked at
    // once.
    std::vector<Transform*> stack(go->transform()->children().begin(),
                                  go->transform()->children().end());
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      t->gameObject()->destroyPending_ = true;
      for (Transform* c : t->children()) stack.push_back(c);
    }
  }
  destroyQueue_.push_back(IdOf(obj));
}

void World::ProcessDestroyQueue() {
  for (auto& t : timedDestroys_) {
    if (Time::time_ + 1e-9 >= t.at) {
      if (Object* o = Live(t.slot, t.generation)) ScheduleDestroy(o, 0);
      // Slot 0 marks the entry as used up for the erase below.
      t.slot = 0;
    }
  }
  std::erase_if(timedDestroys_, [](const TimedDestroy& t) { return t.slot == 0; });
  // Destruction can schedule more destruction, so batches are taken until none is left.
  while (!destroyQueue_.empty()) {
    std::vector<Id> ids;
    ids.swap(destroyQueue_);
    for (auto [slot, gen] : ids) {
      if (Object* o = Live(slot, gen)) o->DestroyNow();
    }
  }
}

void World::DestroyImmediate(Object* obj) {
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    DestroyGameObjectTree(go);
  } else {
    obj->DestroyNow();
  }
  listsDirty_ = true;
}

void World::DestroyGameObjectTree(GameObject* go) {
  uint32_t slot = go->slot(), gen = go->generation();
  // Pre-order list of the subtree, as ids: messages below may destroy parts of it.
  std::vector<std::pair<uint32_t, uint32_t>> subtree;
  std::vector<Transform*> stack{go->transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    subtree.emplace_back(t->gameObject()->slot(), t->gameObject()->generation());
    t->gameObject()->destroyPending_ = true;
    // Pushed in reverse so that the first child is popped first: for children A and B, A's whole
    // subtree comes before B.
    for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
  }
  // OnDisable for what is live, then OnDestroy for everything that ever woke.
  for (auto [s, g] : subtree) {
    auto* node = static_cast<GameObject*>(Live(s, g));
    if (!node || !node->activeInHierarchy()) continue;
    // The size is read again on each pass, as a message may change the component list.
    for (std::size_t i = 0; i < node->components_.size(); ++i) {
      Component* c = node->components_[i].get();
      if (!c->born_) continue;
      if (auto* b = dynamic_cast<Behaviour*>(c)) {
        b->RunDisable();
        StopRoutinesOf(b);
      }
      c->OnActivation(false);
    }
  }
  // A second pass, so that every OnDisable in the subtree comes before the first OnDestroy.
  for (auto [s, g] : subtree) {
    auto* node = static_cast<GameObject*>(Live(s, g));
    if (!node) continue;
    for (std::size_t i = 0; i < node->components_.size(); ++i) {
      Component* c = node->components_[i].get();
      if (auto* b = dynamic_cast<Behaviour*>(c)) {
        // Also reaches behaviours on inactive objects, which the first pass skipped, and routines
        // started during OnDisable.
        StopRoutinesOf(b);
        if (b->awoken_) {
          b->awoken_ = false;  // OnDestroy once
          b->OnDestroy();
        }
      }
      c->OnComponentDestroy();
    }
  }
  // Looked up again, because one of the messages may have destroyed the root already.
  auto* root = static_cast<GameObject*>(Live(slot, gen));
  if (!root) return;
  // Detach, then free bottom-up.
  Transform* t = root->transform();
  // Unlinked by hand, since SetParent would recompute values and send a parent change to an object
  // about to be freed.
  if (Transform* p = t->parent()) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
    Transform::CountWatchesUp(p, -static_cast<int64_t>(t->watchedBelow_));
    t->parent_ = nullptr;
  } else if (root->scene_) {
    root->scene_->RemoveRoot(root);
  }
  FreeGameObject(root);
}

void World::FreeGameObject(GameObject* go) {
  std::vector<Transform*> kids = go->transform()->children();
  // Children are freed while their parent is still whole. They are not taken off its child list,
  // which goes with it.
  for (Transform* c : kids) FreeGameObject(c->gameObject());
  gameObjects_[go->worldIndex_] = nullptr;
  listsDirty_ = true;
  // Components go in reverse order, the Transform last.
  while (go->components_.size() > 1) go->components_.pop_back();
  go->components_.clear();
  delete go;
}

void World::CompactLists() {
  if (!listsDirty_) return;
  // Erasing keeps the order, so ticking order is unchanged, but every stored index must be
  // renumbered: ForgetBehaviour and FreeGameObject write through them.
  std::erase(behaviours_, nullptr);
  std::erase(gameObjects_, nullptr);
  for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->worldIndex_ = i;
  for (std::size_t p = 0; p < kTickPhases; ++p) {
    std::vector<Behaviour*>& list = ticking_[p];
    std::erase(list, nullptr);
    for (std::size_t i = 0; i < list.size(); ++i)
      list[i]->phaseIndex_[p] = static_cast<uint32_t>(i);
  }
  for (std::size_t i = 0; i < gameObjects_.size(); ++i) gameObjects_[i]->worldIndex_ = i;
  listsDirty_ = false;
}

void World::SendApplicationQuit() {
  const std::size_t n = behaviours_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    // Disabled behaviours are told too, as long as they have woken.
    if (b && b->awoken_) b->OnApplicationQuit();
  }
}

void World::Reset(bool clearHooks) {
  // Free every root of every scene, without messages: a reset is not a game event.
  for (GameObject* go : gameObjects_) {
    if (!go) continue;
    // Routines are stopped while their owners still exist, because FinishRoutine lowers the
    // owner's count.
    for (auto& c : go->components_)
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) StopRoutinesOf(b);
  }
  routines_.clear();
  std::vector<GameObject*> roots;
  // Only parentless objects are gathered, as FreeGameObject takes the subtree with it and nulls
  // entries in gameObjects_.
  for (GameObject* go : gameObjects_)
    if (go && !go->transform()->parent()) roots.push_back(go);
  for (GameObject* go : roots) FreeGameObject(go);
  gameObjects_.clear();
  behaviours_.clear();
  for (auto& list : ticking_) list.clear();
  pendingStart_.clear();
  unborn_.clear();
  buildDepth_ = 0;
  destroyQueue_.clear();
  timedDestroys_.clear();
  invokes_.clear();
  listsDirty_ = false;
  SceneManager::Reset();
  if (clearHooks) hooks_.clear();
  Time::Reset();
}

}  // namespace engine
