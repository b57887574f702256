#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/tween/BezierPath.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/detail/TweenValue.h"

namespace engine::detail {

enum class TweenKind : uint8_t { Tweener, Sequence };

// How a tweener turns eased progress k into a value.
enum class TweenPlugin : uint8_t {
  Lanes,       // start + change * k per lane (float, int, vectors, colour)
  Quaternion,  // slerp from start to end (lanes hold x, y, z, w)
  FastEuler,   // Fast rotate: aux holds the Euler end; slerp like Quaternion
  Euler,       // Euler angles start + change * k (FastBeyond360)
  AxisAdd,     // start rotation * Euler(change * k) (LocalAxisAdd)
  LookAt,      // slerp to a rotation found at start-up from the point in aux
  Axis,        // one component (axis) of a Vector3 property
  Jump,        // straight line with the ease, plus `count` parabolas of height `power`
  Punch,       // `count` decaying swings along end from start
  Shake,       // through the offsets in keys, back to start
  Path,        // along `path` at constant speed
};

// Where the value lives: a Transform property of the target, or the custom get/set.
enum class TweenProperty : uint8_t {
  Custom,
  Position,
  LocalPosition,
  LocalScale,
  Rotation,
  LocalRotation,
};

// One item of a sequence's timeline: a nested tween, or a callback.
struct SequenceEntry {
  float at = 0.0f;
  float length = 0.0f;
  uint32_t child = 0;
  uint32_t childGeneration = 0;  // 0 for a callback
  std::function<void()> callback;
};

// Everything about one tween or sequence. Lives in the manager's slot table; handles
// refer to it by slot index and generation.
struct TweenData {
  TweenKind kind = TweenKind::Tweener;
  uint32_t index = 0;
  bool killed = false;
  bool nested = false;  // played by the sequence `parent`
  uint32_t parent = 0;

  Ref<Object> target;  // for KillTweensOf; the tween dies with it
  bool hasTarget = false;
  Ref<Transform> host;  // the transform of a Transform property (not Custom)

  // ---- settings ----
  float duration = 0.0f;
  float delay = 0.0f;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float easeParam = Easing::kDefaultOvershoot;
  float easePeriod = 0.0f;
  std::function<float(float)> customEase;
  bool independent = false;
  bool autoKill = true;
  bool recyclable = true;
  bool relative = false;
  bool fromApplied = false;

  // ---- playback ----
  bool playing = true;
  bool delayDone = false;
  bool started = false;   // OnStart ran for this run
  bool captured = false;  // start values read
  bool complete = false;
  float delayElapsed = 0.0f;
  float elapsed = 0.0f;  // into the current loop
  int completedLoops = 0;
  uint32_t stamp = 0;  // moves on at every jump of the play head, to spot re-entry

  // ---- value ----
  TweenPlugin plugin = TweenPlugin::Lanes;
  TweenProperty property = TweenProperty::Custom;
  ValueType valueType = ValueType::Float;
  uint8_t lanes = 1;
  uint8_t axis = 0;
  bool fromPossible = true;
  float start[4] = {0, 0, 0, 0};
  float end[4] = {0, 0, 0, 0};
  float change[4] = {0, 0, 0, 0};
  float aux[4] = {0, 0, 0, 0};
  float power = 0.0f;
  int count = 0;
  float elasticity = 1.0f;
  Vector3 up = Vector3::up;
  std::vector<Vector3> keys;
  std::vector<Vector3> pathInput;
  BezierPath path;
  int subdivisions = 10;
  bool orientToPath = false;
  float lookAhead = 0.01f;
  std::function<void(float*)> get;
  std::function<void(const float*)> set;

  // ---- callbacks ----
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  // ---- sequence ----
  std::vector<SequenceEntry> entries;  // by `at`, insertion order among equals
  float lastInsertAt = 0.0f;
  float position = -1.0f;  // last rendered timeline position; -1 before anything

  // False once the target or the transform it drives is gone.
  bool Alive() const {
    return (!hasTarget || target.get()) && (property == TweenProperty::Custom || host.get());
  }

  // Back to a fresh tween, keeping the vectors' storage for the next user.
  void ResetForReuse() {
    std::vector<Vector3> k = std::move(keys), p = std::move(pathInput);
    std::vector<SequenceEntry> e = std::move(entries);
    k.clear(), p.clear(), e.clear();
    TweenKind kd = kind;
    uint32_t i = index;
    *this = TweenData{};
    kind = kd, index = i;
    keys = std::move(k), pathInput = std::move(p), entries = std::move(e);
  }
};

}  // namespace engine::detail
