/*
 * Checks how sequences place tweens, intervals and callbacks on one timeline, how loops and eases
 * act on the whole, and who controls a tween once it is nested. Each test builds a sequence, moves
 * the world on with Advance in frames of 0.125 s, and compares the values the setters wrote.
 * Floats that start at -1 show whether a ramp has written yet, since a ramp only yields 0 to 1.
 * Calls that a sequence or a nested tween refuses show up as entries in the fixture's problems
 * list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/tween/Tweens.h"

namespace engine::test {
namespace {

// A linear 0 -> 1 value tween writing into x (which stays untouched until it starts).
Tween Ramp(float& x, float duration) {
  // The setter keeps a reference to x, so x must outlive the frames in which the tween runs.
  return Tweens::To(0.0f, 1.0f, duration, [&x](float v) { x = v; }).SetEase(Ease::Linear);
}

using SequenceTest = TweenTest;

TEST_F(SequenceTest, AppendJoinAndInsertPlaceTweensOnTheTimeline) {
  float a = -1, b = -1, c = -1, d = -1;
  Sequence s = Tweens::CreateSequence()
                   .Append(Ramp(a, 1.0f))         // 0 .. 1
                   .Join(Ramp(b, 0.5f))           // 0 .. 0.5
                   .Append(Ramp(c, 1.0f))         // 1 .. 2
                   .Insert(0.5f, Ramp(d, 2.0f));  // 0.5 .. 2.5
  // The length is the latest end, not the end of the last appended tween: c ends at 2 but d runs
  // on to 2.5.
  EXPECT_EQ(s.Duration(), 2.5f);
  Advance(0.25f);
  EXPECT_FLOAT_EQ(a, 0.25f);
  EXPECT_FLOAT_EQ(b, 0.5f);
  EXPECT_EQ(c, -1.0f);
  EXPECT_EQ(d, -1.0f);
  // Now at 0.75 s: d began at 0.5 and lasts 2 s, so it stands at 0.25 / 2 = 0.125.
  Advance(0.5f);
  EXPECT_FLOAT_EQ(a, 0.75f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_FLOAT_EQ(d, 0.125f);
  Advance(0.5f);
  EXPECT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(c, 0.25f);
  EXPECT_FLOAT_EQ(d, 0.375f);
  Advance(1.25f);
  EXPECT_EQ(c, 1.0f);
  EXPECT_EQ(d, 1.0f);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, IntervalsAndCallbacksFireOnceInTimeOrder) {
  std::vector<std::string> log;
  auto note = [&](const char* what) { return [&log, what] { log.push_back(what); }; };
  float x = -1;
  // Once the prepended interval has shifted everything, "first" is due at 0.25, x runs from 0.75
  // to 1.25, "inserted" is due at 0.75 + 0.25 = 1.0 and "last" at 1.25.
  Tweens::CreateSequence()
      .AppendCallback(note("first"))
      .AppendInterval(0.5f)
      .Append(Ramp(x, 0.5f).OnStart(note("x start")).OnComplete(note("x done")))
      .InsertCallback(0.75f, note("inserted"))
      .AppendCallback(note("last"))
      .PrependInterval(0.25f)  // everything moves 0.25 later
      .OnComplete(note("sequence done"));
  Advance(0.125f);
  EXPECT_TRUE(log.empty());
  Advance(0.125f);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  Advance(0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "x start"}));
  // The start frame writes the start value, so x has gone from -1 to 0.
  EXPECT_EQ(x, 0.0f);
  Advance(0.25f);
  EXPECT_EQ(log.back(), "inserted");
  EXPECT_FLOAT_EQ(x, 0.5f);
  Advance(0.25f);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "x start", "inserted", "x done", "last",
                                           "sequence done"}));
  // Further frames must not fire anything a second time.
  RunFrames(4);
  EXPECT_EQ(log.size(), 6u);
}

TEST_F(SequenceTest, RestartLoopsRewindChainedTweens) {
  Box box;
  int loopStarts = 0, steps = 0;
  Tween s = Tweens::CreateSequence()
                .AppendCallback([&] { ++loopStarts; })
                .Append(box.To(10.0f, 0.5f).SetEase(Ease::Linear))
                .Append(box.To(20.0f, 0.5f).SetEase(Ease::Linear))  // starts where the first ends
                .SetLoops(2)
                .OnStepComplete([&] { ++steps; });
  Advance(0.25f);
  EXPECT_FLOAT_EQ(box.value, 5.0f);
  Advance(0.5f);
  EXPECT_FLOAT_EQ(box.value, 15.0f);
  Advance(0.25f);  // the loop turn: back at the start
  // The turn undoes both chained tweens, so the box is back at 0 rather than at 10, where the
  // second one began. The callback at time 0 of the new loop fires in this same frame, which makes
  // loopStarts 2.
  EXPECT_EQ(box.value, 0.0f);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(loopStarts, 2);
  Advance(0.25f);
  EXPECT_FLOAT_EQ(box.value, 5.0f);
  Advance(0.75f);
  EXPECT_EQ(box.value, 20.0f);
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoAndEaseOnTheWholeSequence) {
  Box yoyo, eased;
  Tweens::CreateSequence()
      .Append(yoyo.To(10.0f, 1.0f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  Tweens::CreateSequence()
      .Append(eased.To(10.0f, 1.0f).SetEase(Ease::Linear))
      .SetEase(Ease::OutQuad);
  Advance(0.5f);
  EXPECT_FLOAT_EQ(yoyo.value, 5.0f);
  // The outer ease bends the sequence's own time: OutQuad turns 0.5 into 0.75, and the linear
  // tween inside then gives 7.5.
  EXPECT_FLOAT_EQ(eased.value, 7.5f);
  Advance(1.0f);
  EXPECT_FLOAT_EQ(yoyo.value, 5.0f);  // on its way back
  Advance(0.5f);
  EXPECT_EQ(yoyo.value, 0.0f);
  EXPECT_EQ(eased.value, 10.0f);
}

TEST_F(SequenceTest, KilledOrOrphanedTweensLeaveTheSequencePlaying) {
  Box a, b, c;
  int killedA = 0, completes = 0;
  Sequence s = Tweens::CreateSequence()
                   .Append(a.To(10.0f, 1.0f).SetEase(Ease::Linear).OnKill([&] { ++killedA; }))
                   .Join(b.To(10.0f, 1.0f).SetEase(Ease::Linear))
                   .Append(c.To(10.0f, 1.0f).SetEase(Ease::Linear));
  s.OnComplete([&] { ++completes; });
  Advance(0.5f);
  // Killing by target also finds tweens nested in a sequence, and here the nested tween's own
  // OnKill runs.
  EXPECT_EQ(Tweens::KillTweensOf(a.go), 1);
  EXPECT_EQ(killedA, 1);
  Object::Destroy(b.go);
  Advance(0.25f);  // b's object is freed at the end of this frame
  float bAtDeath = b.value;
  // This reaches 2.0 s, the full length: the killed tween still leaves its second of time on the
  // timeline, so c runs from 1 to 2 as planned.
  Advance(1.25f);
  EXPECT_FLOAT_EQ(a.value, 5.0f);
  EXPECT_EQ(b.value, bAtDeath);
  EXPECT_EQ(c.value, 10.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedTweensAreControlledThroughTheirSequence) {
  Box box;
  int nestedKills = 0, sequenceKills = 0;
  Tween inner = box.To(10.0f, 1.0f).SetEase(Ease::Linear).OnKill([&] { ++nestedKills; });
  Sequence s = Tweens::CreateSequence().Append(inner);
  s.OnKill([&] { ++sequenceKills; });
  // Both calls are refused with one logged problem each. The box standing at 5 after half a second
  // proves that neither had an effect.
  inner.Pause();
  inner.Complete();
  EXPECT_EQ(problems.size(), 2u);
  Advance(0.5f);
  EXPECT_FLOAT_EQ(box.value, 5.0f);
  EXPECT_TRUE(inner.IsPlaying());
  s.Pause();
  // A nested tween reports the state of its sequence, so pausing the outer one is enough.
  EXPECT_FALSE(inner.IsPlaying());
  s.Kill();
  EXPECT_FALSE(inner.IsActive());
  EXPECT_EQ(sequenceKills, 1);
  // Killing the sequence ends its nested tweens without running their OnKill; only the sequence's
  // own callback fires.
  EXPECT_EQ(nestedKills, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, NestedDelaysAndLoopsTakeTheirTime) {
  float x = -1, y = -1;
  Sequence s = Tweens::CreateSequence()
                   .Append(Ramp(x, 0.5f).SetDelay(0.25f).SetLoops(2, LoopType::Yoyo))
                   .Append(Ramp(y, 0.25f));
  // The delay counts once and the loops twice: 0.25 + 2 * 0.5 for x, then 0.25 for y, is 1.5.
  EXPECT_EQ(s.Duration(), 1.5f);
  Advance(0.125f);
  EXPECT_EQ(x, -1.0f);  // still in its delay
  Advance(0.375f);
  EXPECT_FLOAT_EQ(x, 0.5f);
  Advance(0.5f);
  EXPECT_FLOAT_EQ(x, 0.5f);  // halfway back
  Advance(0.25f);
  EXPECT_EQ(x, 0.0f);
  // At 1.25 s the yoyo has ended and y begins in the same frame, so y has already been written
  // with its start value.
  EXPECT_EQ(y, 0.0f);
  Advance(0.25f);
  EXPECT_EQ(y, 1.0f);
}

TEST_F(SequenceTest, SequencesNest) {
  float x = -1, y = -1, z = -1;
  Sequence inner = Tweens::CreateSequence().Append(Ramp(x, 0.5f)).Append(Ramp(y, 0.5f));
  Sequence outer =
      Tweens::CreateSequence().AppendInterval(0.25f).Append(inner).Append(Ramp(z, 0.5f));
  // 0.25 of interval, 1.0 for the inner sequence and 0.5 for z. At 1.0 s the inner one is 0.75 in,
  // so x is done and y is halfway.
  EXPECT_EQ(outer.Duration(), 1.75f);
  Advance(1.0f);
  EXPECT_EQ(x, 1.0f);
  EXPECT_FLOAT_EQ(y, 0.5f);
  EXPECT_EQ(z, -1.0f);
  Advance(0.75f);
  EXPECT_EQ(y, 1.0f);
  EXPECT_EQ(z, 1.0f);
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, CompleteRunsWhatIsLeftAndEditsAfterStartAreRefused) {
  float x = -1;
  int calls = 0;
  Sequence s = Tweens::CreateSequence()
                   .Append(Ramp(x, 1.0f))
                   .AppendCallback([&] { ++calls; })
                   .AppendInterval(1.0f);
  Advance(0.25f);
  s.Append(Ramp(x, 1.0f));  // refused: it has started
  EXPECT_EQ(problems.size(), 1u);
  // Nested tweens count as active too, and a refused tween is not lost but goes on as an
  // independent one.
  EXPECT_EQ(Tweens::ActiveCount(), 3);  // sequence, its ramp, and the refused ramp on its own
  s.Complete();
  // No frame has run since the refusal, so this value comes from the sequence's own ramp and not
  // from the refused one, which writes to the same x.
  EXPECT_EQ(x, 1.0f);
  // Complete passes over the callback at 1.0 s on its way to the end, and so fires it.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(s.IsActive());

  float y = -1;
  Tween running = Ramp(y, 1.0f);
  RunFrames(1);
  Tweens::CreateSequence().Append(running);  // refused: it has started
  EXPECT_EQ(problems.size(), 2u);
  EXPECT_TRUE(running.IsPlaying());
}

}  // namespace
}  // namespace engine::test
