/*
 * Checks the countdown timer and the popup's open and close animation on objects built by hand,
 * without the game scene. Timer tests build a timer with Make, start it, move game time on with
 * Advance or RunFrames, then read the label, the fill and the timer's own fields. Popup tests
 * switch a panel on or off and sample its scale and alpha partway and after the end. Results
 * depend on the number of frames run, so the frame counts are part of each test.
 */
#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/boosters/Timer.h"
#include "game/util/Popup.h"

namespace game::test {
namespace {

// One timer on the screen with its label and fill, counting from 10 s.
struct TimerTest : GameTest {
  // The references and the length are set before the first frame runs, so the start hook already
  // finds them. Each call overwrites text and fill, which therefore belong to the timer made last.
  template <typename T = Timer>
  T* Make(float givenTime = 10.0f) {
    auto* go = engine::GameObject::CreateWith<engine::RectTransform>("Timer");
    text = engine::GameObject::CreateWith<engine::RectTransform>("Text", go->transform())
               ->AddComponent<engine::Text>();
    fill = engine::GameObject::CreateWith<engine::RectTransform>("Fill", go->transform())
               ->AddComponent<engine::Image>();
    auto* t = go->AddComponent<T>();
    t->timerText = text;
    t->fillImage = fill;
    t->givenTime = givenTime;
    RunFrames(1);  // the start hook
    return t;
  }
  // Game time in frames of 0.1 s (the engine caps one frame's time).
  void Advance(float seconds) { RunFrames(static_cast<int>(seconds * 10.0f + 0.5f), 0.1f); }
  engine::Text* text = nullptr;
  engine::Image* fill = nullptr;
};

TEST_F(TimerTest, CountsAfterEachFrameWithTheLabelRoundedUpInEitherForm) {
  struct Case {
    bool bare;
    const char* expect;
  };
  for (const Case c : {Case{false, "00:8"}, Case{true, "8"}}) {
    // Make runs again in the second case, so the first timer is cleared away before it.
    engine::World::Get().Reset(true);
    Timer* t = Make();
    t->_noZeros = c.bare;
    t->StartTimer();
    // 28 frames of 0.1 s leave 7.2 s: the label rounds up to 8 and the fill is 7.2 / 10 = 0.72.
    Advance(2.8f);  // 7.2 s left
    EXPECT_EQ(text->text, c.expect);
    EXPECT_NEAR(fill->fillAmount(), 0.72f, 1e-5f);
    EXPECT_TRUE(t->timerCounting);
  }
}

TEST_F(TimerTest, BoosterAndDroneTimersShowTheBareNumberAndTheMiniGameTimerTheZeros) {
  EXPECT_TRUE(Make<BoosterTimer>()->_noZeros);
  EXPECT_TRUE(Make<DroneTimer>()->_noZeros);
  EXPECT_FALSE(Make<MiniGameTimer>()->_noZeros);
}

TEST_F(TimerTest, TheFrameThatReachesZeroShowsZeroWithTheRedPulseThenWhite) {
  Timer* t = Make();
  t->StartTimer();
  Advance(9.5f);
  EXPECT_EQ(text->text, "00:1");
  // Stops on the very frame that ends the count, because the zero label and the red last only
  // briefly. The limit of ten keeps a timer that never ends from hanging the test.
  for (int i = 0; i < 10 && t->timerCounting; ++i) RunFrames(1, 0.15f);  // the zero frame
  EXPECT_FALSE(t->timerCounting);
  EXPECT_EQ(text->text, "00:0");
  EXPECT_FLOAT_EQ(t->tempTime, 0.0f);  // never below zero
  // The fill is back to full on the zero frame, not empty as 0 / 10 would give.
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
  EXPECT_EQ(text->color, Color::red);
  EXPECT_EQ(fill->color, Color::red);
  EXPECT_TRUE(t->pulsing());
  RunFrames(30);  // the 0.4 s punch
  EXPECT_FALSE(t->pulsing());
  EXPECT_EQ(text->color, Color::white);
  EXPECT_EQ(fill->color, Color::white);
  EXPECT_EQ(t->transform()->localScale(), Vector3::one);
}

TEST_F(TimerTest, AStopFromOutsideShowsNoPulse) {
  Timer* t = Make();
  t->StartTimer();
  RunFrames(10);
  t->StopTimer();
  // One more frame gives a wrongly started pulse the chance to show.
  RunFrames(1);
  EXPECT_FALSE(t->timerCounting);
  EXPECT_FALSE(t->pulsing());
  EXPECT_NE(text->color, Color::red);
}

TEST_F(TimerTest, ARefreshWhileCountingGoesOnFromTheFullLength) {
  Timer* t = Make();
  t->StartTimer();
  Advance(6.0f);
  // 4 s are left here. The refresh goes back to 10 s without a new StartTimer, so one more second
  // leaves 9, not 3.
  t->RefreshTimer();
  Advance(1.0f);
  EXPECT_TRUE(t->timerCounting);
  EXPECT_FLOAT_EQ(t->tempTime, 9.0f);
  EXPECT_EQ(text->text, "00:9");
}

TEST_F(TimerTest, SetCurrentTimerKeepsTheFillOnTheGivenTime) {
  Timer* t = Make(60.0f);
  // Set before the start, which must keep the 30 s and not go back to 60. The fill still divides
  // by the given time: 29 / 60 after one second.
  t->SetCurrentTimer(30.0f);
  t->StartTimer();
  Advance(1.0f);
  EXPECT_NEAR(fill->fillAmount(), 29.0f / 60.0f, 1e-5f);
}

TEST_F(TimerTest, AHiddenTimerKeepsItsTimeAndResumesWhenShown) {
  Timer* t = Make();
  t->StartTimer();
  Advance(2.0f);
  t->gameObject()->SetActive(false);
  // These 5 s must not count: 8 s remain while hidden, and 7 s one second after showing.
  Advance(5.0f);
  EXPECT_NEAR(t->tempTime, 8.0f, 1e-4f);
  t->gameObject()->SetActive(true);
  Advance(1.0f);
  EXPECT_NEAR(t->tempTime, 7.0f, 1e-4f);
  EXPECT_TRUE(t->timerCounting);
}

// A panel with its canvas group and the popup behaviour, hidden.
struct PopupTest : GameTest {
  void SetUp() override {
    GameTest::SetUp();
    panel = engine::GameObject::CreateWith<engine::RectTransform>("Panel");
    group = panel->AddComponent<engine::CanvasGroup>();
    popup = panel->AddComponent<Popup>();
    // Hidden before any frame runs, so a test's own SetActive(true) is the opening it measures.
    panel->SetActive(false);
  }
  engine::GameObject* panel = nullptr;
  engine::CanvasGroup* group = nullptr;
  Popup* popup = nullptr;
};

TEST_F(PopupTest, OpeningGrowsFromHalfSizeAndFadesIn) {
  panel->SetActive(true);
  // Checked before any frame, so the panel can't flash at full size first.
  EXPECT_EQ(panel->transform()->localScale(), Vector3::one * 0.5f);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  RunFrames(1);
  EXPECT_GT(group->alpha(), 0.0f);
  RunFrames(20);  // past 0.3 s
  EXPECT_EQ(panel->transform()->localScale(), Vector3::one);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

TEST_F(PopupTest, DisableShrinksFadesOutAndThenDeactivates) {
  panel->SetActive(true);
  RunFrames(20);
  popup->Disable();
  // Few enough frames to catch the close halfway, with the panel still active.
  RunFrames(5);
  EXPECT_TRUE(panel->activeSelf());  // still closing
  EXPECT_LT(group->alpha(), 1.0f);
  RunFrames(20);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  EXPECT_EQ(panel->transform()->localScale(), Vector3::one * 0.5f);
  // Opened again it starts over from half size.
  panel->SetActive(true);
  RunFrames(20);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(panel->transform()->localScale(), Vector3::one);
}

}  // namespace
}  // namespace game::test
