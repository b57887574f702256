/*
 * Creates the tweens that move, turn, scale, punch and shake a Transform. Each public function
 * picks a property and passes its own name, used in error messages, to a helper for one kind of
 * motion. The helper gets a record from New, fills in the fields that motion needs and wraps it
 * with Handle. Bad arguments are logged and give a default Tween. The transform's current values
 * are not read here; the records hold only what the caller asked for.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/detail/TweenManager.h"

namespace engine {

using detail::TweenData;
using detail::TweenManager;
using detail::TweenPlugin;
using detail::TweenProperty;

namespace {

// Writes three floats and leaves a fourth lane as it was.
void Put(const Vector3& v, float* out) {
  out[0] = v.x, out[1] = v.y, out[2] = v.z;
}

// A new tweener of t's property, or null (after an error) for bad arguments.
TweenData* New(const char* who, Transform* t, TweenProperty property, TweenPlugin plugin,
               float duration) {
  // Both checks come before Create, so a refused call leaves no record behind in the manager.
  if (!t) {
    Debug::LogError(Format("{0}: the transform is null", who));
    return nullptr;
  }
  // isfinite also turns away NaN, which would pass the < 0 test. A duration of 0 is allowed.
  if (!std::isfinite(duration) || duration < 0.0f) {
    Debug::LogError(
        Format("{0}: the duration must be a finite number >= 0 (got {1})", who, duration));
    return nullptr;
  }
  // The manager owns the record. The helpers use the pointer only while filling it in and give the
  // caller a handle instead.
  TweenData& d = TweenManager::Get().Create(detail::TweenKind::Tweener);
  d.target = t;
  d.hasTarget = true;
  d.host = t;
  d.property = property;
  d.plugin = plugin;
  d.duration = duration;
  // These defaults suit positions and scales. Helpers that work with whole rotations set lanes to
  // 4 afterwards.
  d.valueType = detail::ValueType::Vector3;
  d.lanes = 3;
  return &d;
}

// Accepts null, so a helper can pass on the result of New without a branch of its own.
Tween Handle(const TweenData* d) {
  return d ? TweenManager::Raw().HandleOf(*d) : Tween();
}

Tween Vector(const char* who, Transform* t, TweenProperty property, const Vector3& end,
             float duration) {
  TweenData* d = New(who, t, property, TweenPlugin::Lanes, duration);
  if (d) Put(end, d->end);
  return Handle(d);
}

// The value goes into end[0] whichever axis is meant, and axis says which component it belongs to:
// DOMoveY(t, 5, 1) stores axis = 1 and end[0] = 5.
Tween Axis(const char* who, Transform* t, TweenProperty property, int axis, float end,
           float duration) {
  TweenData* d = New(who, t, property, TweenPlugin::Axis, duration);
  if (d) {
    d->axis = static_cast<uint8_t>(axis);
    d->end[0] = end;
  }
  return Handle(d);
}

Tween Jump(const char* who, Transform* t, TweenProperty property, const Vector3& end, float power,
           int jumps, float duration) {
  TweenData* d = New(who, t, property, TweenPlugin::Jump, duration);
  if (d) {
    Put(end, d->end);
    d->power = power;
    // Zero or negative jump counts act as one jump.
    d->count = std::max(jumps, 1);
    d->fromPossible = false;
  }
  return Handle(d);
}

Tween Rotate(const char* who, Transform* t, TweenProperty property, const Vector3& euler,
             float duration, RotateMode mode) {
  // Any mode other than Fast and FastBeyond360 becomes AxisAdd.
  TweenPlugin plugin = mode == RotateMode::Fast            ? TweenPlugin::FastEuler
                       : mode == RotateMode::FastBeyond360 ? TweenPlugin::Euler
                                                           : TweenPlugin::AxisAdd;
  TweenData* d = New(who, t, property, plugin, duration);
  if (!d) return {};
  d->lanes = 4;
  // Each plugin gets the angles in a different field: aux for FastEuler, end for Euler, change for
  // AxisAdd. Whatever reads the record has to follow the same split.
  if (plugin == TweenPlugin::FastEuler) Put(euler, d->aux);
  if (plugin == TweenPlugin::Euler) Put(euler, d->end);
  if (plugin == TweenPlugin::AxisAdd) {
    Put(euler, d->change);
    d->fromPossible = false;
  }
  return Handle(d);
}

Tween RotateQuaternion(const char* who, Transform* t, TweenProperty property, const Quaternion& end,
                       float duration) {
  TweenData* d = New(who, t, property, TweenPlugin::Quaternion, duration);
  if (d) {
    d->lanes = 4;
    // Besides the four lanes, this is the one helper that changes the value type New set, because
    // its end value is itself a quaternion.
    d->valueType = detail::ValueType::Quaternion;
    d->end[0] = end.x, d->end[1] = end.y, d->end[2] = end.z, d->end[3] = end.w;
  }
  return Handle(d);
}

// vibrato counts swings per second, and the product is cut to a whole number: 10 over 0.5 s gives
// 5, while 10 over 0.1 s gives 1 and is raised to 2. The minimum leaves Shake at least one point
// between its two rest positions.
int Swings(int vibrato, float duration) {
  return std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
}

Tween Punch(const char* who, Transform* t, TweenProperty property, const Vector3& punch,
            float duration, int vibrato, float elasticity) {
  TweenData* d = New(who, t, property, TweenPlugin::Punch, duration);
  if (d) {
    Put(punch, d->end);
    d->count = Swings(vibrato, duration);
    // Values outside 0..1 are pulled to the nearer end rather than refused.
    d->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    d->fromPossible = false;
  }
  return Handle(d);
}

Tween Shake(const char* who, Transform* t, TweenProperty property, float duration,
            const Vector3& strength, int vibrato, float randomness, bool fadeOut) {
  // New runs before any random draw, so a refused call does not advance the random sequence.
  TweenData* d = New(who, t, property, TweenPlugin::Shake, duration);
  if (!d) return {};
  d->fromPossible = false;
  // Offsets at even steps: rest, n - 1 random points, rest again.
  const int n = Swings(vibrato, duration);
  // At 0 each turn is no turn at all, and the shake goes straight back and forth along one line.
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  // All n + 1 keys start at zero and the loop fills only 1 to n - 1, so the first and last stay at
  // rest. The offsets are drawn once, here, and kept in the record.
  d->keys.assign(static_cast<std::size_t>(n) + 1, Vector3::zero);
  Vector3 dir = Random::onUnitSphere();
  for (int i = 1; i < n; ++i) {
    if (i > 1) {
      // Roughly back the other way, turned by up to `randomness` degrees.
      Quaternion turn =
          Quaternion::AngleAxis(Random::Range(-randomness, randomness), Random::onUnitSphere());
      // Normalizing at each step keeps rounding from building up in the length over many turns.
      dir = (turn * -dir).normalized();
    }
    // Falls evenly towards the end: with n = 5 the four points get 0.8, 0.6, 0.4 and 0.2.
    float fade = fadeOut ? static_cast<float>(n - i) / static_cast<float>(n) : 1.0f;
    // Strength applies per axis, so a zero component keeps that axis still.
    d->keys[static_cast<std::size_t>(i)] = Vector3::Scale(dir, strength) * fade;
  }
  return Handle(d);
}

Tween Path(const char* who, Transform* t, TweenProperty property, std::vector<Vector3> path,
           float duration, const PathOptions& options) {
  // These two checks match the conditions under which BezierPath::Build returns false, so bad
  // input is reported at the call, by name, before a record exists.
  if (path.empty() || path.size() % 3 != 0) {
    Debug::LogError(Format(
        "{0}: the path needs triplets (waypoint, control, control) per segment; got {1} points",
        who, path.size()));
    return {};
  }
  if (options.subdivisionsPerSegment < 1) {
    Debug::LogError(Format("{0}: subdivisionsPerSegment must be >= 1 (got {1})", who,
                           options.subdivisionsPerSegment));
    return {};
  }
  TweenData* d = New(who, t, property, TweenPlugin::Path, duration);
  if (!d) return {};
  // Only the raw triplets are stored. They do not include the start point, which a curve needs as
  // well, so no path is built here.
  d->pathInput = std::move(path);
  d->subdivisions = options.subdivisionsPerSegment;
  d->orientToPath = options.orientToPath;
  d->lookAhead = options.lookAhead;
  d->up = options.up;
  d->fromPossible = false;
  return Handle(d);
}

}  // namespace

// The Move functions without Local in their name drive Position; the others drive LocalPosition
// and are otherwise the same.
Tween DOMove(Transform* t, const Vector3& end, float duration) {
  return Vector("DOMove", t, TweenProperty::Position, end, duration);
}
// Axis numbers are 0 for x, 1 for y and 2 for z throughout.
Tween DOMoveX(Transform* t, float endX, float duration) {
  return Axis("DOMoveX", t, TweenProperty::Position, 0, endX, duration);
}
Tween DOMoveY(Transform* t, float endY, float duration) {
  return Axis("DOMoveY", t, TweenProperty::Position, 1, endY, duration);
}
Tween DOMoveZ(Transform* t, float endZ, float duration) {
  return Axis("DOMoveZ", t, TweenProperty::Position, 2, endZ, duration);
}
Tween DOLocalMove(Transform* t, const Vector3& end, float duration) {
  return Vector("DOLocalMove", t, TweenProperty::LocalPosition, end, duration);
}
Tween DOLocalMoveX(Transform* t, float endX, float duration) {
  return Axis("DOLocalMoveX", t, TweenProperty::LocalPosition, 0, endX, duration);
}
Tween DOLocalMoveY(Transform* t, float endY, float duration) {
  return Axis("DOLocalMoveY", t, TweenProperty::LocalPosition, 1, endY, duration);
}
Tween DOLocalMoveZ(Transform* t, float endZ, float duration) {
  return Axis("DOLocalMoveZ", t, TweenProperty::LocalPosition, 2, endZ, duration);
}

// The power comes before the count here and in the helper. Both are numbers that convert silently,
// so swapped arguments would still compile.
Tween DOJump(Transform* t, const Vector3& end, float jumpPower, int numJumps, float duration) {
  return Jump("DOJump", t, TweenProperty::Position, end, jumpPower, numJumps, duration);
}
Tween DOLocalJump(Transform* t, const Vector3& end, float jumpPower, int numJumps, float duration) {
  return Jump("DOLocalJump", t, TweenProperty::LocalPosition, end, jumpPower, numJumps, duration);
}

// The mode decides how the angles are stored, and with it which plugin runs; see Rotate.
Tween DORotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode) {
  return Rotate("DORotate", t, TweenProperty::Rotation, endEuler, duration, mode);
}
Tween DOLocalRotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode) {
  return Rotate("DOLocalRotate", t, TweenProperty::LocalRotation, endEuler, duration, mode);
}
// Takes the end rotation as it is, so there is no mode to choose.
Tween DORotateQuaternion(Transform* t, const Quaternion& end, float duration) {
  return RotateQuaternion("DORotateQuaternion", t, TweenProperty::Rotation, end, duration);
}
Tween DOLocalRotateQuaternion(Transform* t, const Quaternion& end, float duration) {
  return RotateQuaternion("DOLocalRotateQuaternion", t, TweenProperty::LocalRotation, end,
                          duration);
}
// Keeps the point to look at and the up vector, not a finished rotation. It calls New directly
// because no other function shares this setup.
Tween DOLookAt(Transform* t, const Vector3& towards, float duration, const Vector3& up) {
  TweenData* d = New("DOLookAt", t, TweenProperty::Rotation, TweenPlugin::LookAt, duration);
  if (d) {
    d->lanes = 4;
    Put(towards, d->aux);
    d->up = up;
    d->fromPossible = false;
  }
  return Handle(d);
}

Tween DOScale(Transform* t, const Vector3& end, float duration) {
  return Vector("DOScale", t, TweenProperty::LocalScale, end, duration);
}
// Uniform scale: the one number is used for all three axes.
Tween DOScale(Transform* t, float end, float duration) {
  return Vector("DOScale", t, TweenProperty::LocalScale, Vector3(end, end, end), duration);
}
Tween DOScaleX(Transform* t, float endX, float duration) {
  return Axis("DOScaleX", t, TweenProperty::LocalScale, 0, endX, duration);
}
Tween DOScaleY(Transform* t, float endY, float duration) {
  return Axis("DOScaleY", t, TweenProperty::LocalScale, 1, endY, duration);
}
Tween DOScaleZ(Transform* t, float endZ, float duration) {
  return Axis("DOScaleZ", t, TweenProperty::LocalScale, 2, endZ, duration);
}

// The punch functions work on the local properties only, and the vector they take is a punch, not
// an end value to arrive at.
Tween DOPunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato,
                      float elasticity) {
  return Punch("DOPunchPosition", t, TweenProperty::LocalPosition, punch, duration, vibrato,
               elasticity);
}
Tween DOPunchScale(Transform* t, const Vector3& punch, float duration, int vibrato,
                   float elasticity) {
  return Punch("DOPunchScale", t, TweenProperty::LocalScale, punch, duration, vibrato, elasticity);
}
// Unlike DOLocalRotate, this keeps the three lanes set by New, since the punch is a vector of
// three numbers.
Tween DOPunchRotation(Transform* t, const Vector3& punch, float duration, int vibrato,
                      float elasticity) {
  return Punch("DOPunchRotation", t, TweenProperty::LocalRotation, punch, duration, vibrato,
               elasticity);
}

// The vector overload does the work, so the clamping, the fade and the name in error messages are
// the same for both forms.
Tween DOShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato,
                      float randomness, bool fadeOut) {
  return Shake("DOShakePosition", t, TweenProperty::LocalPosition, duration, strength, vibrato,
               randomness, fadeOut);
}
// One strength for all axes; pass a vector to hold an axis still.
Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                      bool fadeOut) {
  return DOShakePosition(t, duration, Vector3(strength, strength, strength), vibrato, randomness,
                         fadeOut);
}
// Like DOPunchRotation, this keeps three lanes, and each key is a vector of three offsets.
Tween DOShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato,
                      float randomness, bool fadeOut) {
  return Shake("DOShakeRotation", t, TweenProperty::LocalRotation, duration, strength, vibrato,
               randomness, fadeOut);
}
Tween DOShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness,
                      bool fadeOut) {
  return DOShakeRotation(t, duration, Vector3(strength, strength, strength), vibrato, randomness,
                         fadeOut);
}
Tween DOShakeScale(Transform* t, float duration, const Vector3& strength, int vibrato,
                   float randomness, bool fadeOut) {
  return Shake("DOShakeScale", t, TweenProperty::LocalScale, duration, strength, vibrato,
               randomness, fadeOut);
}
// Because it forwards to the overload above, a change to the shake setup needs making in one place
// only.
Tween DOShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness,
                   bool fadeOut) {
  return DOShakeScale(t, duration, Vector3(strength, strength, strength), vibrato, randomness,
                      fadeOut);
}

// The points are taken by value and moved on into the record, so a caller that passes a temporary
// or moves its vector avoids a copy.
Tween DOPath(Transform* t, std::vector<Vector3> path, float duration, PathOptions options) {
  return Path("DOPath", t, TweenProperty::Position, std::move(path), duration, options);
}
// Differs from DOPath only in driving LocalPosition, so the points are read as local positions.
Tween DOLocalPath(Transform* t, std::vector<Vector3> path, float duration, PathOptions options) {
  return Path("DOLocalPath", t, TweenProperty::LocalPosition, std::move(path), duration, options);
}

}  // namespace engine
