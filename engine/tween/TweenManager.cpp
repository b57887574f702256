/*
 * Owns the tweens and steps them once a frame from a hook in World. A tween sits in a numbered
 * slot, and Lookup checks the slot number together with a generation, so a killed tween can no
 * longer be found that way. A frame runs from Update into Advance or AdvanceSequence, which use up
 * the delay, fire onStart, wrap the loops and pass the new state to a Move call. Kill only marks a
 * tween and queues its slot; Flush later releases the slot and trims the root list.
 */
#include "engine/tween/detail/TweenManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine::detail {

TweenManager& TweenManager::Raw() {
  static TweenManager manager;
  return manager;
}

TweenManager& TweenManager::Get() {
  TweenManager& m = Raw();
  m.SyncWithWorld();
  return m;
}

// The closure handed to World keeps the token alive, so an expired hookToken_ means the hook was
// dropped. Tweens left from before are then killed quietly and a new hook goes in. While busy_ is
// above zero nothing is done, so a call from a callback can't tear down running work.
void TweenManager::SyncWithWorld() {
  if (!hookToken_.expired() || busy_ > 0) return;
  if (everInstalled_) DropAll();
  auto token = std::make_shared<int>(0);
  hookToken_ = token;
  World::Get().AddHook(FramePhase::Tween, [token] { TweenManager::Raw().Update(); });
  everInstalled_ = true;
}

void TweenManager::DropAll() {
  Busy busy(*this);
  for (Slot& s : slots_)
    if (s.data && !s.data->killed) Kill(*s.data, true);
}

// ---- slots -----------------------------------------------------------------------

TweenData& TweenManager::Create(TweenKind kind) {
  const int k = static_cast<int>(kind);
  // The capacity is a soft limit on living tweens of one kind: with 200 of 200 alive, the next
  // call raises it to 400 and still creates the tween.
  if (aliveOfKind_[k] >= capacity_[k]) {
    int raised = capacity_[k] * 2;
    Debug::LogWarning(Format("Tweens: more than {0} {1} alive; capacity raised to {2}",
                             capacity_[k], kind == TweenKind::Tweener ? "tweeners" : "sequences",
                             raised));
    capacity_[k] = raised;
  }
  uint32_t index;
  // A reused slot keeps the generation left by the last Kill, so a Lookup with the earlier tween's
  // generation still fails.
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  std::unique_ptr<TweenData> data;
  if (!pool_[k].empty()) {
    data = std::move(pool_[k].back());
    pool_[k].pop_back();
  } else {
    data = std::make_unique<TweenData>();
  }
  data->kind = kind;
  data->index = index;
  if (kind == TweenKind::Sequence) data->ease = Ease::Linear;
  // This reference survives the move below and later growth of slots_: only the pointer moves, the
  // TweenData stays where it is on the heap.
  TweenData& t = *data;
  slots_[index].data = std::move(data);
  roots_.push_back(index);
  ++alive_;
  ++aliveOfKind_[k];
  return t;
}

TweenData* TweenManager::Lookup(uint32_t index, uint32_t generation) const {
  if (generation == 0 || index >= slots_.size()) return nullptr;
  const Slot& s = slots_[index];
  if (s.generation != generation || !s.data || s.data->killed) return nullptr;
  return s.data.get();
}

TweenData* TweenManager::ParentOf(const TweenData& t) const {
  if (!t.nested) return nullptr;
  const Slot& s = slots_[t.parent];
  return s.data && !s.data->killed ? s.data.get() : nullptr;
}

