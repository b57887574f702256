/*
 * Creates tweens and forwards the global controls to the one TweenManager. Calls go through
 * TweenManager::Get, which first makes sure the frame hook is in place. The two tweener creators
 * check the duration, take a tween from the manager, fill in its ends and accessors, and return a
 * handle to it.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/tween/detail/TweenManager.h"

namespace engine {

using detail::TweenData;
using detail::TweenManager;

namespace {
// Sets up what every tweener shares; false (after an error) for a bad duration.
bool CheckDuration(float duration, const char* who) {
  // NaN and infinity are refused too: the loop test in WrapLoops would never be true with them, so
  // the tween could not finish.
  if (std::isfinite(duration) && duration >= 0.0f) return true;
  Debug::LogError(
      Format("{0}: the duration must be a finite number >= 0 (got {1})", who, duration));
  return false;
}

// The end array must hold four floats whatever the type, since all four are copied; lanes says how
// many are used.
void SetupValue(TweenData& t, Object* target, detail::ValueType type, const float* end,
                float duration) {
  t.target = target;
  t.hasTarget = target != nullptr;
  t.duration = duration;
  t.valueType = type;
  t.lanes = static_cast<uint8_t>(detail::LaneCount(type));
  t.plugin = type == detail::ValueType::Quaternion ? detail::TweenPlugin::Quaternion
                                                   : detail::TweenPlugin::Lanes;
  std::copy(end, end + 4, t.end);
}
}  // namespace

Tween Tweens::CreateProperty(Object* target, detail::ValueType type,
                             std::function<void(float*)> get, std::function<void(const float*)> set,
                             const float* end, float duration) {
  // An empty handle is returned before any tween is created.
  if (!CheckDuration(duration, "Tweens::To")) return {};
  TweenManager& m = TweenManager::Get();
  TweenData& t = m.Create(detail::TweenKind::Tweener);
  SetupValue(t, target, type, end, duration);
  t.get = std::move(get);
  t.set = std::move(set);
  return m.HandleOf(t);
}

Tween Tweens::CreateValue(Object* target, detail::ValueType type, const float* from,
                          const float* to, float duration, std::function<void(const float*)> set) {
  if (!CheckDuration(duration, "Tweens::To")) return {};
  TweenManager& m = TweenManager::Get();
  TweenData& t = m.Create(detail::TweenKind::Tweener);
  SetupValue(t, target, type, to, duration);
  std::copy(from, from + 4, t.start);
  // Computed here because Capture returns early for a tween without a getter.
  for (int i = 0; i < 4; ++i) t.change[i] = t.end[i] - t.start[i];
  t.set = std::move(set);  // no getter: Capture keeps the given ends
  // With no property to read, ApplyFrom would have no current value to end on.
  t.fromPossible = false;
  return m.HandleOf(t);
}

Sequence Tweens::CreateSequence() {
  TweenManager& m = TweenManager::Get();
  TweenData& s = m.Create(detail::TweenKind::Sequence);
  return m.SequenceHandleOf(s);
}

void Tweens::SetCapacity(int tweeners, int sequences) {
  TweenManager::Get().SetCapacity(tweeners, sequences);
}

int Tweens::KillAll(bool complete) {
  return TweenManager::Get().KillAll(complete);
}

int Tweens::KillTweensOf(const Object* target, bool complete) {
  return TweenManager::Get().KillTweensOf(target, complete);
}

bool Tweens::IsTweening(const Object* target) {
  return TweenManager::Get().IsTweening(target);
}

int Tweens::ActiveCount() {
  return TweenManager::Get().ActiveCount();
}

void Tweens::Install() {
  // The returned manager isn't needed; fetching it is what installs the hook.
  TweenManager::Get();
}

}  // namespace engine
