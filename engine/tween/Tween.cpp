/*
 * Turns a handle's index and generation into the manager's TweenData and reads or edits it there;
 * restarting, completing and killing are handed on to TweenManager. A query on a dead handle gives
 * false, zero or null, and a setter or control does nothing. The sequence half builds a timeline
 * as a list of entries sorted by time, with `duration` as its end and `lastInsertAt` as the place
 * where Join puts the next tween. A timeline can be edited only until it starts or captures. Once
 * nested, a tween refuses the playback controls other than Kill.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/tween/detail/TweenManager.h"

namespace engine {

using detail::TweenData;
using detail::TweenKind;
using detail::TweenManager;

// The handle keeps no pointer: each call looks the data up afresh, and null means the handle is
// dead.
TweenData* Tween::Resolve() const {
  return TweenManager::Get().Lookup(index_, generation_);
}

// Gives null for a dead handle and for a nested tween alike, so callers need a single test; only
// the nested case logs a warning.
TweenData* Tween::ResolveRoot(const char* action) const {
  TweenData* t = Resolve();
  if (t && t->nested) {
    Debug::LogWarning(
        Format("Tween.{0}: this tween is played by a sequence; control the sequence", action));
    return nullptr;
  }
  return t;
}

// ---- queries ---------------------------------------------------------------------

bool Tween::IsActive() const {
  return Resolve() != nullptr;
}

bool Tween::IsPlaying() const {
  const TweenData* t = Resolve();
  if (!t) return false;
  TweenManager& m = TweenManager::Raw();
  // Add clears a nested tween's own playing flag, so the answer comes from the outermost sequence.
  // A nested tween therefore reports true for as long as that sequence runs, not just during its
  // own slot.
  while (t->nested) {
    t = m.ParentOf(*t);
    if (!t) return false;
  }
  return t->playing && !t->complete;
}

bool Tween::IsComplete() const {
  const TweenData* t = Resolve();
  return t && t->complete;
}

float Tween::Elapsed(bool includeLoops) const {
  const TweenData* t = Resolve();
  if (!t) return 0.0f;
  if (!includeLoops) return t->complete ? t->duration : t->elapsed;
  // With 2 s loops, one finished loop and 0.5 s into the next give 2.5. Once complete, elapsed is
  // left out and the loop count alone gives the total, so three counted loops give 6.
  return static_cast<float>(t->completedLoops) * t->duration + (t->complete ? 0.0f : t->elapsed);
}

float Tween::Duration(bool includeLoops) const {
  const TweenData* t = Resolve();
  if (!t) return 0.0f;
  if (!includeLoops) return t->duration;
  if (t->loops < 0) return std::numeric_limits<float>::infinity();
  return t->duration * static_cast<float>(std::max(t->loops, 1));
}

int Tween::CompletedLoops() const {
  const TweenData* t = Resolve();
  return t ? t->completedLoops : 0;
}

float Tween::Delay() const {
  const TweenData* t = Resolve();
  return t ? t->delay : 0.0f;
}

Object* Tween::target() const {
  const TweenData* t = Resolve();
  return t && t->hasTarget ? t->target.get() : nullptr;
}

// ---- settings --------------------------------------------------------------------

Tween Tween::SetEase(Ease ease) const {
  return SetEase(ease, Easing::DefaultParameter(ease), 0.0f);
}

Tween Tween::SetEase(Ease ease, float overshootOrAmplitude) const {
  return SetEase(ease, overshootOrAmplitude, 0.0f);
}

Tween Tween::SetEase(Ease ease, float amplitude, float period) const {
  if (TweenData* t = Resolve()) {
    // Ease::Custom by name works only if a curve was given earlier. Choosing another ease here
    // does not clear that curve, so Custom can switch back to it.
    if (ease == Ease::Custom && !t->customEase) {
      Debug::LogWarning("Tween.SetEase: Ease::Custom needs a curve; give the curve instead");
      return *this;
    }
    t->ease = ease;
    t->easeParam = amplitude;
    t->easePeriod = period;
  }
  return *this;
}

Tween Tween::SetEase(std::function<float(float)> curve) const {
  if (TweenData* t = Resolve()) {
    if (!curve) {
      Debug::LogWarning("Tween.SetEase: empty curve; the ease is unchanged");
      return *this;
    }
    t->ease = Ease::Custom;
    t->customEase = std::move(curve);
  }
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  TweenData* t = Resolve();
  if (!t) return *this;
  // A nested tween is refused because Add has already stored its length in the sequence's entry.
  if (t->nested || t->started) {
    Debug::LogWarning("Tween.SetDelay: the tween has started or is in a sequence; no change");
  } else if (!(seconds >= 0.0f)) {
    // The negated comparison above also sends NaN here, which `seconds < 0` would let through.
    Debug::LogError(Format("Tween.SetDelay: the delay must be >= 0 (got {0})", seconds));
  } else {
    t->delay = seconds;
  }
  return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
  TweenData* t = Resolve();
  if (!t) return *this;
  if (t->nested) {
    Debug::LogWarning("Tween.SetLoops: the tween is already in a sequence; loops are unchanged");
    return *this;
  }
  // Any negative count is stored as -1 and zero as 1, so -5 becomes -1, 0 becomes 1 and 3 stays 3.
  t->loops = loops < 0 ? -1 : std::max(loops, 1);
  t->loopType = type;
  return *this;
}

Tween Tween::SetUpdate(bool independentUpdate) const {
  if (TweenData* t = Resolve()) t->independent = independentUpdate;
  return *this;
}

Tween Tween::SetAutoKill(bool autoKill) const {
  if (TweenData* t = Resolve()) t->autoKill = autoKill;
  return *this;
}

Tween Tween::SetRecyclable(bool recyclable) const {
  if (TweenData* t = Resolve()) t->recyclable = recyclable;
  return *this;
}

Tween Tween::SetRelative(bool relative) const {
  TweenData* t = Resolve();
  if (!t) return *this;
  if (t->captured)
    Debug::LogWarning("Tween.SetRelative: the tween has already read its start; no change");
  else
    t->relative = relative;
  return *this;
}

Tween Tween::SetTarget(Object* target) const {
  if (TweenData* t = Resolve()) {
    t->target = target;
    t->hasTarget = target != nullptr;
  }
  return *this;
}

// The turn itself happens inside the else-if condition, where ApplyFrom runs only if the tween is
// still alive. A tween that is no longer alive gives the same warning as a kind that cannot be
// turned.
Tween Tween::From(bool relative) const {
  TweenData* t = Resolve();
  if (!t) return *this;
  if (t->kind != TweenKind::Tweener || t->captured) {
    Debug::LogWarning("Tween.From: only a tweener that has not started can be turned around");
  } else if (!t->Alive() || !TweenManager::Raw().ApplyFrom(*t, relative)) {
    Debug::LogWarning("Tween.From: this kind of tween cannot be turned around");
  }
  return *this;
}

// ---- callbacks -------------------------------------------------------------------

Tween Tween::OnStart(std::function<void()> fn) const {
  if (TweenData* t = Resolve()) t->onStart = std::move(fn);
  return *this;
}
Tween Tween::OnUpdate(std::function<void()> fn) const {
  if (TweenData* t = Resolve()) t->onUpdate = std::move(fn);
  return *this;
}
Tween Tween::OnStepComplete(std::function<void()> fn) const {
  if (TweenData* t = Resolve()) t->onStepComplete = std::move(fn);
  return *this;
}
Tween Tween::OnComplete(std::function<void()> fn) const {
  if (TweenData* t = Resolve()) t->onComplete = std::move(fn);
  return *this;
}
Tween Tween::OnKill(std::function<void()> fn) const {
  if (TweenData* t = Resolve()) t->onKill = std::move(fn);
  return *this;
}

// ---- controls --------------------------------------------------------------------

void Tween::Pause() const {
  if (TweenData* t = ResolveRoot("Pause")) t->playing = false;
}

void Tween::Play() const {
  // A complete tween is left stopped, as in TogglePause; Restart is the way to run it again.
  if (TweenData* t = ResolveRoot("Play"); t && !t->complete) t->playing = true;
}

void Tween::TogglePause() const {
  if (TweenData* t = ResolveRoot("TogglePause"); t && !t->complete) t->playing = !t->playing;
}

void Tween::Restart(bool includeDelay) const {
  if (TweenData* t = ResolveRoot("Restart")) TweenManager::Raw().Restart(*t, includeDelay);
}

void Tween::Complete(bool withCallbacks) const {
  if (TweenData* t = ResolveRoot("Complete")) TweenManager::Raw().Complete(*t, withCallbacks);
}

// Unlike the other controls this accepts a nested tween, but then `complete` is ignored and the
// tween is killed where it is.
void Tween::Kill(bool complete) const {
  TweenData* t = Resolve();
  if (!t) return;
  TweenManager& m = TweenManager::Raw();
  TweenManager::Busy busy(m);
  if (complete && !t->nested) m.Complete(*t, true);
  // Complete may already have killed the tween, through auto-kill or a callback, so this check
  // keeps it from being killed twice.
  if (!t->killed) m.Kill(*t, false);
}

// ---- sequences -------------------------------------------------------------------

TweenData* Sequence::ResolveEditable(const char* action) const {
  TweenData* s = Resolve();
  if (!s) return nullptr;
  if (s->kind != TweenKind::Sequence) {
    Debug::LogError(Format("Sequence.{0}: the handle is not a sequence", action));
    return nullptr;
  }
  // Either flag closes the timeline to the editing methods.
  if (s->started || s->captured) {
    Debug::LogError(
        Format("Sequence.{0}: the sequence has started; it can no longer change", action));
    return nullptr;
  }
  return s;
}

namespace {
// Keeps entries ordered by time, later additions after earlier ones at the same time.
// `first` puts it before the others at its time instead.
void InsertEntry(TweenData& s, detail::SequenceEntry entry, bool first = false) {
  // With entries at 0, 1 and 1, a new one at 1 goes last by upper_bound, or between the 0 and the
  // first 1 by lower_bound.
  auto it =
      first ? std::lower_bound(s.entries.begin(), s.entries.end(), entry.at,
                               [](const detail::SequenceEntry& e, float at) { return e.at < at; })
            : std::upper_bound(s.entries.begin(), s.entries.end(), entry.at,
                               [](float at, const detail::SequenceEntry& e) { return at < e.at; });
  s.entries.insert(it, std::move(entry));
}
}  // namespace

// Every check comes before the first change, so a refused tween leaves both it and the sequence as
// they were. `join` only picks the name used in the error message.
void Sequence::Add(float at, const Tween& tween, bool join) const {
  TweenData* s = ResolveEditable(join ? "Join" : "Insert");
  if (!s) return;
  TweenManager& m = TweenManager::Raw();
  TweenData* c = tween.Resolve();
  const char* problem = nullptr;
  if (!c)
    problem = "the tween is not active";
  else if (c == s)
    problem = "a sequence cannot contain itself";
  else if (c->nested)
    problem = "the tween is already in a sequence";
  else if (c->started || c->delayElapsed > 0.0f)
    problem = "the tween has already started";
  if (problem) {
    Debug::LogError(Format("Sequence: cannot add the tween: {0}", problem));
    return;
  }
  // Walks from this sequence up through its parents. If A holds B, adding A to B meets A on the
  // second step and is refused; otherwise the parent links would form a ring and loops such as the
  // one in IsPlaying would not end.
  for (TweenData* p = s; p; p = m.ParentOf(*p)) {
    if (p == c) {
      Debug::LogError("Sequence: cannot add a sequence that contains this one");
      return;
    }
  }
  // The count must be finite before the length is measured below, since the timeline needs an end
  // time.
  if (c->loops < 0) {
    Debug::LogWarning("Sequence: a tween with infinite loops inside a sequence plays once");
    c->loops = 1;
  }
  c->nested = true;
  c->parent = s->index;
  c->playing = false;
  detail::SequenceEntry e;
  e.at = std::max(at, 0.0f);
  e.length = TweenManager::NestedLength(*c);
  e.child = c->index;
  // The index alone could later name another tween in the same slot; the generation tells them
  // apart.
  e.childGeneration = m.GenerationOf(c->index);
  // The timeline only grows: with duration 2, a 1 s tween at 0.5 leaves 2, while one at 1.5 makes
  // it 2.5.
  s->duration = std::max(s->duration, e.at + e.length);
  s->lastInsertAt = e.at;
  InsertEntry(*s, std::move(e));
}

// A callback has no length but still moves `lastInsertAt`, so a Join after it starts at the
// callback's time.
void Sequence::AddCallback(float at, std::function<void()> fn, bool first) const {
  TweenData* s = ResolveEditable("InsertCallback");
  if (!s) return;
  detail::SequenceEntry e;
  e.at = std::max(at, 0.0f);
  e.callback = std::move(fn);
  s->duration = std::max(s->duration, e.at);
  s->lastInsertAt = e.at;
  InsertEntry(*s, std::move(e), first);
}

Sequence Sequence::Append(const Tween& tween) const {
  // Appending 1 s and then 2 s to an empty sequence starts the second at 1 and ends at 3; a Join
  // after that also starts at 1.
  if (const TweenData* s = Resolve()) Add(s->duration, tween, false);
  return *this;
}

Sequence Sequence::Join(const Tween& tween) const {
  if (const TweenData* s = Resolve()) Add(s->lastInsertAt, tween, true);
  return *this;
}

Sequence Sequence::Insert(float atPosition, const Tween& tween) const {
  Add(atPosition, tween, false);
  return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
  if (TweenData* s = ResolveEditable("AppendInterval")) {
    // An interval adds no entry and exists only in `duration`. With duration 3 and 2 seconds
    // added, a following Join starts at 3, beside the gap, and a following Append at 5.
    s->lastInsertAt = s->duration;
    s->duration += std::max(seconds, 0.0f);
  }
  return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
  if (TweenData* s = ResolveEditable("PrependInterval")) {
    float shift = std::max(seconds, 0.0f);
    // Every entry moves by the same amount, so the list stays sorted without reinserting.
    for (auto& e : s->entries) e.at += shift;
    s->duration += shift;
    s->lastInsertAt += shift;
  }
  return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> fn) const {
  if (const TweenData* s = Resolve()) AddCallback(s->duration, std::move(fn));
  return *this;
}

Sequence Sequence::PrependCallback(std::function<void()> fn) const {
  // Goes ahead of entries already at 0, so of two prepended callbacks the later one comes first.
  // It also sets `lastInsertAt` to 0.
  AddCallback(0.0f, std::move(fn), true);
  return *this;
}

Sequence Sequence::InsertCallback(float atPosition, std::function<void()> fn) const {
  AddCallback(atPosition, std::move(fn));
  return *this;
}

}  // namespace engine