// Must not run while a loop walks roots_ or a caller still uses a killed tween, because it
// destroys or resets the data and shifts the root list.
void TweenManager::Flush() {
  for (uint32_t index : graveyard_) {
    Slot& s = slots_[index];
    if (!s.data) continue;
    const int k = static_cast<int>(s.data->kind);
    if (s.data->recyclable) {
      s.data->ResetForReuse();
      pool_[k].push_back(std::move(s.data));
    } else {
      s.data.reset();
    }
    freeSlots_.push_back(index);
  }
  graveyard_.clear();
  // Roots are trimmed in the same pass that frees the slots. A freed index left in roots_ would be
  // listed twice once Create reused it, and that tween would advance twice a frame.
  if (rootsDirty_) {
    std::erase_if(roots_, [this](uint32_t i) {
      const Slot& s = slots_[i];
      return !s.data || s.data->killed || s.data->nested;
    });
    rootsDirty_ = false;
  }
}

void TweenManager::SetCapacity(int tweeners, int sequences) {
  if (tweeners < 0 || sequences < 0) {
    Debug::LogError(
        Format("Tweens::SetCapacity: counts must not be negative ({0}, {1})", tweeners, sequences));
    return;
  }
  const int wanted[2] = {tweeners, sequences};
  for (int k = 0; k < 2; ++k) {
    // At least 1, since Create raises the capacity by doubling and 0 would stay 0. The pool is
    // filled only up to the shortfall: 30 alive and 10 pooled with 200 wanted makes 160 more.
    capacity_[k] = std::max(wanted[k], 1);
    while (aliveOfKind_[k] + static_cast<int>(pool_[k].size()) < wanted[k]) {
      auto data = std::make_unique<TweenData>();
      data->kind = static_cast<TweenKind>(k);
      pool_[k].push_back(std::move(data));
    }
  }
  const std::size_t total = static_cast<std::size_t>(tweeners + sequences);
  slots_.reserve(total);
  freeSlots_.reserve(total);
  roots_.reserve(total);
  graveyard_.reserve(total);
}

// ---- callbacks -------------------------------------------------------------------

bool TweenManager::Fire(TweenData& t, std::function<void()> TweenData::*member) {
  // The result tells the caller whether the tween is still alive; a tween without this callback
  // counts as a success.
  if (t.killed) return false;
  if (!(t.*member)) return true;
  Busy busy(*this);
  // Moved out so the callback can replace itself without destroying what runs.
  std::function<void()> fn = std::move(t.*member);
  t.*member = nullptr;
  fn();
  // The callback goes back only if the tween survived and no replacement was set meanwhile.
  if (!t.killed && !(t.*member)) t.*member = std::move(fn);
  return !t.killed;
}

// ---- controls --------------------------------------------------------------------

void TweenManager::Kill(TweenData& t, bool quiet) {
  if (t.killed) return;
  Busy busy(*this);
  // Marked before anything else, so a nested call to Kill for the same tween returns at once and
  // the counts drop only once.
  t.killed = true;
  t.playing = false;
  ++slots_[t.index].generation;
  --alive_;
  --aliveOfKind_[static_cast<int>(t.kind)];
  graveyard_.push_back(t.index);
  rootsDirty_ = true;
  // Nested tweens go with their sequence, without callbacks of their own.
  for (const SequenceEntry& e : t.entries) {
    if (e.childGeneration == 0) continue;
    if (TweenData* child = Lookup(e.child, e.childGeneration)) Kill(*child, true);
  }
  // Runs last, when the counts and the children are already settled, and from a local copy that
  // doesn't depend on the tween's own member.
  if (!quiet && t.onKill) {
    std::function<void()> fn = std::move(t.onKill);
    t.onKill = nullptr;
    fn();
  }
}

