/*
 * Checks the hints that guide a new player: the arrows of the tutorial sea, the swipe hint with
 * its panel, and the tap rings. The tests either write the state a hint depends on or send pointer
 * input, then run frames so the hint can react. Timed hints are sampled at chosen frame counts, at
 * 60 frames a second, with margins because a sample rarely falls exactly on a turning point.
 */
#include "UiFixture.h"
#include "engine/core/Screen.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/boat/TrashController.h"
#include "game/map/SpawnManager.h"
#include "game/ui/Tutorial.h"

namespace game::test {
namespace {

// A new player's game: the tutorial map behind the main menu.
struct TutorialTest : UiTest {
  void Play() {
    Menu()->PlayButton->onClick.Invoke();
    RunFrames(2);
  }
  // A missing object counts as not shown, and so does an active one under an inactive parent.
  static bool Shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
  // Press and release go into separate frames, so code that looks at input once a frame meets
  // both.
  void Tap() {
    engine::InputFeed::PointerDown({540, 1500});
    RunFrames(1);
    engine::InputFeed::PointerUp({540, 1500});
    RunFrames(1);
  }
};

TEST_F(TutorialTest, TheArrowsFollowTheHoldThenTheClearThenTheSecondArea) {
  Play();
  auto* t = FindObjectOfType<Tutorial>();
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(t->trashController && t->spawnManager && t->area02);
  TrashController* hold = t->trashController.get();
  SpawnManager* area = t->spawnManager.get();
  struct Case {
    int load;
    bool clear, secondOpen;
    bool bin, next;
  };
  // A load of 9 shows nothing and 10 brings up the bin arrow. Once the area is clear the next-area
  // arrow takes over, even with the load still at 10, and opening the second area removes both.
  const Case cases[] = {
      {9, false, false, false, false}, {10, false, false, true, false},
      {10, true, false, false, true},  {0, true, false, false, true},
      {0, true, true, false, false},
  };
  for (const Case& c : cases) {
    hold->trashCounter = c.load;
    area->isClear = c.clear;
    t->area02->SetActive(c.secondOpen);
    RunFrames(1);
    EXPECT_EQ(Shown(t->trashCanArrow), c.bin) << c.load << " " << c.clear << " " << c.secondOpen;
    EXPECT_EQ(Shown(t->areaArrow), c.next) << c.load << " " << c.clear << " " << c.secondOpen;
  }
}

TEST_F(TutorialTest, TheSwipeHintShowsOnTheFirstPlayAndTheFirstTapEndsItForGood) {
  ASSERT_EQ(gm_->Stats.TutorialMode, 1);
  Play();
  GameUI* hud = Hud();
  EXPECT_FALSE(Shown(hud->swipeIndicator ? hud->swipeIndicator->gameObject() : nullptr));
  // With the two frames from Play this is 37 frames, about 0.62 s, so the half-second delay is
  // over.
  RunFrames(35);  // 0.5 s after entering PLAY
  ASSERT_TRUE(TutorialManager::Instance()->isTutorialActive);
  EXPECT_TRUE(hud->swipeIndicator->gameObject()->activeSelf());
  EXPECT_TRUE(hud->tutorialPanel->gameObject()->activeSelf());
  Tap();
  EXPECT_FALSE(TutorialManager::Instance()->isTutorialActive);
  EXPECT_EQ(gm_->Stats.TutorialMode, 0);
  EXPECT_FALSE(hud->swipeIndicator->gameObject()->activeSelf());
  RunFrames(20);  // the panel fades out
  EXPECT_FALSE(hud->tutorialPanel->gameObject()->activeSelf());

  // PLAY again (as after the menu): no hint.
  gm_->OnStateChanged.Invoke(GameState::PLAY);
  // This waits longer than the first hint needed to appear, so its absence isn't a matter of
  // looking too early.
  RunFrames(40);
  EXPECT_FALSE(TutorialManager::Instance()->isTutorialActive);
}

TEST_F(TutorialTest, TheSwipeSwingsAboutTheScreensMiddleInCanvasUnits) {
  GameUI* hud = Hud();
  // A factor other than 1 separates screen pixels from canvas units: the middle at h pixels
  // becomes h / 2, and a swing of 200 pixels becomes 100 units to each side.
  hud->scaleFactor = 2.0f;
  SwipeIndicator* s = hud->swipeIndicator.get();
  s->SetActive(true);
  s->PlaySwipeAnimation();
  auto* rt = engine::RectTransform::Of(s->indicatorImage.get());
  const float h = static_cast<float>(engine::Screen::width() / 2);
  EXPECT_EQ(rt->anchoredPosition3D(), Vector3(h / 2.0f, 200.0f, 0.0f));
  // The sample falls just after the turn, when the hint has started back, hence the tolerance of 2
  // units.
  RunFrames(32);  // past the first half second
  EXPECT_NEAR(rt->anchoredPosition3D().x, (h + 200.0f) / 2.0f, 2.0f);
  RunFrames(60);  // one swing of a second to the other side
  EXPECT_NEAR(rt->anchoredPosition3D().x, (h - 200.0f) / 2.0f, 2.0f);
  EXPECT_FLOAT_EQ(rt->anchoredPosition3D().y, 200.0f);
  s->SetActive(false);
  EXPECT_FALSE(s->swipeTween.IsActive());
}

TEST_F(TutorialTest, EachTapRingTakesAFifthOfASecondMoreThanTheOneBefore) {
  Play();  // on the HUD, which shows in PLAY
  TapIndicator* tap = Hud()->tapIndicator.get();
  ASSERT_EQ(tap->tapIndicatorCircles.size(), 3u);
  tap->Activate();
  auto size = [&](int i) {
    return engine::RectTransform::Of(tap->tapIndicatorCircles[static_cast<std::size_t>(i)].get())
        ->sizeDelta()
        .x;
  };
  RunFrames(1);
  EXPECT_FLOAT_EQ(size(0), TapIndicator::kRingEnd) << "no time: at its end at once";
  // Ring i takes i x 0.2 s, so ring 2 needs 0.4 s. After 13 frames, about 0.22 s, it is a little
  // past halfway and clear of both ends by more than 10 units.
  RunFrames(12);  // 0.2 s: ring 1 is round once, ring 2 halfway
  EXPECT_GT(size(2), TapIndicator::kRingStart + 10.0f);
  EXPECT_LT(size(2), TapIndicator::kRingEnd - 10.0f);
  const engine::SpritePtr first = tap->tapIndicatorImage->sprite;
  RunFrames(7);
  EXPECT_NE(tap->tapIndicatorImage->sprite, first) << "the finger's sprite cycles";
  tap->Deactivate();
  EXPECT_FALSE(tap->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game::test
