/*
 * Checks how rects are placed from anchors, pivot, anchored position and size delta, and how they
 * follow a parent or screen that changes size. A table runs each kind of anchoring through one
 * parent at two sizes. The other tests change a rect through offsets, world position, re-parenting
 * or the canvas scale and compare the results in world or canvas units. No frames are run between
 * a change and its check, so layout has to be up to date as soon as a value is read.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "UiFixture.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::test {
namespace {

// The label tells which quantity failed, since one test makes many of these checks.
void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

struct LayoutCase {
  const char* name;
  RectLayout layout;
  // Size is the anchor span times the parent size plus the size delta. For the stretch with a
  // margin that is 400 - 20 = 380 by 200 - 40 = 160, and 780 by 360 once the parent has grown.
  Vector2 size, local;  // in a 400 x 200 parent (pivot at its centre)
  // Distances of the bottom-left and top-right corners from their own anchors. In the first case
  // the position is (10, 20) and half the size is (25, 15), which gives (-15, 5) and (35, 35).
  Vector2 offsetMin, offsetMax;
  Vector2 sizeAfter, localAfter;  // once the parent is 800 x 400
};

RectLayout L(Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 pos, Vector2 sizeDelta) {
  return {aMin, aMax, pivot, pos, sizeDelta};
}

const LayoutCase kCases[] = {
    {"point anchors at the centre",
     L({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {50, 30}),
     {50, 30},
     {10, 20},
     {-15, 5},
     {35, 35},
     {50, 30},
     {10, 20}},
    {"point anchors bottom left, pivot bottom left",
     L({0, 0}, {0, 0}, {0, 0}, {5, 5}, {50, 30}),
     {50, 30},
     {-195, -95},
     {5, 5},
     {55, 35},
     {50, 30},
     {-395, -195}},
    {"point anchors top right, pivot top right",
     L({1, 1}, {1, 1}, {1, 1}, {-10, -10}, {20, 20}),
     {20, 20},
     {190, 90},
     {-30, -30},
     {-10, -10},
     {20, 20},
     {390, 190}},
    {"stretch both ways with a margin",
     L({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}),
     {380, 160},
     {0, 0},
     {10, 20},
     {-10, -20},
     {780, 360},
     {0, 0}},
    {"stretch across the top edge",
     L({0, 1}, {1, 1}, {.5f, 1}, {0, -5}, {0, 50}),
     {400, 50},
     {0, 95},
     {0, -55},
     {0, -5},
     {800, 50},
     {0, 195}},
    {"partial stretch, pivot bottom left",
     L({.25f, .5f}, {.75f, 1}, {0, 0}, {0, 0}, {0, 0}),
     {200, 100},
     {-100, 0},
     {0, 0},
     {0, 0},
     {400, 200},
     {-200, 0}},
};

class RectTransformLayout : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectTransformLayout, SizePositionOffsetsAndRelayout) {
  const LayoutCase& c = GetParam();
  auto* parent =
      static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("Parent")->transform());
  // The parent has no parent of its own, so its size delta is its size.
  parent->set_sizeDelta({400, 200});
  auto* rt = static_cast<RectTransform*>(
      GameObject::CreateWith<RectTransform>("Child", parent)->transform());
  rt->SetLayout(c.layout);

  ExpectNear(rt->rect().size(), c.size, "size");
  // A rect is measured from its pivot. With pivot (0.5, 1) and size 400 x 50 it starts at (-200,
  // -50).
  ExpectNear(rt->rect().position(), -Vector2::Scale(c.layout.pivot, c.size), "rect origin");
  ExpectNear(Vector2(rt->localPosition()), c.local, "localPosition");
  ExpectNear(rt->anchoredPosition(), c.layout.anchoredPosition, "anchoredPosition");
  ExpectNear(rt->offsetMin(), c.offsetMin, "offsetMin");
  ExpectNear(rt->offsetMax(), c.offsetMax, "offsetMax");

  // Only the parent changes here. What the child stores is kept, while its size and local position
  // have to be worked out again.
  parent->set_sizeDelta({800, 400});
  ExpectNear(rt->rect().size(), c.sizeAfter, "size after the parent grew");
  ExpectNear(Vector2(rt->localPosition()), c.localAfter, "localPosition after the parent grew");
  ExpectNear(rt->anchoredPosition(), c.layout.anchoredPosition, "anchoredPosition is kept");
}

INSTANTIATE_TEST_SUITE_P(Cases, RectTransformLayout, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           // Spaces and commas are not allowed in test names, so they become
                           // underscores.
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST_F(UiTest, OffsetSettersMoveOneEdgeOnly) {
  auto* parent =
      static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("Parent")->transform());
  parent->set_sizeDelta({400, 200});
  RectTransform* rt = MakeRect("Child", parent, {100, 50}, {60, 40});
  // An off-centre pivot makes the test strict, because resizing then moves the two edges by
  // different amounts.
  rt->set_pivot({0.25f, 0.75f});
  const auto before = rt->GetWorldCorners();
  // The size goes from 60 x 40 to 70 x 35. To keep the top-right corner still, the pivot has to
  // move too, by -10 * 0.75 = -7.5 and 5 * 0.25 = 1.25. Changing the size alone would shift both
  // corners.
  rt->set_offsetMin(rt->offsetMin() + Vector2(-10, 5));
  const auto after = rt->GetWorldCorners();
  ExpectNear(Vector2(after[0]), Vector2(before[0]) + Vector2(-10, 5), "bottom-left moved");
  ExpectNear(Vector2(after[2]), Vector2(before[2]), "top-right stayed");
  rt->set_offsetMax(rt->offsetMax() + Vector2(7, 0));
  ExpectNear(Vector2(rt->GetWorldCorners()[2]), Vector2(before[2]) + Vector2(7, 0), "top-right");
}

TEST_F(UiTest, MovesThroughTheTransformApiKeepAnchoredPositionInStep) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("Panel", canvas->transform(), {300, 400}, {200, 200});
  RectTransform* rt = MakeRect("Item", panel, {10, 10}, {20, 20});
  ExpectNear(Vector2(rt->position()), {300 - 100 + 10, 400 - 100 + 10}, "world = pixels");

  // The panel's bottom-left corner is at (300 - 100, 400 - 100) = (200, 300). The item is anchored
  // there, so that corner is subtracted from the world position.
  rt->set_position({500, 600, 0});
  ExpectNear(rt->anchoredPosition(), {500 - 200, 600 - 300}, "set_position");
  rt->Translate({5, -5, 0});
  ExpectNear(rt->anchoredPosition(), {305, 295}, "Translate");

  // Re-parenting keeps the world position; the anchored position follows the new parent.
  rt->SetParent(canvas->transform());
  ExpectNear(Vector2(rt->position()), {505, 595}, "world kept");
  ExpectNear(rt->anchoredPosition(), {505, 595}, "anchored against the canvas corner");
  // Shrinking the panel moves its corner from (200, 300) to (275, 375), which would carry the item
  // along if it were still attached.
  panel->set_sizeDelta({50, 50});
  ExpectNear(Vector2(rt->position()), {505, 595}, "no longer laid out against the panel");
}

TEST_F(UiTest, ScreenResizeRelaysOutThroughTheCanvasScale) {
  Canvas* canvas = MakeCanvas();
  canvas->gameObject()->AddComponent<CanvasScaler>();  // matches width, 1080 x 1920
  auto* panel = static_cast<RectTransform*>(
      GameObject::CreateWith<RectTransform>("Panel", canvas->transform())->transform());
  panel->SetLayout(L({0, 0}, {1, 0.5f}, {.5f, .5f}, {0, 0}, {-100, 0}));  // bottom half, margins
  RectTransform* corner = MakeRect("Corner", panel, {50, 50}, {100, 100});

  // The width is 1080 - 100 = 980, and the height is half of 1920.
  ExpectNear(panel->rect().size(), {980, 960}, "1080 x 1920");
  ExpectNear(Vector2(panel->GetWorldCorners()[0]), {50, 0}, "pixels at scale 1");

  Screen::SetResolution(540, 960);
  // 540 / 1080 = 0.5. The canvas stays 1080 x 1920 in its own units, so sizes hold and only pixel
  // positions halve: the 50 unit margin becomes 25 pixels.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  ExpectNear(panel->rect().size(), {980, 960}, "the same in canvas units");
  ExpectNear(Vector2(panel->GetWorldCorners()[0]), {25, 0}, "half the pixels");
  ExpectNear(ScreenPointOf(corner), {25 + 25, 25}, "a child follows");

  Screen::SetResolution(1080, 2400);  // taller: width still rules, the canvas grows in height
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
  ExpectNear(panel->rect().size(), {980, 1200}, "half of 2400");
}

TEST_F(UiTest, CanvasScalerFactors) {
  const struct {
    int w, h;
    // A match of 0 uses width / 1080 and 1 uses height / 1920. At 0.5 for 2160 x 960 the factors 2
    // and 0.5 must cancel to 1, which a plain average (1.25) would not do.
    float match, expected;
  } cases[] = {{1080, 1920, 0.0f, 1.0f}, {540, 960, 0.0f, 0.5f},  {2160, 1920, 0.0f, 2.0f},
               {2160, 1920, 1.0f, 1.0f}, {2160, 960, 0.5f, 1.0f}, {1080, 3840, 1.0f, 2.0f}};
  CanvasScaler* scaler = MakeCanvas()->gameObject()->AddComponent<CanvasScaler>();
  for (const auto& c : cases) {
    scaler->matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler->ScaleFor(c.w, c.h), c.expected, 1e-5f)
        << c.w << "x" << c.h << " " << c.match;
  }
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  // In this mode the screen size plays no part, so any size gives the set factor.
  scaler->constantScaleFactor = 3.0f;
  EXPECT_FLOAT_EQ(scaler->ScaleFor(100, 100), 3.0f);
}

}  // namespace
}  // namespace engine::test