void TweenManager::Complete(TweenData& t, bool withCallbacks) {
  if (t.killed || t.complete) return;
  Busy busy(*this);
  if (!t.Alive()) return Kill(t, true);
  // The start has to be read before the jump to the end, or a relative end would still be a bare
  // offset.
  if (t.kind == TweenKind::Tweener && !t.captured) Capture(t);
  t.delayDone = true;
  if (!t.started) {
    t.started = true;
    if (t.kind == TweenKind::Sequence) t.position = -1.0f;
    if (withCallbacks && !Fire(t, &TweenData::onStart)) return;
  }
  // Infinite loops end at the end of the loop they are in.
  int loops = t.loops < 0 ? t.completedLoops + 1 : t.loops;
  if (t.kind == TweenKind::Tweener) {
    // With 5 loops and 1 done, this skips to 4, so MoveTweener sees a single step.
    t.completedLoops = std::max(t.completedLoops, loops - 1);  // one OnStepComplete
    MoveTweener(t, loops, 0.0f, true, withCallbacks);
  } else {
    MoveSequence(t, loops, 0.0f, true, withCallbacks);
  }
  if (!t.killed && t.complete && t.autoKill) Kill(t, false);
}

void TweenManager::Restart(TweenData& t, bool includeDelay) {
  if (t.killed) return;
  Busy busy(*this);
  if (!t.Alive()) return Kill(t, true);
  // A changed stamp tells a MoveTweener or Advance further up the stack that its work is out of
  // date.
  ++t.stamp;
  if (t.kind == TweenKind::Tweener) {
    t.completedLoops = 0;
    t.elapsed = 0.0f;
    t.complete = false;
    // Goes back to the start captured earlier; it isn't read again, because captured stays set.
    if (t.captured) RenderTweener(t);
  } else {
    // The rewind needs the old position, so it comes before the reset to -1, which marks a
    // sequence that hasn't played.
    if (t.position >= 0.0f) RenderRange(t, 0.0f, false);
    t.position = -1.0f;
    t.completedLoops = 0;
    t.elapsed = 0.0f;
    t.complete = false;
  }
  t.started = false;
  t.delayElapsed = 0.0f;
  t.delayDone = !includeDelay || t.delay <= 0.0f;
  t.playing = true;
}

int TweenManager::KillAll(bool complete) {
  Busy busy(*this);
  int n = 0;
  // Indexed, with the size read anew each time, because callbacks may create tweens and grow
  // slots_. Nested tweens are neither visited nor counted here, as they go with their sequence.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    TweenData* t = slots_[i].data.get();
    if (!t || t->killed || t->nested) continue;
    if (complete) Complete(*t, true);
    if (!t->killed) Kill(*t, false);
    ++n;
  }
  return n;
}

int TweenManager::KillTweensOf(const Object* target, bool complete) {
  if (!target) return 0;
  Busy busy(*this);
  int n = 0;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    TweenData* t = slots_[i].data.get();
    if (!t || t->killed || !t->hasTarget || t->target.get() != target) continue;
    // A nested tween is killed without being completed. A tween that Complete already killed
    // through autoKill is still counted.
    if (complete && !t->nested) Complete(*t, true);
    if (!t->killed) Kill(*t, false);
    ++n;
  }
  return n;
}

bool TweenManager::IsTweening(const Object* target) const {
  if (!target) return false;
  for (const Slot& s : slots_) {
    const TweenData* t = s.data.get();
    // Paused tweens and finished ones that were not killed count too.
    if (t && !t->killed && t->hasTarget && t->target.get() == target) return true;
  }
  return false;
}

// ---- the frame -------------------------------------------------------------------

void TweenManager::Update() {
  Busy busy(*this);
  // Tweens made during this update (in callbacks) join from the next frame.
  const std::size_t n = roots_.size();
  const float scaled = Time::deltaTime();
  const float unscaled = Time::unscaledDeltaTime();
  for (std::size_t i = 0; i < n; ++i) {
    TweenData* t = slots_[roots_[i]].data.get();
    if (!t || t->killed || t->nested || !t->playing || t->complete) continue;
    // Checked before advancing, so a dead tween reaches no getter, setter or callback.
    if (!t->Alive()) {
      Kill(*t, true);  // its object is gone: it dies quietly
      continue;
    }
    float dt = t->independent ? unscaled : scaled;
    if (t->kind == TweenKind::Tweener)
      Advance(*t, dt);
    else
      AdvanceSequence(*t, dt);
  }
}

