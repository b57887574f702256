// How a sequence plays its timeline of nested tweens and callbacks.
#include <algorithm>
#include <cmath>

#include "engine/tween/detail/TweenManager.h"

namespace engine::detail {

// Turns the time spent in one loop into a place on the timeline. Odd Yoyo loops run backwards:
// with duration 4, elapsed 1 in loop 1 gives 3. The mirroring comes before the ease, so the way
// back retraces the way out.
float TweenManager::TimelinePosition(const TweenData& s, int loopIndex, float elapsed) const {
  if (s.duration <= 0.0f) return 0.0f;
  float local = std::clamp(elapsed, 0.0f, s.duration);
  if (s.loopType == LoopType::Yoyo && loopIndex % 2 == 1) local = s.duration - local;
  if (s.ease == Ease::Linear) return local;
  return s.duration * Eased(s, local / s.duration);
}

void TweenManager::MoveSequence(TweenData& s, int completedLoops, float elapsed, bool complete,
                                bool callbacks) {
  const int steps = std::max(0, completedLoops - s.completedLoops);
  const bool finished = complete && !s.complete;
  // A complete sequence rests at the end of its last loop, not at the start of the one after: with
  // 3 loops done, the play head is in loop 2.
  int loop = s.complete ? s.completedLoops - 1 : s.completedLoops;
  const int targetLoop = complete ? completedLoops - 1 : completedLoops;
  const float targetLocal = complete ? s.duration : elapsed;
  s.completedLoops = completedLoops;
  s.elapsed = elapsed;
  s.complete = complete;
  if (complete) s.playing = false;
  // A callback may kill this sequence or move it again. Each move raises the stamp, so an outer
  // call sees that it has been overtaken and stops. The new state is stored before any callback
  // can run.
  const uint32_t stamp = ++s.stamp;
  auto still = [&] { return !s.killed && s.stamp == stamp; };

  bool crossing = callbacks;
  if (targetLoop < loop) {
    // Back across loops (a parent rewinding): to the start, then silently forwards.
    RenderRange(s, 0.0f, false);
    // Just before the start, so that entries at time 0 count as ahead of the play head again.
    s.position = -1.0f;
    loop = 0;
    crossing = false;
  }
  // A long step plays every loop in between to its end, so their callbacks are not skipped. Loops
  // other than Yoyo then rewind silently; Yoyo carries on from where it turned.
  for (; loop < targetLoop; ++loop) {
    RenderRange(s, TimelinePosition(s, loop, s.duration), crossing);
    if (!still()) return;
    if (s.loopType != LoopType::Yoyo) {
      RenderRange(s, 0.0f, false);
      s.position = -1.0f;
    }
  }
  RenderRange(s, TimelinePosition(s, targetLoop, targetLocal), callbacks);
  if (!still() || !callbacks) return;
  if (!Fire(s, &TweenData::onUpdate) || !still()) return;
  for (int i = 0; i < steps; ++i)
    if (!Fire(s, &TweenData::onStepComplete) || !still()) return;
  if (finished) Fire(s, &TweenData::onComplete);
}

void TweenManager::RenderRange(TweenData& s, float to, bool callbacks) {
  const float from = s.position;
  s.position = to;
  const uint32_t stamp = s.stamp;
  auto still = [&] { return !s.killed && s.stamp == stamp; };
  const std::size_t n = s.entries.size();
  if (to >= from) {
    for (std::size_t i = 0; i < n; ++i) {
      const SequenceEntry& e = s.entries[i];
      if (e.childGeneration == 0) {
        // The start of the range is left out and its end included, so steps 1 to 2 to 3 run a
        // callback at 2 only once.
        if (callbacks && e.callback && e.at > from && e.at <= to) {
          e.callback();
          if (!still()) return;
        }
        continue;
      }
      // Children the range does not touch are skipped. One that ends inside it is still visited,
      // with its position capped at its length, so it reaches its final state.
      if (to < e.at || from > e.at + e.length) continue;
      TweenData* child = Lookup(e.child, e.childGeneration);
      if (!child) continue;
      GotoNested(*child, std::min(to - e.at, e.length), false, callbacks);
      if (!still()) return;
    }
  } else {
    // Going back, the last entries are undone first, so where children overlap the earliest one
    // writes last.
    for (std::size_t i = n; i-- > 0;) {
      const SequenceEntry& e = s.entries[i];
      if (e.childGeneration == 0) {
        if (callbacks && e.callback && e.at >= to && e.at < from) {
          e.callback();
          if (!still()) return;
        }
        continue;
      }
      if (e.at > from || to > e.at + e.length) continue;
      TweenData* child = Lookup(e.child, e.childGeneration);
      if (!child) continue;
      GotoNested(*child, std::min(to - e.at, e.length), true, callbacks);
      if (!still()) return;
    }
  }
}

void TweenManager::GotoNested(TweenData& c, float position, bool backwards, bool callbacks) {
  if (!c.Alive()) {
    Kill(c, true);  // its object is gone: the sequence plays on without it
    return;
  }
  const float p = position - c.delay;
  // Going backwards, arriving exactly at the start counts as having left the child, which puts it
  // back to its beginning.
  if (p < 0.0f || (backwards && p <= 0.0f)) {
    if (!c.captured) return;  // never reached: its value is not ours to touch
    if (c.kind == TweenKind::Tweener) {
      MoveTweener(c, 0, 0.0f, false, false);
    } else {
      MoveSequence(c, 0, 0.0f, false, false);
      c.position = -1.0f;
    }
    c.started = false;  // OnStart again when the play head comes back in
    return;
  }
  if (!c.captured) {
    if (c.kind == TweenKind::Tweener)
      Capture(c);
    else
      c.captured = true;
  }
  if (!c.started) {
    c.started = true;
    if (callbacks && !Fire(c, &TweenData::onStart)) return;
  }
  // A loop count below 1 plays once here.
  const int loops = std::max(c.loops, 1);
  int loopsDone = loops;
  float elapsed = 0.0f;
  bool complete = true;
  if (c.duration > 0.0f) {
    // Example: duration 2, 3 loops, p = 5 gives 2 loops done and 1 elapsed; p = 6 gives whole = 3
    // and the child is complete.
    int whole = static_cast<int>(std::floor(p / c.duration));
    if (whole < loops) {
      loopsDone = whole;
      elapsed = p - static_cast<float>(whole) * c.duration;
      complete = false;
    }
  }
  if (c.kind == TweenKind::Tweener)
    MoveTweener(c, loopsDone, elapsed, complete, callbacks);
  else
    MoveSequence(c, loopsDone, elapsed, complete, callbacks);
}

}  // namespace engine::detail
