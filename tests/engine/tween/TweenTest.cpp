/*
 * Checks the life of a single tween: its values over time, eases, loops, delays, callbacks,
 * pausing, killing, and what its handle does afterwards. Box tweens read and write a float and are
 * bound to a game object; value tweens just pass numbers to a setter. Time moves on only through
 * RunFrames and Advance, in steps of 0.125 s. By default a tween is killed when it completes, so
 * IsActive turning false is the usual sign of an end, and tests that need the tween afterwards
 * turn auto-kill off.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tweens.h"

namespace engine::test {
namespace {

TEST_F(TweenTest, FloatTweenAtStartMiddleAndEnd) {
  Box box;
  Tween t = box.To(10.0f, 1.0f).SetEase(Ease::Linear);
  EXPECT_EQ(box.value, 0.0f);  // nothing moves before the first frame
  RunFrames(1);
  // One frame is an eighth of the duration: 10 * 0.125 = 1.25.
  EXPECT_FLOAT_EQ(box.value, 1.25f);
  RunFrames(3);
  EXPECT_FLOAT_EQ(box.value, 5.0f);
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
  EXPECT_TRUE(t.IsPlaying());
  RunFrames(4);
  EXPECT_EQ(box.value, 10.0f);
  EXPECT_FALSE(t.IsActive());  // auto-killed on completion
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  Box box;
  box.To(10.0f, 1.0f);
  Advance(0.5f);
  // OutQuad at half time is 1 - 0.5^2 = 0.75 of the way.
  EXPECT_FLOAT_EQ(box.value, 7.5f);
}

TEST_F(TweenTest, CustomEaseFromAFunctionOrAKeyframedCurve) {
  struct Step {  // anything with Evaluate, like a keyframed curve
    float Evaluate(float t) const { return t < 0.5f ? 0.0f : 1.0f; }
  };
  Box cubic, step;
  cubic.To(10.0f, 1.0f).SetEase([](float t) { return t * t * t; });
  step.To(10.0f, 1.0f).SetEase(Step{});
  Advance(0.25f);
  EXPECT_FLOAT_EQ(cubic.value, 10.0f / 64.0f);
  EXPECT_EQ(step.value, 0.0f);
  // Now at 0.625 s, past the step at 0.5, so the value is at its end although the tween still
  // runs.
  Advance(0.375f);
  EXPECT_EQ(step.value, 10.0f);
}

TEST_F(TweenTest, EveryValueTypeReachesItsEnd) {
  // The object only serves as the target the tweens are bound to. The values live in the locals
  // below, which the getters and setters capture by reference.
  GameObject* go = GameObject::Create("holder");
  int i = 0;
  Vector3 v;
  Color c = Color::black;
  Quaternion q = Quaternion::identity;
  Tweens::To(
      go, [&] { return i; }, [&](int x) { i = x; }, 10, 1.0f)
      .SetEase(Ease::Linear);
  Tweens::To(
      go, [&] { return v; }, [&](Vector3 x) { v = x; }, Vector3(2, 4, 6), 1.0f)
      .SetEase(Ease::Linear);
  Tweens::To(
      go, [&] { return c; }, [&](Color x) { c = x; }, Color::white, 1.0f)
      .SetEase(Ease::Linear);
  Tweens::To(
      go, [&] { return q; }, [&](Quaternion x) { q = x; }, Quaternion::AngleAxis(90, Vector3::up),
      1.0f)
      .SetEase(Ease::Linear);
  Advance(0.25f);
  EXPECT_EQ(i, 2);  // 2.5 rounds to the even neighbour
  EXPECT_FLOAT_EQ(v.y, 1.0f);
  EXPECT_FLOAT_EQ(c.g, 0.25f);
  // Black and white are both opaque, so alpha must hold still while the other channels move.
  EXPECT_NEAR(c.a, 1.0f, 1e-6f);
  Advance(0.25f);
  // Half of the 90 degree turn, measured as an angle.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), 45.0f, 1e-3f);
  Advance(0.5f);
  EXPECT_EQ(i, 10);
  EXPECT_EQ(v, Vector3(2, 4, 6));
  EXPECT_EQ(c, Color::white);
  EXPECT_EQ(q, Quaternion::AngleAxis(90, Vector3::up));
}

TEST_F(TweenTest, LoopTypesAtTheTurnAndAtTheEnd) {
  struct Case {
    LoopType type;
    float atOneAndAQuarter;
    float atEnd;
  };
  // At 1.25 s the second loop is a quarter done. Restart gives 0.25 * 10 = 2.5, Yoyo comes back
  // from 10 to 7.5, and Incremental adds 2.5 to the 10 already reached. The last column follows
  // the same way for a full second loop.
  const Case cases[] = {
      {LoopType::Restart, 2.5f, 10.0f},
      {LoopType::Yoyo, 7.5f, 0.0f},
      {LoopType::Incremental, 12.5f, 20.0f},
  };
  for (const Case& c : cases) {
    // The reset must come before the Box is made, because the Box creates its object in the
    // current world.
    World::Get().Reset(true);
    Box box;
    int steps = 0;
    box.To(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, c.type).OnStepComplete([&] { ++steps; });
    Advance(1.0f);
    // The frame that lands exactly on the turn already counts the step.
    EXPECT_EQ(steps, 1);
    Advance(0.25f);
    EXPECT_FLOAT_EQ(box.value, c.atOneAndAQuarter) << static_cast<int>(c.type);
    Advance(0.75f);
    EXPECT_FLOAT_EQ(box.value, c.atEnd) << static_cast<int>(c.type);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
  }
}

TEST_F(TweenTest, InfiniteLoopsRunUntilCompleted) {
  Box box;
  int completes = 0;
  Tween t = box.To(10.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
    ++completes;
  });
  Advance(10.25f);
  EXPECT_TRUE(t.IsActive());
  // 10.25 s is 20.5 loops of 0.5 s. After 20 full loops an even number of turns has been made, so
  // the current loop runs forward and is halfway, at 5.
  EXPECT_EQ(t.CompletedLoops(), 20);
  EXPECT_FLOAT_EQ(box.value, 5.0f);
  EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
  t.Complete();  // ends at the end of the loop it is in (a forward one)
  EXPECT_EQ(box.value, 10.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenItEnds) {
  Box box;
  bool started = false;
  Tween t =
      box.To(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { started = true; });
  Advance(0.25f);
  box.value = 6.0f;  // changed during the delay: the tween starts from here
  Advance(0.125f);
  EXPECT_FALSE(started);
  EXPECT_EQ(box.value, 6.0f);
  // One second after creation, half of it spent in the delay: from 6 the tween has gone half of
  // the remaining 4, which gives 8. Elapsed leaves out the delay.
  Advance(0.625f);
  EXPECT_TRUE(started);
  EXPECT_FLOAT_EQ(box.value, 8.0f);
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
}

TEST_F(TweenTest, FromAndRelative) {
  Box a, b, c;
  a.value = 3.0f;
  a.To(10.0f, 1.0f).SetEase(Ease::Linear).From();
  EXPECT_EQ(a.value, 10.0f);  // jumps to the from value at once
  b.value = 3.0f;
  // From with true treats the 2 as an offset from the current value, so the tween runs from 5 back
  // to 3.
  b.To(2.0f, 1.0f).SetEase(Ease::Linear).From(true);  // from 3 + 2
  EXPECT_EQ(b.value, 5.0f);
  c.value = 3.0f;
  // Relative makes the 2 an offset for the end instead: from 3 to 5, so 4 at half time.
  c.To(2.0f, 1.0f).SetEase(Ease::Linear).SetRelative();
  Advance(0.5f);
  EXPECT_FLOAT_EQ(a.value, 6.5f);
  EXPECT_FLOAT_EQ(b.value, 4.0f);
  EXPECT_FLOAT_EQ(c.value, 4.0f);
  Advance(0.5f);
  EXPECT_EQ(a.value, 3.0f);
  EXPECT_EQ(b.value, 3.0f);
  EXPECT_EQ(c.value, 5.0f);

  Box d;
  Tweens::From(
      d.go, [&] { return d.value; }, [&](float v) { d.value = v; }, -4.0f, 1.0f);
  // The static From also jumps at once, after noting the current 0 as its end.
  EXPECT_EQ(d.value, -4.0f);
  Advance(1.0f);
  EXPECT_EQ(d.value, 0.0f);
}

TEST_F(TweenTest, ValueTweenCallsBackAndCanBeKilledByItsTarget) {
  std::vector<float> seen;
  Tweens::To(0.0f, 1.0f, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
  GameObject* owner = GameObject::Create("owner");
  float last = -1.0f;
  Tween owned = Tweens::To(owner, 0.0f, 1.0f, 1.0f, [&](float v) { last = v; });
  Advance(0.5f);
  // The setter is called once per frame, first with the value after one step; the start value 0 is
  // not sent on its own.
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(Tweens::KillTweensOf(owner), 1);
  EXPECT_FALSE(owned.IsActive());
  float frozen = last;
  Advance(0.5f);
  EXPECT_EQ(last, frozen);
}

TEST_F(TweenTest, CompletingFrameSetsTheEndThenCallsBackInOrder) {
  Box box;
  std::vector<std::string> log;
  box.To(10.0f, 0.25f)
      .OnStart([&] { log.push_back("start"); })
      .OnUpdate([&] { log.push_back("update " + std::to_string(static_cast<int>(box.value))); })
      .OnStepComplete([&] { log.push_back("step"); })
      .OnComplete([&] { log.push_back("complete " + std::to_string(box.value == 10.0f)); })
      .OnKill([&] { log.push_back("kill"); });
  RunFrames(3);
  // The tween needs two frames and the third must add nothing. OutQuad at half time gives 7.5,
  // which the cast cuts to 7. In the completing frame the value is set first, so the update
  // already sees 10 and OnComplete finds the exact end; OnKill comes last.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "update 7", "update 10", "step", "complete 1",
                                           "kill"}));
}

TEST_F(TweenTest, KillingInsideOwnCallbackIsSafe) {
  Box box;
  int kills = 0, completes = 0, updates = 0;
  Tween t;
  // t is assigned after the callbacks are attached. That works because OnUpdate captures t by
  // reference and does not run before the first frame, when t already holds the handle.
  t = box.To(10.0f, 1.0f)
          .OnUpdate([&] {
            ++updates;
            t.Kill();
            t.Kill();  // twice is a no-op
          })
          .OnComplete([&] { ++completes; })
          .OnKill([&] { ++kills; });
  RunFrames(10);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, TweenMadeInACallbackStartsNextFrame) {
  Box first, second;
  first.To(1.0f, 0.25f).OnComplete([&] { second.To(10.0f, 1.0f).SetEase(Ease::Linear); });
  // The first tween completes in the second frame and creates the other one there. The new tween
  // must not take part in that same frame, so its first step of 1.25 comes one frame later.
  RunFrames(2);
  EXPECT_EQ(first.value, 1.0f);
  EXPECT_EQ(second.value, 0.0f);
  RunFrames(1);
  EXPECT_FLOAT_EQ(second.value, 1.25f);
}

TEST_F(TweenTest, KilledHandleIsInertEvenAfterItsSlotIsReused) {
  Box box;
  Tween old = box.To(10.0f, 1.0f);
  old.Kill();
  // The new tween takes the freed storage; the old handle must not reach it.
  Box other;
  Tween fresh = other.To(10.0f, 1.0f).SetEase(Ease::Linear);
  int calls = 0;
  // Each call goes through the dead handle. If one got through to the reused slot, it would pause,
  // kill or change the new tween, and the checks on fresh and other below would fail.
  const std::vector<std::function<void()>> uses = {
      [&] { old.Pause(); },
      [&] { old.Play(); },
      [&] { old.TogglePause(); },
      [&] { old.Restart(); },
      [&] { old.Complete(); },
      [&] { old.Kill(true); },
      [&] { old.SetEase(Ease::InBack).SetDelay(3).SetLoops(5).SetUpdate(true); },
      [&] { old.OnComplete([&] { ++calls; }).OnUpdate([&] { ++calls; }); },
      [&] { old.From(); },
  };
  for (const auto& use : uses) use();
  EXPECT_FALSE(old.IsActive());
  EXPECT_FALSE(old.IsPlaying());
  EXPECT_FALSE(old.IsComplete());
  EXPECT_EQ(old.Elapsed(), 0.0f);
  EXPECT_EQ(old.Duration(), 0.0f);
  EXPECT_EQ(old.target(), nullptr);
  EXPECT_FALSE(old == fresh);
  EXPECT_FALSE(Tween().IsActive());
  Advance(0.5f);
  EXPECT_TRUE(fresh.IsPlaying());
  EXPECT_FLOAT_EQ(other.value, 5.0f);
  EXPECT_EQ(box.value, 0.0f);
  EXPECT_EQ(calls, 0);
  // Using a dead handle is not an error, so nothing may be logged for it.
  EXPECT_TRUE(problems.empty());
}

TEST_F(TweenTest, DestroyedTargetDiesQuietly) {
  auto* box = new Box;
  int callbacks = 0;
  // Both callbacks share one counter, because neither may run when a tween ends through the loss
  // of its target.
  Tween t = box->To(10.0f, 1.0f).OnComplete([&] { ++callbacks; }).OnKill([&] { ++callbacks; });
  RunFrames(1);
  Object::Destroy(box->go);
  RunFrames(1);  // the object is freed at the end of this frame
  delete box;    // a setter call from now on would write to freed memory
  RunFrames(10);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);

  // Completing or restarting by hand before the frame noticed must not touch it either.
  auto* other = new Box;
  Tween a = other->To(10.0f, 1.0f).OnComplete([&] { ++callbacks; });
  Tween b = other->To(10.0f, 1.0f).OnStart([&] { ++callbacks; });
  // No frame runs between this and the calls below, so Complete and Restart have to notice the
  // dead target themselves before they call the setter, whose Box is already freed.
  Object::DestroyImmediate(other->go);
  delete other;
  a.Complete();
  b.Restart();
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(b.IsActive());
  EXPECT_EQ(callbacks, 0);
}

TEST_F(TweenTest, KillTweensOfLeavesOtherTargetsAlone) {
  Box a, b;
  int kills = 0;
  a.To(10.0f, 1.0f).OnKill([&] { ++kills; });
  a.To(10.0f, 2.0f).OnKill([&] { ++kills; });
  Tween other = b.To(10.0f, 1.0f);
  EXPECT_TRUE(Tweens::IsTweening(a.go));
  EXPECT_EQ(Tweens::KillTweensOf(a.go), 2);
  EXPECT_EQ(kills, 2);
  EXPECT_FALSE(Tweens::IsTweening(a.go));
  EXPECT_TRUE(other.IsActive());
  // With true the tween is taken to its end before it is killed, so b reaches 10 without a frame.
  EXPECT_EQ(Tweens::KillTweensOf(b.go, true), 1);  // completing first
  EXPECT_EQ(b.value, 10.0f);
}

TEST_F(TweenTest, PausePlayAndIndependentUpdate) {
  Box scaled, real;
  Tween a = scaled.To(10.0f, 1.0f).SetEase(Ease::Linear);
  real.To(10.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  a.Pause();
  Advance(0.25f);
  EXPECT_EQ(scaled.value, 0.0f);
  EXPECT_FALSE(a.IsPlaying());
  a.Play();
  Time::set_timeScale(0.0f);
  Advance(0.25f);
  EXPECT_EQ(scaled.value, 0.0f);
  // The real tween ignores both the pause of the other one and the time scale: 0.25 s twice gives
  // 5.
  EXPECT_FLOAT_EQ(real.value, 5.0f);
  Time::set_timeScale(0.5f);
  // Half a second at scale 0.5 adds 0.25 s of game time. The paused stretch and the one at scale 0
  // added nothing, so the scaled tween is at 2.5.
  Advance(0.5f);
  EXPECT_FLOAT_EQ(scaled.value, 2.5f);
}

TEST_F(TweenTest, CompleteAndRestart) {
  Box box;
  int completes = 0, starts = 0;
  Tween t = box.To(10.0f, 1.0f)
                .SetEase(Ease::Linear)
                .SetAutoKill(false)
                .OnStart([&] { ++starts; })
                .OnComplete([&] { ++completes; });
  Advance(0.25f);
  // False jumps to the end without calling OnComplete; the later call without an argument does
  // call it.
  t.Complete(false);
  EXPECT_EQ(box.value, 10.0f);
  EXPECT_EQ(completes, 0);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_TRUE(t.IsActive());  // kept: auto-kill is off
  t.Restart();
  EXPECT_EQ(box.value, 0.0f);  // back at the start value read the first time
  Advance(0.5f);
  EXPECT_FLOAT_EQ(box.value, 5.0f);
  // OnStart runs again after a restart, once for each time the tween is played from the beginning.
  EXPECT_EQ(starts, 2);
  t.Complete();
  EXPECT_EQ(completes, 1);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ResetDropsOldTweensAndTheHookComesBack) {
  Box box;
  int callbacks = 0;
  box.To(10.0f, 1.0f).OnKill([&] { ++callbacks; }).OnUpdate([&] { ++callbacks; });
  Tweens::To(0.0f, 1.0f, 1.0f, [&](float) { ++callbacks; });
  World::Get().Reset(true);
  // The old Box refers to an object of the world before the reset, so a new one is needed.
  Box fresh;
  fresh.To(10.0f, 1.0f).SetEase(Ease::Linear);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  Advance(0.5f);
  EXPECT_FLOAT_EQ(fresh.value, 5.0f);
  // The reset drops tweens silently: not even OnKill runs.
  EXPECT_EQ(callbacks, 0);
}

TEST_F(TweenTest, CapacityIsRaisedWithAWarningOnlyPastTheSetting) {
  Tweens::SetCapacity(1500, 50);
  float sink = 0.0f;
  std::vector<Tween> tweens;
  for (int i = 0; i < 1500; ++i)
    tweens.push_back(Tweens::To(0.0f, 1.0f, 1.0f, [&](float v) { sink += v; }));
  EXPECT_EQ(Tweens::ActiveCount(), 1500);
  EXPECT_TRUE(problems.empty());
  // The 1501st tween goes past the setting. It is still created, as the count from KillAll shows,
  // and costs one warning. Dropping the returned handle does not stop the tween.
  Tweens::To(0.0f, 1.0f, 1.0f, [&](float v) { sink += v; });
  EXPECT_EQ(problems.size(), 1u);
  EXPECT_EQ(Tweens::KillAll(), 1501);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, BadInputIsReported) {
  Box box;
  // A negative or NaN duration logs one problem and gives back a dead handle, so callers can go on
  // chaining calls on it.
  EXPECT_FALSE(box.To(1.0f, -1.0f).IsActive());
  EXPECT_FALSE(box.To(1.0f, std::numeric_limits<float>::quiet_NaN()).IsActive());
  EXPECT_EQ(problems.size(), 2u);
  Tween started = box.To(1.0f, 1.0f);
  RunFrames(1);
  started.From();  // too late: it has read its start
  EXPECT_EQ(problems.size(), 3u);
  Tweens::To(0.0f, 1.0f, 1.0f, [](float) {}).From();  // a value tween has no current value
  EXPECT_EQ(problems.size(), 4u);
}

TEST_F(TweenTest, NonRecyclableTweensStillGiveSafeHandles) {
  Box box;
  Tween t = box.To(1.0f, 0.25f).SetRecyclable(false);
  RunFrames(2);
  EXPECT_FALSE(t.IsActive());
  Tween next = box.To(2.0f, 0.25f);
  // t has ended by itself, so this late kill must not touch the newer tween on the same Box.
  t.Kill();
  EXPECT_TRUE(next.IsActive());
  RunFrames(2);
  EXPECT_EQ(box.value, 2.0f);
}

}  // namespace
}  // namespace engine::test