// Works on the caller's copies; the tween changes only in the Move call that follows. With
// duration 1 and 3 loops, an elapsed time of 2.5 gives 2 loops done and 0.5 left, while 3.2 gives
// 3 loops, 0 left and complete.
void TweenManager::WrapLoops(const TweenData& t, int& completedLoops, float& elapsed,
                             bool& complete) {
  complete = false;
  if (t.duration <= 0.0f) {
    // Instant: one loop per frame when looping forever, else done at once.
    elapsed = 0.0f;
    if (t.loops < 0) {
      ++completedLoops;
    } else {
      completedLoops = std::max(t.loops, 1);
      complete = true;
    }
    return;
  }
  const int loops = t.loops < 0 ? -1 : std::max(t.loops, 1);
  while (elapsed >= t.duration) {
    if (loops >= 0 && completedLoops + 1 >= loops) {
      completedLoops = loops;
      elapsed = 0.0f;
      complete = true;
      return;
    }
    elapsed -= t.duration;
    ++completedLoops;
  }
}

void TweenManager::Advance(TweenData& t, float dt) {
  if (!t.delayDone) {
    t.delayElapsed += dt;
    if (t.delayElapsed < t.delay) return;
    // Time beyond the delay goes to the tween: a delay of 0.5 reached at 0.53 leaves 0.03 to play.
    dt = t.delayElapsed - t.delay;
    t.delayElapsed = t.delay;
    t.delayDone = true;
  }
  if (!t.captured) Capture(t);
  if (!t.started) {
    t.started = true;
    uint32_t stamp = t.stamp;
    // If onStart restarted or completed the tween, the stamp differs and this step's time no
    // longer applies.
    if (!Fire(t, &TweenData::onStart) || t.stamp != stamp) return;
  }
  int loopsDone = t.completedLoops;
  float elapsed = t.elapsed + dt;
  bool complete;
  WrapLoops(t, loopsDone, elapsed, complete);
  MoveTweener(t, loopsDone, elapsed, complete, true);
  // Read again after the callbacks: one that restarted the tween has cleared complete, and the
  // tween lives on.
  if (!t.killed && t.complete && t.autoKill) Kill(t, false);
}

void TweenManager::AdvanceSequence(TweenData& s, float dt) {
  if (!s.delayDone) {
    s.delayElapsed += dt;
    if (s.delayElapsed < s.delay) return;
    dt = s.delayElapsed - s.delay;
    s.delayElapsed = s.delay;
    s.delayDone = true;
  }
  if (!s.started) {
    s.started = true;
    s.position = -1.0f;
    uint32_t stamp = s.stamp;
    if (!Fire(s, &TweenData::onStart) || s.stamp != stamp) return;
  }
  int loopsDone = s.completedLoops;
  float elapsed = s.elapsed + dt;
  bool complete;
  WrapLoops(s, loopsDone, elapsed, complete);
  MoveSequence(s, loopsDone, elapsed, complete, true);
  if (!s.killed && s.complete && s.autoKill) Kill(s, false);
}

// The delay counts once and endless looping counts as one loop: delay 0.5, duration 2 and 3 loops
// give 6.5, while -1 loops give 2.5.
float TweenManager::NestedLength(const TweenData& t) {
  return t.delay + t.duration * static_cast<float>(std::max(t.loops, 1));
}

float TweenManager::Eased(const TweenData& t, float p) {
  if (t.ease == Ease::Custom) return t.customEase ? t.customEase(p) : p;
  // Built-in eases return exactly 0 and 1 at the ends, which RenderTweener compares against to
  // land on the stored values. A custom ease gets no such clamp.
  if (p >= 1.0f) return 1.0f;
  if (p <= 0.0f) return 0.0f;
  return Easing::Evaluate(t.ease, p, t.easeParam, t.easePeriod);
}

}  // namespace engine::detail
