#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/tween/Ease.h"

namespace engine {

class Object;

// How a looping tween starts its next loop.
enum class LoopType {
  Restart,      // back to the start
  Yoyo,         // backwards, then forwards again
  Incremental,  // on from the end by the same change (tweeners only; a sequence restarts)
};

// How a rotation tween given in Euler angles turns.
enum class RotateMode {
  Fast,           // the shortest way to the end rotation
  FastBeyond360,  // through every degree of the angles: 0 -> 720 on y spins twice
  LocalAxisAdd,   // adds the angles about the object's own axes, on top of where it is
};

namespace detail {
struct TweenData;
class TweenManager;
}  // namespace detail

// A handle to a running tween or sequence. Cheap to copy. Once the tween is killed
// or has finished (and was auto-killed) every call is a no-op and IsActive() is false,
// even after its storage has been reused for a new tween.
//
// Setters return the handle so calls chain:
//   DOMove(t, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
class Tween {
 public:
  Tween() = default;

  bool IsActive() const;
  // Running: active, not paused, not yet complete. A tween inside a sequence plays
  // when its sequence does.
  bool IsPlaying() const;
  bool IsComplete() const;
  // Seconds played, without the delay; with includeLoops the time of the finished
  // loops counts too.
  float Elapsed(bool includeLoops = true) const;
  // One loop, or all of them (infinity for infinite loops). Without the delay.
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;
  float Delay() const;
  // The object the tween is bound to (null for none, or once it is gone).
  Object* target() const;

  // ---- settings (chainable; call them before the tween starts) ----
  Tween SetEase(Ease ease) const;
  // Back eases: the overshoot (default 1.70158). Elastic eases: the amplitude.
  Tween SetEase(Ease ease, float overshootOrAmplitude) const;
  // Elastic eases: amplitude (default 1) and period as a fraction of the tween (0.3).
  Tween SetEase(Ease ease, float amplitude, float period) const;
  // Any function of progress 0..1 (should give 0 at 0 and 1 at 1 to land on the ends).
  Tween SetEase(std::function<float(float)> curve) const;
  // Any keyframed curve with `float Evaluate(float) const`, read over 0..1.
  template <typename Curve>
  requires requires(const Curve& c, float t) {
    { c.Evaluate(t) } -> std::convertible_to<float>;
  }
  Tween SetEase(const Curve& curve) const {
    return SetEase(std::function<float(float)>([curve](float t) { return curve.Evaluate(t); }));
  }
  // Seconds of waiting before the first loop (and after a Restart).
  Tween SetDelay(float seconds) const;
  // Total number of plays (1 = once); -1 loops forever.
  Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
  // true: advances by the real frame time, ignoring Time::timeScale (pause menus).
  Tween SetUpdate(bool independentUpdate) const;
  // Default true: the tween is killed when it completes. false keeps it (paused at the
  // end) so it can be restarted.
  Tween SetAutoKill(bool autoKill = true) const;
  // Default true: after it dies the tween's storage goes back to the pool. false frees
  // it instead. Handles are generation-checked either way.
  Tween SetRecyclable(bool recyclable = true) const;
  // The end value is an offset from the value at start (read when the tween starts).
  Tween SetRelative(bool relative = true) const;
  // Binds the tween to an object for KillTweensOf and for dying with it.
  Tween SetTarget(Object* target) const;
  // Turns a To tween around: the value jumps to the given end value now and tweens
  // back to where it is. relative: the given value is an offset from where it is.
  Tween From(bool relative = false) const;

  // ---- callbacks (one each; a new one replaces the old) ----
  // After the delay, when the tween starts (again after a Restart).
  Tween OnStart(std::function<void()> fn) const;
  // After every frame the value changed.
  Tween OnUpdate(std::function<void()> fn) const;
  // At the end of every loop.
  Tween OnStepComplete(std::function<void()> fn) const;
  Tween OnComplete(std::function<void()> fn) const;
  // When the tween is killed (also by auto-kill); not when it dies with its target.
  Tween OnKill(std::function<void()> fn) const;

  // ---- controls ----
  void Pause() const;
  void Play() const;
  void TogglePause() const;
  // From the start again, playing; the start values read the first time are kept.
  void Restart(bool includeDelay = true) const;
  // Jumps to the end. withCallbacks: OnUpdate, OnStepComplete and OnComplete run as if
  // it had got there (and a sequence's callbacks on the way).
  void Complete(bool withCallbacks = true) const;
  // Stops it where it is (or at the end with complete) and fires OnKill.
  void Kill(bool complete = false) const;

  bool operator==(const Tween& o) const {
    return index_ == o.index_ && generation_ == o.generation_;
  }
  explicit operator bool() const { return IsActive(); }

 protected:
  friend class detail::TweenManager;
  friend class Sequence;  // resolves the tweens added to it
  Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
  detail::TweenData* Resolve() const;
  // Resolves a tween that is free to be controlled by hand (not inside a sequence).
  detail::TweenData* ResolveRoot(const char* action) const;

  uint32_t index_ = 0;
  uint32_t generation_ = 0;  // 0: never a tween
};

// A timeline of tweens, intervals and callbacks that plays as one tween. Its own time
// runs linearly unless given an ease. Build it before it starts (in the frame it was
// made); a tween added to it is played by it alone. Nested tweens loop a finite
// number of times (infinite loops inside play once).
class Sequence : public Tween {
 public:
  Sequence() = default;

  // At the end of the timeline.
  Sequence Append(const Tween& tween) const;
  // At the same start time as the last appended or inserted item.
  Sequence Join(const Tween& tween) const;
  // At `atPosition` seconds; the timeline grows to fit.
  Sequence Insert(float atPosition, const Tween& tween) const;
  Sequence AppendInterval(float seconds) const;
  // Shifts everything already added later by `seconds`.
  Sequence PrependInterval(float seconds) const;
  Sequence AppendCallback(std::function<void()> fn) const;
  Sequence PrependCallback(std::function<void()> fn) const;
  Sequence InsertCallback(float atPosition, std::function<void()> fn) const;

 private:
  friend class detail::TweenManager;
  Sequence(uint32_t index, uint32_t generation) : Tween(index, generation) {}
  detail::TweenData* ResolveEditable(const char* action) const;
  void Add(float at, const Tween& tween, bool join) const;
  void AddCallback(float at, std::function<void()> fn, bool first = false) const;
};

}  // namespace engine
