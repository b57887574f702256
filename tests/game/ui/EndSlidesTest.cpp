#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "content/UiBuild.h"
#include "game/flow/LevelManager.h"
#include "game/ui/AnimatedEndGameUI.h"

namespace game::test {
namespace {

struct EndSlidesTest : GameTest {};

TEST_F(EndSlidesTest, BannersSlideInFromTheSidesAndTheButtonsRiseWithTheirDelays) {
  GameObject* canvas = content::MakeCanvas("Canvas");
  auto piece = [canvas](const char* name, engine::Vector2 size) {
    return engine::RectTransform::Of(content::MakeWidget(
        name, canvas->transform(), content::Rect::At({0.5f, 0.5f}, {0, 0}, size)));
  };
  EndSlides s;
  s.levelBanner = piece("Level", {600, 100});
  s.resultBanner = piece("Result", {500, 100});
  s.buttonContainer = piece("Buttons", {400, 120});
  s.LevelText = content::MakeText("LevelText", canvas->transform(), content::Rect{}, "", 40,
                                  engine::Color::white);
  LevelManager::Instance()->LevelIndex = 3;
  s.Play(nullptr, 0.6f);
  EXPECT_EQ(s.LevelText->text, "LEVEL 3");
  EXPECT_FLOAT_EQ(s.levelBanner->anchoredPosition().x, -600);      // its width to the left
  EXPECT_FLOAT_EQ(s.resultBanner->anchoredPosition().x, 500);      // its width to the right
  EXPECT_FLOAT_EQ(s.buttonContainer->anchoredPosition().y, -120);  // a button height below
  RunFrames(18);  // 0.3 s: the result banner has not started, the buttons neither
  EXPECT_FLOAT_EQ(s.buttonContainer->anchoredPosition().y, -120);
  RunFrames(72);  // 1.5 s: everything is in place
  EXPECT_NEAR(s.levelBanner->anchoredPosition().x, 0, 1e-3);
  EXPECT_NEAR(s.resultBanner->anchoredPosition().x, 0, 1e-3);
  EXPECT_NEAR(s.buttonContainer->anchoredPosition().y, 256, 1e-3);
}

}  // namespace
}  // namespace game::test
