/*
 * Exercises coroutines and named delayed calls against the frame loop. Runner's routines write
 * notes stamped with the frame number, so an entry such as "b@2" shows both what ran and in which
 * frame it resumed. The tests start a routine, move the world on by frames or seconds, then
 * compare the log or the world's count of running routines. Board serves the same purpose for
 * Invoke, whose callbacks are looked up by a registered name.
 */
#include "CoreFixture.h"
#include "engine/core/Time.h"

namespace engine::test {
namespace {

using Log = std::vector<std::string>;

struct Runner : Behaviour {
  Log log;
  void Note(const std::string& s) { log.push_back(s + "@" + std::to_string(Time::frameCount())); }

  Routine Frames() {
    Note("a");
    co_await NextFrame{};
    Note("b");
    co_await NextFrame{};
    Note("c");
  }
  Routine Seconds(float t) {
    co_await WaitSeconds{t};
    Note("waited");
  }
  Routine Inner() {
    Note("inner-start");
    co_await NextFrame{};
    Note("inner-end");
  }
  Routine Outer() {
    Note("outer-start");
    co_await Inner();
    Note("outer-end");
  }
  Routine Forever() {
    for (;;) {
      Note("tick");
      co_await NextFrame{};
    }
  }
  Routine Fixed() {
    co_await WaitFixed{};
    // Read at the moment of resuming, so it tells whether the wait ended inside a physics step.
    Note(Time::inFixedTimeStep() ? "fixed" : "not-fixed");
  }
  Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }
};

struct RoutineTest : CoreTest {
  Runner* r = nullptr;
  void SetUp() override {
    CoreTest::SetUp();
    r = GameObject::Create("R")->AddComponent<Runner>();
  }
};

TEST_F(RoutineTest, TheFirstStepRunsAtOnceAndEachFrameWaitResumesInTheNextFrame) {
  RunFrames(1);  // frame 1
  r->StartCoroutine(r->Frames());
  EXPECT_EQ(r->log, (Log{"a@1"}));
  RunFrames(3);
  EXPECT_EQ(r->log, (Log{"a@1", "b@2", "c@3"}));
}

TEST_F(RoutineTest, SecondWaitsUseGameTime) {
  r->StartCoroutine(r->Seconds(0.5f));
  Advance(0.49f);
  EXPECT_TRUE(r->log.empty());
  // Two more frames of 1/60 s bring the total to about 0.523 s, past the 0.5 s wait.
  RunFrames(2);
  ASSERT_EQ(r->log.size(), 1u);
  Time::set_timeScale(0.5f);
  r->log.clear();
  r->StartCoroutine(r->Seconds(0.5f));
  Advance(0.9f);
  EXPECT_TRUE(r->log.empty());  // at half speed 0.9 s of real time is 0.45 s of game time
  // 1.1 s of real time at half speed makes 0.55 s of game time, enough for the wait.
  Advance(0.2f);
  EXPECT_EQ(r->log.size(), 1u);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItInlineAndResumesTheCallerWhenItEnds) {
  RunFrames(1);
  r->StartCoroutine(r->Outer());
  EXPECT_EQ(r->log, (Log{"outer-start@1", "inner-start@1"}));
  RunFrames(1);
  // The caller resumes in the same frame in which the inner routine ends; the await costs no extra
  // frame.
  EXPECT_EQ(r->log, (Log{"outer-start@1", "inner-start@1", "inner-end@2", "outer-end@2"}));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingTheBehaviourDoesNot) {
  r->StartCoroutine(r->Forever());
  RunFrames(2);
  r->set_enabled(false);
  RunFrames(2);
  // One tick on starting, two before the disable and two after it.
  EXPECT_EQ(r->log.size(), 5u);  // kept ticking while disabled
  r->gameObject()->SetActive(false);
  // Activating again does not revive the routine, so the log stays at five entries.
  r->gameObject()->SetActive(true);
  RunFrames(3);
  EXPECT_EQ(r->log.size(), 5u);
  EXPECT_EQ(World::Get().runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StopCoroutineAndDestroyEndTheRoutineAndAStaleHandleIsHarmless) {
  Coroutine c = r->StartCoroutine(r->Forever());
  RunFrames(1);
  r->StopCoroutine(c);
  RunFrames(2);
  // One tick at the start and one in the single frame before the stop.
  EXPECT_EQ(r->log.size(), 2u);
  r->StopCoroutine(c);  // already stopped
  r->StartCoroutine(r->Outer());
  Object::Destroy(r->gameObject());
  RunFrames(3);
  EXPECT_EQ(World::Get().runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitFixedResumesInsideTheNextPhysicsStep) {
  r->StartCoroutine(r->Fixed());
  RunFrames(3);
  ASSERT_EQ(r->log.size(), 1u);
  // Leaves out the "@frame" stamp; "not-fixed" would give "not-f" and fail.
  EXPECT_EQ(r->log[0].substr(0, 5), "fixed");
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithAnErrorLine) {
  std::vector<LogEntry> lines;
  auto c = Debug::OnMessage().Connect([&](const LogEntry& e) { lines.push_back(e); });
  r->StartCoroutine(r->Throws());
  RunFrames(3);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].type, LogType::Error);
  EXPECT_NE(lines[0].message.find("boom"), std::string::npos);
  EXPECT_EQ(World::Get().runningRoutineCount(), 0u);
}

struct Board : Behaviour {
  int shown = 0, hidden = 0;
  void Awake() override {
    // Invoke finds its callback by this name, so it is registered in Awake, before Show is called.
    RegisterInvokable("Hide", [this] { ++hidden; });
  }
  void Show() {
    ++shown;
    Invoke("Hide", 4.0f);
  }
};

TEST_F(CoreTest, EachInvokeFiresOnItsOwnScheduleEvenWhileDisabled) {
  auto* b = GameObject::Create("B")->AddComponent<Board>();
  b->Show();
  Advance(2.0f);
  b->Show();
  b->set_enabled(false);
  // Now at 4.05 s: the first hide was due at 4 s, while the second, asked for at 2 s, is due at 6
  // s.
  Advance(2.05f);
  EXPECT_EQ(b->hidden, 1);  // the first call's hide, 4 s after it
  EXPECT_TRUE(b->IsInvoking("Hide"));
  Advance(2.0f);
  EXPECT_EQ(b->hidden, 2);
  EXPECT_FALSE(b->IsInvoking());
}

TEST_F(CoreTest, DestroyingTheObjectCancelsItsInvokesAndUnknownNamesAreReported) {
  std::vector<LogEntry> lines;
  auto c = Debug::OnMessage().Connect([&](const LogEntry& e) { lines.push_back(e); });
  auto* b = GameObject::Create("B")->AddComponent<Board>();
  b->Invoke("Nope", 1.0f);
  // The unknown name is reported by the Invoke call itself, without waiting for the 1 s delay.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].message.find("Nope"), std::string::npos);
  b->Show();
  Object::Destroy(b->gameObject());
  Advance(5.0f);  // nothing fires on freed memory (the sanitizer build would catch it)
  EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
}  // namespace engine::test
