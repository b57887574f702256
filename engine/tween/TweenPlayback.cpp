// How a tweener reads its start, turns progress into a value and writes it.
#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/tween/detail/TweenManager.h"

namespace engine::detail {

namespace {

Vector3 V3(const float* v) {
  return {v[0], v[1], v[2]};
}
void Put(const Vector3& v, float* out) {
  out[0] = v.x, out[1] = v.y, out[2] = v.z;
}
// Quaternion lanes are ordered x, y, z, w, both here and in the matching Put.
Quaternion Q(const float* v) {
  return {v[0], v[1], v[2], v[3]};
}
void Put(const Quaternion& q, float* out) {
  out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
}

bool IsRotation(TweenProperty p) {
  return p == TweenProperty::Rotation || p == TweenProperty::LocalRotation;
}

Transform* TransformOf(const TweenData& t) {
  return t.host.get();
}

// Reads the property into lanes: 3 for vectors, 4 (a quaternion) for rotations.
bool Read(const TweenData& t, float* out) {
  if (t.property == TweenProperty::Custom) {
    // On failure the lanes are left as the caller set them, so callers that ignore the result
    // start from zeros or their own values.
    if (!t.get) return false;
    t.get(out);
    return true;
  }
  Transform* tr = TransformOf(t);
  if (!tr) return false;
  switch (t.property) {
    case TweenProperty::Position:
      Put(tr->position(), out);
      break;
    case TweenProperty::LocalPosition:
      Put(tr->localPosition(), out);
      break;
    case TweenProperty::LocalScale:
      Put(tr->localScale(), out);
      break;
    case TweenProperty::Rotation:
      Put(tr->rotation(), out);
      break;
    case TweenProperty::LocalRotation:
      Put(tr->localRotation(), out);
      break;
    case TweenProperty::Custom:
      break;
  }
  return true;
}

void Write(const TweenData& t, const float* v) {
  if (t.property == TweenProperty::Custom) {
    // A value tween may have no setter; it then runs for its timing and callbacks alone.
    if (t.set) t.set(v);
    return;
  }
  Transform* tr = TransformOf(t);
  if (!tr) return;
  switch (t.property) {
    case TweenProperty::Position:
      tr->set_position(V3(v));
      break;
    case TweenProperty::LocalPosition:
      tr->set_localPosition(V3(v));
      break;
    case TweenProperty::LocalScale:
      tr->set_localScale(V3(v));
      break;
    case TweenProperty::Rotation:
      tr->set_rotation(Q(v));
      break;
    case TweenProperty::LocalRotation:
      tr->set_localRotation(Q(v));
      break;
    case TweenProperty::Custom:
      break;
  }
}

// Rotation properties as Euler angles (0..360 each).
Vector3 ReadEuler(const TweenData& t) {
  float q[4];
  if (!Read(t, q)) return Vector3::zero;
  return Q(q).eulerAngles();
}

// Punch: `count` half-swings, the first out along the punch at full size, each next
// one back the other way (scaled by elasticity) and smaller, ending at rest.
float PunchWave(float k, int halfSwings, float elasticity) {
  if (k <= 0.0f || k >= 1.0f) return 0.0f;
  // With 4 half-swings, k = 0.375 gives s = 1.5: the middle of swing 1, amplitude 3/4, so the
  // result is -0.75 times the elasticity.
  float s = k * static_cast<float>(halfSwings);
  int swing = std::min(static_cast<int>(s), halfSwings - 1);
  float amplitude = static_cast<float>(halfSwings - swing) / static_cast<float>(halfSwings);
  float wave = std::sin((s - static_cast<float>(swing)) * Mathf::PI) * amplitude;
  return (swing % 2 == 0) ? wave : -wave * elasticity;
}

// Shake: keys are offsets at even steps, the first and last zero.
Vector3 ShakeOffset(const TweenData& t, float k) {
  // The size check also protects the unsigned subtraction of 2 below.
  if (t.keys.size() < 2 || k <= 0.0f || k >= 1.0f) return Vector3::zero;
  float s = k * static_cast<float>(t.keys.size() - 1);
  // Capped so that i + 1 is still a key. With 5 keys, k = 0.6 gives s = 2.4, which is 0.4 of the
  // way from key 2 to key 3.
  std::size_t i = std::min(static_cast<std::size_t>(s), t.keys.size() - 2);
  return Vector3::LerpUnclamped(t.keys[i], t.keys[i + 1], s - static_cast<float>(i));
}

}  // namespace

// Fixes the start, and the end and change where the plugin uses them, from the value the property
// has now. It must run only once per tween: relative ends are added to in place, so a second run
// would add the start again.
void TweenManager::Capture(TweenData& t) {
  t.captured = true;
  if (t.fromApplied) return;  // From() already fixed both ends
  float now[4] = {0, 0, 0, 0};
  switch (t.plugin) {
    case TweenPlugin::Lanes:
      if (t.property == TweenProperty::Custom && !t.get) return;  // a value tween: ends given
      Read(t, now);
      for (int i = 0; i < t.lanes; ++i) {
        t.start[i] = now[i];
        if (t.relative) t.end[i] += now[i];
        t.change[i] = t.end[i] - t.start[i];
      }
      break;
    // No change is stored, since rendering slerps between the two ends.
    case TweenPlugin::Quaternion:
      Read(t, t.start);
      if (t.relative) Put(Q(t.start) * Q(t.end), t.end);
      break;
    // The requested angles stay in aux and the end becomes one quaternion, so whole turns are
    // lost: 370 degrees ends up as 10.
    case TweenPlugin::FastEuler: {
      Read(t, t.start);
      Vector3 e = V3(t.aux);
      if (t.relative) e += Q(t.start).eulerAngles();
      Put(Quaternion::Euler(e), t.end);
      break;
    }
    // Angles are kept per axis here, so whole turns survive: from 10 to 370 the change is 360.
    case TweenPlugin::Euler: {
      Vector3 s = ReadEuler(t);
      Vector3 e = V3(t.end);
      if (t.relative) e += s;
      Put(s, t.start);
      Put(e, t.end);
      Put(e - s, t.change);
      break;
    }
    case TweenPlugin::AxisAdd:
      Read(t, t.start);  // change holds the angles to add
      break;
    case TweenPlugin::LookAt: {
      Read(t, t.start);
      Transform* tr = TransformOf(t);
      Vector3 dir = tr ? V3(t.aux) - tr->position() : Vector3::zero;
      // A target within about 1e-6 units gives no usable direction, so the end is the present
      // rotation and nothing turns.
      Quaternion look =
          dir.sqrMagnitude() > 1e-12f ? Quaternion::LookRotation(dir, t.up) : Q(t.start);
      Put(look, t.end);
      break;
    }
    case TweenPlugin::Axis:
      Read(t, now);
      // The animated axis is held in lane 0 of start, end and change, whichever axis it is.
      t.start[0] = now[t.axis];
      if (t.relative) t.end[0] += now[t.axis];
      t.change[0] = t.end[0] - t.start[0];
      break;
    case TweenPlugin::Jump:
      Read(t, now);
      for (int i = 0; i < 3; ++i) {
        t.start[i] = now[i];
        if (t.relative) t.end[i] += now[i];
        t.change[i] = t.end[i] - t.start[i];
      }
      break;
    case TweenPlugin::Punch:
    case TweenPlugin::Shake:
      if (IsRotation(t.property)) {
        // Kept as a quaternion because the trip through Euler angles may not give back the same
        // numbers.
        Read(t, t.aux);  // the exact rotation to come back to
        Put(Q(t.aux).eulerAngles(), t.start);
      } else {
        Read(t, t.start);
      }
      break;
    case TweenPlugin::Path:
      Read(t, now);
      Put(V3(now), t.start);
      // The path begins at the current position, so it can't be built before the tween starts.
      t.path.Build(V3(now), t.pathInput, t.subdivisions);
      break;
  }
}

// Swaps the roles of the ends: the given value becomes the start and the current value the end.
// With a current value of 2 and 5 given, it runs 5 to 2 with change -3; relative, it runs 7 to 2
// with change -5.
bool TweenManager::ApplyFrom(TweenData& t, bool relative) {
  if (!t.fromPossible) return false;
  float now[4] = {0, 0, 0, 0};
  switch (t.plugin) {
    case TweenPlugin::Lanes:
      if (!Read(t, now)) return false;
      for (int i = 0; i < t.lanes; ++i) {
        t.start[i] = relative ? now[i] + t.end[i] : t.end[i];
        t.end[i] = now[i];
        t.change[i] = t.end[i] - t.start[i];
      }
      break;
    case TweenPlugin::Quaternion:
      if (!Read(t, now)) return false;
      Put(relative ? Q(now) * Q(t.end) : Q(t.end), t.start);
      std::copy(now, now + 4, t.end);
      break;
    case TweenPlugin::FastEuler: {
      if (!Read(t, now)) return false;
      Vector3 e = V3(t.aux);
      if (relative) e += Q(now).eulerAngles();
      Put(Quaternion::Euler(e), t.start);
      std::copy(now, now + 4, t.end);
      break;
    }
    case TweenPlugin::Euler: {
      Vector3 s = ReadEuler(t);
      Vector3 from = relative ? s + V3(t.end) : V3(t.end);
      Put(from, t.start);
      Put(s, t.end);
      Put(s - from, t.change);
      break;
    }
    case TweenPlugin::Axis:
      if (!Read(t, now)) return false;
      t.start[0] = relative ? now[t.axis] + t.end[0] : t.end[0];
      t.end[0] = now[t.axis];
      t.change[0] = t.end[0] - t.start[0];
      break;
    default:
      // Plugins not listed above are turned down before anything in the tween has changed.
      return false;
  }
  // These flags keep a later Capture from overwriting the ends with the value rendered just below.
  t.fromApplied = true;
  t.captured = true;
  RenderTweener(t);  // the value is at the from end at once
  return true;
}

// Works out the value from completedLoops, elapsed and complete alone, so callers set those first.
// It fires no tween callbacks and doesn't advance time.
void TweenManager::RenderTweener(TweenData& t) {
  if (!t.Alive()) return;
  // Which loop and how far into it; a finished tween sits at the end of its last loop.
  int loop = t.complete ? t.completedLoops - 1 : t.completedLoops;
  float local = t.complete ? t.duration : t.elapsed;
  // A zero duration counts as fully played, which also avoids dividing by zero.
  float p = t.duration > 0.0f ? std::clamp(local / t.duration, 0.0f, 1.0f) : 1.0f;
  // Odd loops run backwards, so a tween with 2 loops finishes at its start value.
  if (t.loopType == LoopType::Yoyo && loop % 2 == 1) p = 1.0f - p;
  const float k = Eased(t, p);
  // Each finished loop shifts the result by one whole change: start 0, change 10, loop 2 and k =
  // 0.5 give 25.
  const float inc =
      t.loopType == LoopType::Incremental ? static_cast<float>(std::max(loop, 0)) : 0.0f;
  float v[4] = {0, 0, 0, 0};

  switch (t.plugin) {
    case TweenPlugin::Lanes:
      for (int i = 0; i < t.lanes; ++i) {
        // The ends are copied rather than computed, as start + change can differ from end by a
        // rounding error.
        float base = k == 1.0f ? t.end[i] : (k == 0.0f ? t.start[i] : t.start[i] + t.change[i] * k);
        v[i] = inc != 0.0f ? base + t.change[i] * inc : base;
      }
      Write(t, v);
      break;
    case TweenPlugin::Quaternion:
    case TweenPlugin::FastEuler:
    case TweenPlugin::LookAt:
      if (k == 1.0f)
        std::copy(t.end, t.end + 4, v);
      else if (k == 0.0f)
        std::copy(t.start, t.start + 4, v);
      else
        Put(Quaternion::SlerpUnclamped(Q(t.start), Q(t.end), k), v);
      Write(t, v);
      break;
    case TweenPlugin::Euler: {
      Vector3 e = k == 1.0f ? V3(t.end) : V3(t.start) + V3(t.change) * k;
      if (inc != 0.0f) e += V3(t.change) * inc;
      Put(Quaternion::Euler(e), v);
      Write(t, v);
      break;
    }
    case TweenPlugin::AxisAdd: {
      // Loops and progress add up to one angle: a change of 90 in loop 1 at k = 0.5 turns 135
      // degrees from the start.
      float turns = k + inc;
      if (turns == 0.0f)
        std::copy(t.start, t.start + 4, v);
      else
        Put(Q(t.start) * Quaternion::Euler(V3(t.change) * turns), v);
      Write(t, v);
      break;
    }
    case TweenPlugin::Axis: {
      // The other lanes are read fresh each time and written back as they are, so other tweens can
      // drive those axes at once.
      if (!Read(t, v)) return;
      float base = k == 1.0f ? t.end[0] : t.start[0] + t.change[0] * k;
      v[t.axis] = base + t.change[0] * inc;
      Write(t, v);
      break;
    }
    case TweenPlugin::Jump: {
      Vector3 line = k == 1.0f ? V3(t.end) : V3(t.start) + V3(t.change) * k;
      if (inc != 0.0f) line += V3(t.change) * inc;
      // The hops run on linear time, one parabola per jump above the eased line.
      float hop = p * static_cast<float>(t.count);
      // With 2 jumps, p = 0.25 gives u = 0.5 and the full height of power; at p = 1, u is 0 and
      // the value sits on the line.
      float u = hop - std::floor(hop);
      Put(line + t.up * (t.power * 4.0f * u * (1.0f - u)), v);
      Write(t, v);
      break;
    }
    case TweenPlugin::Punch:
    case TweenPlugin::Shake: {
      Vector3 offset = t.plugin == TweenPlugin::Punch
                           ? V3(t.end) * PunchWave(k, t.count, t.elasticity)
                           : ShakeOffset(t, k);
      // At rest the captured value is written back unchanged, so no offset or conversion error
      // remains.
      bool atRest = k <= 0.0f || k >= 1.0f;
      if (IsRotation(t.property)) {
        if (atRest)
          std::copy(t.aux, t.aux + 4, v);
        else
          Put(Quaternion::Euler(V3(t.start) + offset), v);
      } else {
        Put(atRest ? V3(t.start) : V3(t.start) + offset, v);
      }
      Write(t, v);
      break;
    }
    case TweenPlugin::Path: {
      const float length = t.path.length();
      const float d = k * length;
      Put(t.path.PointAtDistance(d), v);
      Write(t, v);
      if (t.orientToPath && length > 0.0f) {
        Transform* tr = TransformOf(t);
        float ahead = std::max(t.lookAhead, 1e-4f) * length;
        // Near the end the first point is pulled back to keep the two apart: with length 10 and 1
        // ahead, d = 9.6 looks from 9 to 10.
        Vector3 from = t.path.PointAtDistance(std::min(d, length - ahead));
        Vector3 to = t.path.PointAtDistance(std::min(d + ahead, length));
        Vector3 dir = to - from;
        if (tr && dir.sqrMagnitude() > 1e-12f) {
          Quaternion look = Quaternion::LookRotation(dir, t.up);
          // The rotation is set in the same space as the position being moved.
          if (t.property == TweenProperty::LocalPosition)
            tr->set_localRotation(look);
          else
            tr->set_rotation(look);
        }
      }
      break;
    }
  }
}

// Stores the new state and renders it before any callback, so callbacks see the value already
// applied. Moving from 1 to 3 completed loops fires onStepComplete twice.
void TweenManager::MoveTweener(TweenData& t, int completedLoops, float elapsed, bool complete,
                               bool callbacks) {
  const int steps = std::max(0, completedLoops - t.completedLoops);
  // True only on the change to complete, so onComplete isn't repeated for a tween that is already
  // finished.
  const bool finished = complete && !t.complete;
  t.completedLoops = completedLoops;
  t.elapsed = elapsed;
  t.complete = complete;
  if (complete) t.playing = false;
  // A nested move or a Restart raises the stamp again, which is how the checks below notice it.
  const uint32_t stamp = ++t.stamp;
  RenderTweener(t);
  if (!callbacks) return;
  // A callback that kills, restarts or completes the tween ends this move.
  auto still = [&] { return !t.killed && t.stamp == stamp; };
  if (!Fire(t, &TweenData::onUpdate) || !still()) return;
  for (int i = 0; i < steps; ++i)
    if (!Fire(t, &TweenData::onStepComplete) || !still()) return;
  if (finished) Fire(t, &TweenData::onComplete);
}

}  // namespace engine::detail
