#pragma once

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/tween/Tween.h"
#include "engine/tween/detail/TweenValue.h"

namespace engine {

// The tween library: generic tweens of any float, int, Vector2, Vector3, Quaternion or
// Color property, sequences, and global controls. Transform shortcuts (DOMove, DOJump,
// ...) are in TransformTweens.h.
//
// Timing: tweens advance once a frame in the World's FramePhase::Tween hook, by
// Time::deltaTime() (or the unscaled frame time with SetUpdate(true)). The hook is
// installed by the first call into the library and again by the first call after a
// World::Reset(true) (which drops hooks); that call also forgets, without callbacks,
// every tween of the torn-down world. Install() does the same explicitly.
//
// A tween reads its start value when it starts (after its delay), eases with OutQuad
// unless told otherwise, and on its last frame lands exactly on the end value, then
// runs OnUpdate, OnStepComplete, OnComplete and, as it is killed, OnKill. A tween
// made inside a callback first advances in the next frame. A tween bound to a target
// object dies quietly (no callbacks) once that object is gone.
//
// Shortcuts for other modules build on To() with a getter/setter pair and the target
// object, e.g. fading a canvas group:
//
//   inline Tween DOFade(CanvasGroup* group, float endAlpha, float duration) {
//     return Tweens::To(
//         group, [group] { return group->alpha(); },
//         [group](float a) { group->set_alpha(a); }, endAlpha, duration);
//   }
//
// The getter and setter are only called while the target is alive.
class Tweens {
 public:
  // Tweens the value behind getter/setter to `endValue` over `duration` seconds. The
  // value type is the getter's result type.
  template <typename Getter, typename Setter>
  requires std::invocable<Getter> && detail::Tweenable<std::decay_t<std::invoke_result_t<Getter>>>
  static Tween To(Object* target, Getter getter, Setter setter,
                  const std::decay_t<std::invoke_result_t<Getter>>& endValue, float duration);
  template <typename Getter, typename Setter>
  requires std::invocable<Getter> && detail::Tweenable<std::decay_t<std::invoke_result_t<Getter>>>
  static Tween To(Getter getter, Setter setter,
                  const std::decay_t<std::invoke_result_t<Getter>>& endValue, float duration) {
    return To(nullptr, std::move(getter), std::move(setter), endValue, duration);
  }
  // Jumps to `fromValue` now and tweens back to the current value.
  template <typename Getter, typename Setter>
  requires std::invocable<Getter> && detail::Tweenable<std::decay_t<std::invoke_result_t<Getter>>>
  static Tween From(Object* target, Getter getter, Setter setter,
                    const std::decay_t<std::invoke_result_t<Getter>>& fromValue, float duration) {
    return To(target, std::move(getter), std::move(setter), fromValue, duration).From();
  }

  // A value tween with no property: onUpdate gets the value every frame. With a target
  // it can be killed by KillTweensOf(target) and dies with it.
  template <detail::Tweenable T>
  static Tween To(const T& from, const T& to, float duration,
                  std::type_identity_t<std::function<void(T)>> onUpdate) {
    return To<T>(nullptr, from, to, duration, std::move(onUpdate));
  }
  template <detail::Tweenable T>
  static Tween To(Object* target, const T& from, const T& to, float duration,
                  std::type_identity_t<std::function<void(T)>> onUpdate);

  // An empty sequence to Append/Join/Insert into.
  static Sequence CreateSequence();

  // Pre-sizes the pools of tween storage (defaults: 200 tweeners, 50 sequences). More
  // tweens than that still work: the capacity doubles with a warning.
  static void SetCapacity(int tweeners, int sequences);
  // Kills every tween (completing each first with complete); returns how many.
  static int KillAll(bool complete = false);
  // Kills every tween bound to target, nested ones too (their sequences play on
  // without them); returns how many.
  static int KillTweensOf(const Object* target, bool complete = false);
  static bool IsTweening(const Object* target);
  // Tweens and sequences alive (nested ones included).
  static int ActiveCount();
  // Installs the frame hook now (it is otherwise installed by the first tween).
  static void Install();

 private:
  static Tween CreateProperty(Object* target, detail::ValueType type,
                              std::function<void(float*)> get,
                              std::function<void(const float*)> set, const float* end,
                              float duration);
  static Tween CreateValue(Object* target, detail::ValueType type, const float* from,
                           const float* to, float duration, std::function<void(const float*)> set);
};

// ---- templates -------------------------------------------------------------------

template <typename Getter, typename Setter>
requires std::invocable<Getter> && detail::Tweenable<std::decay_t<std::invoke_result_t<Getter>>>
    Tween Tweens::To(Object* target, Getter getter, Setter setter,
                     const std::decay_t<std::invoke_result_t<Getter>>& endValue, float duration) {
  using T = std::decay_t<std::invoke_result_t<Getter>>;
  using Traits = detail::TweenTraits<T>;
  static_assert(std::invocable<Setter, T>, "the setter must take the getter's value type");
  float end[4] = {0, 0, 0, 0};
  Traits::Store(endValue, end);
  return CreateProperty(
      target, Traits::type, [g = std::move(getter)](float* out) { Traits::Store(g(), out); },
      [s = std::move(setter)](const float* v) { s(Traits::Load(v)); }, end, duration);
}

template <detail::Tweenable T>
Tween Tweens::To(Object* target, const T& from, const T& to, float duration,
                 std::type_identity_t<std::function<void(T)>> onUpdate) {
  using Traits = detail::TweenTraits<T>;
  float a[4] = {0, 0, 0, 0}, b[4] = {0, 0, 0, 0};
  Traits::Store(from, a);
  Traits::Store(to, b);
  std::function<void(const float*)> set;
  if (onUpdate) set = [fn = std::move(onUpdate)](const float* v) { fn(Traits::Load(v)); };
  return CreateValue(target, Traits::type, a, b, duration, std::move(set));
}

}  // namespace engine
