#pragma once

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace engine {

class Transform;

// Shortcut tweens of a Transform, named as game code expects (DOMove(t, end, 0.5f)).
// Each is bound to the transform: KillTweensOf(transform) stops it and it dies with
// the transform's object. A null transform or a bad duration logs an error and gives
// an inactive handle.

// ---- position ----
Tween DOMove(Transform* t, const Vector3& end, float duration);
Tween DOMoveX(Transform* t, float endX, float duration);
Tween DOMoveY(Transform* t, float endY, float duration);
Tween DOMoveZ(Transform* t, float endZ, float duration);
Tween DOLocalMove(Transform* t, const Vector3& end, float duration);
Tween DOLocalMoveX(Transform* t, float endX, float duration);
Tween DOLocalMoveY(Transform* t, float endY, float duration);
Tween DOLocalMoveZ(Transform* t, float endZ, float duration);

// Hops to `end` (world): the line to it follows the tween's ease, and each of numJumps
// jumps adds a parabola jumpPower high above the line, on linear time.
Tween DOJump(Transform* t, const Vector3& end, float jumpPower, int numJumps, float duration);
Tween DOLocalJump(Transform* t, const Vector3& end, float jumpPower, int numJumps, float duration);

// ---- rotation (Euler angles in degrees) ----
Tween DORotate(Transform* t, const Vector3& endEuler, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, const Vector3& endEuler, float duration,
                    RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform* t, const Quaternion& end, float duration);
Tween DOLocalRotateQuaternion(Transform* t, const Quaternion& end, float duration);
// Turns to face `towards` (a world point) with `up` as the up hint.
Tween DOLookAt(Transform* t, const Vector3& towards, float duration,
               const Vector3& up = Vector3::up);

// ---- scale (local) ----
Tween DOScale(Transform* t, const Vector3& end, float duration);
Tween DOScale(Transform* t, float end, float duration);
Tween DOScaleX(Transform* t, float endX, float duration);
Tween DOScaleY(Transform* t, float endY, float duration);
Tween DOScaleZ(Transform* t, float endZ, float duration);

// ---- punch (local values): swings along `punch` and back, vibrato swings per second,
// each smaller; elasticity 0..1 is how far it swings back past the start (1 = as far
// as out). Ends exactly where it started. Rotation punches are Euler degrees.
Tween DOPunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
Tween DOPunchScale(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                   float elasticity = 1.0f);
Tween DOPunchRotation(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);

// ---- shake (local values): vibrato random offsets per second within `strength` per
// axis, each turned away from the last by up to `randomness` degrees (0..180), fading
// to nothing with fadeOut. Uses engine Random; ends exactly where it started.
Tween DOShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeRotation(Transform* t, float duration, float strength = 90.0f, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);

// ---- paths ----
struct PathOptions {
  int subdivisionsPerSegment = 10;  // arc-length samples per segment (>= 1)
  bool orientToPath = false;        // face along the path as it moves
  float lookAhead = 0.01f;          // how far ahead to look, as a fraction of the length
  Vector3 up = Vector3::up;         // up hint for the orientation
};
// Moves along cubic Bézier segments from where the transform is at start. `path` is
// in triplets, one per segment: {end waypoint, control point leaving the previous
// waypoint, control point arriving at the end waypoint}. Constant speed by length,
// the tween's ease applied to the distance.
Tween DOPath(Transform* t, std::vector<Vector3> path, float duration, PathOptions options = {});
// The same in the parent's space (local position and rotation).
Tween DOLocalPath(Transform* t, std::vector<Vector3> path, float duration,
                  PathOptions options = {});

// Kills the tweens bound to target (the shortcuts' transform); returns how many.
inline int DOKill(const Object* target, bool complete = false) {
  return Tweens::KillTweensOf(target, complete);
}

}  // namespace engine
