/*
 * Checks the widgets above plain rects: click event listeners, component kinds, group alpha,
 * scrolling, grid layout, size fitting and image fill shapes. Most tests build a small tree on a
 * fresh canvas, change a component and then read the rects, the collected draw list or the
 * generated geometry. Scrolling is driven by real pointer input over several frames, while layout
 * runs in a frame or a forced canvas update. Expected values are worked out by hand from the sizes
 * in each test, so changing a size means working out its numbers again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentKind.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIGraphics.h"

namespace engine::test {
namespace {

void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// The result points into the list. When the list is a temporary, as in some calls below, the
// pointer is good only until the end of that full expression. Null means the graphic was not
// collected.
const UIGraphicEntry* EntryOf(const std::vector<UIGraphicEntry>& list, const Graphic* g) {
  for (const auto& e : list)
    if (e.graphic == g) return &e;
  return nullptr;
}

TEST(UIEventTest, ListenersRunInOrderAndRemoveAllKeepsTheSceneWiring) {
  Button::ButtonClickedEvent onClick;
  std::vector<std::string> log;
  bool added = false;
  onClick.AddListener([&] { log.push_back("first"); });
  onClick.AddPersistentListener([&] { log.push_back("scene"); });
  auto second = onClick.AddListener([&] { log.push_back("second"); });
  // Declared before the third listener because that one captures it by reference. The real id is
  // filled in once the fourth listener is added, still ahead of the first Invoke.
  Button::ButtonClickedEvent::ListenerId fourth = 0;
  onClick.AddListener([&] {
    log.push_back("third");
    onClick.RemoveListener(fourth);
    // The guard adds the fifth listener once. Without it every Invoke would add another and the
    // second log would no longer match.
    if (!added) onClick.AddListener([&] { log.push_back("fifth"); });
    added = true;
  });
  fourth = onClick.AddListener([&] { log.push_back("fourth"); });

  onClick.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"scene", "first", "second", "third"}))
      << "persistent first; a listener removed during the call is skipped, one added waits";
  log.clear();
  EXPECT_TRUE(onClick.RemoveListener(second));
  // The id is used up by the first removal, so a second attempt reports false.
  EXPECT_FALSE(onClick.RemoveListener(second));
  onClick.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"scene", "first", "third", "fifth"}));

  log.clear();
  // Clears what code has added. The persistent listener stays, which is why the counts below are
  // still 1.
  onClick.RemoveAllListeners();
  onClick.Invoke();
  EXPECT_EQ(log, std::vector<std::string>{"scene"});
  EXPECT_EQ(onClick.listenerCount(), 1);
  EXPECT_EQ(onClick.GetPersistentEventCount(), 1);
  // An empty callback gets id 0.
  EXPECT_EQ(onClick.AddListener(nullptr), 0u);
}

// A widget made from a type of the game's own is still drawn, hit and laid out.
struct TintedImage : Image {};
// Adds nothing to its base, so its kind can be found only by looking at what it derives from, not
// by matching the exact type.
struct FitterOfOurOwn : ContentSizeFitter {};

// The UI passes sort components by what they are once per type.
TEST_F(UiTest, ComponentKindsFollowTheDynamicType) {
  using namespace detail;
  Canvas* canvas = MakeCanvas();
  RectTransform* rect = MakeRect("Panel", canvas->transform(), {500, 500}, {400, 400});
  GameObject* go = rect->gameObject();
  GameObject* plain = GameObject::Create("Plain");
  struct Case {
    const char* name;
    const Component* component;
    // A set of bits: an image is both a graphic and a behaviour. A plain transform has no bits,
    // and neither does a null component.
    uint8_t kind;
  };
  for (int round = 0; round < 2; ++round) {  // the second round answers from the cache
    const Case cases[] = {
        {"rect transform", rect, kRectTransformKind},
        {"plain transform", plain->transform(), 0},
        {"image", MakeImage("Image", rect, {500, 500}, {10, 10}), kGraphicKind | kBehaviourKind},
        {"derived image", go->AddComponent<TintedImage>(), kGraphicKind | kBehaviourKind},
        {"group", go->AddComponent<CanvasGroup>(), kCanvasGroupKind | kBehaviourKind},
        {"mask", go->AddComponent<RectMask2D>(), kRectMaskKind | kBehaviourKind},
        {"grid", go->AddComponent<GridLayoutGroup>(), kLayoutControllerKind | kBehaviourKind},
        {"derived fitter", go->AddComponent<FitterOfOurOwn>(),
         kLayoutControllerKind | kBehaviourKind},
        {"button", go->AddComponent<Button>(), kBehaviourKind},
        {"none", nullptr, 0},
    };
    // Compares the whole value, so an extra bit fails just like a missing one.
    for (const Case& c : cases) EXPECT_EQ(KindOf(c.component), c.kind) << c.name;
  }
}

TEST_F(UiTest, GroupAlphaMultipliesDownTheSubtree) {
  Canvas* canvas = MakeCanvas();
  RectTransform* outer = MakeRect("Outer", canvas->transform(), {500, 500}, {400, 400});
  outer->gameObject()->AddComponent<CanvasGroup>()->set_alpha(0.5f);
  RectTransform* inner = MakeRect("Inner", outer, {200, 200}, {300, 300});
  CanvasGroup* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
  innerGroup->set_alpha(0.5f);
  Image* deep = MakeImage("Deep", inner, {150, 150}, {100, 100});
  deep->color = Color(1, 0, 0, 0.8f);
  Image* outside = MakeImage("Outside", canvas->transform(), {900, 900}, {100, 100});
  outside->color.a = 0.8f;

  auto list = UIGraphics::CollectDrawList();
  ASSERT_EQ(list.size(), 2u);
  // 0.5 from the outer group, 0.5 from the inner one and 0.8 from the image itself make 0.2. The
  // groups change only alpha, so red stays at 1.
  EXPECT_NEAR(EntryOf(list, deep)->color.a, 0.2f, 1e-6f);
  EXPECT_EQ(EntryOf(list, deep)->color.r, 1.0f);
  EXPECT_NEAR(EntryOf(list, outside)->color.a, 0.8f, 1e-6f);
  // The draw list runs back to front, and the later sibling has the greater depth.
  EXPECT_LT(EntryOf(list, deep)->depth, EntryOf(list, outside)->depth);
  const Rect r = EntryOf(list, deep)->screenRect;
  EXPECT_EQ(r, Rect(300 + 50 + 100, 300 + 50 + 100, 100, 100)) << "pixels on an overlay canvas";

  // Drops the outer group's factor, leaving 0.5 * 0.8 = 0.4.
  innerGroup->ignoreParentGroups = true;
  EXPECT_NEAR(EntryOf(UIGraphics::CollectDrawList(), deep)->color.a, 0.4f, 1e-6f);
  // Alpha is clamped to 1 at the top.
  innerGroup->set_alpha(2.0f);
  EXPECT_EQ(innerGroup->alpha(), 1.0f);
  innerGroup->set_alpha(0.0f);
  EXPECT_EQ(EntryOf(UIGraphics::CollectDrawList(), deep), nullptr) << "invisible is not drawn";
  // The full collection keeps fully transparent graphics that the draw list leaves out.
  EXPECT_NE(EntryOf(UIGraphics::CollectAll(), deep), nullptr);
}

// A 400 x 400 viewport in the middle of the screen with content 1000 tall, anchored
// along its top edge.
class ScrollTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Canvas* canvas = MakeCanvas();
    MakeEventSystem();
    Image* view = MakeImage("Viewport", canvas->transform(), {540, 960}, {400, 400});
    view->gameObject()->AddComponent<RectMask2D>();
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    content = static_cast<RectTransform*>(
        GameObject::CreateWith<RectTransform>("Content", view->transform())->transform());
    // As wide as the viewport, 1000 tall and hung from its top edge. An anchored y of 0 shows the
    // top of the content, and a larger y moves the content up.
    content->SetLayout({{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000}});
    scroll->content = content;
    scroll->viewport = view->rectTransform();
    scroll->horizontal = false;
  }
  void Drag(Vector2 from, Vector2 to) {
    InputFeed::PointerDown(from);
    RunFrames(1);
    // Goes 20 pixels towards the target, enough to start a drag on this screen. The content
    // follows from that point, so a drag scrolls by 20 less than the full distance.
    InputFeed::PointerMove(from + Vector2(0, (to.y > from.y ? 1 : -1) * 20));  // starts the drag
    // This frame has to come before the final move, otherwise the drag would begin at the target
    // and the content would not follow the rest of the way.
    RunFrames(1);
    InputFeed::PointerMove(to);
    RunFrames(1);
    InputFeed::PointerUp(to);
    RunFrames(1);
  }
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
};

TEST_F(ScrollTest, NormalisedPositionRunsFromBottomToTop) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f) << "content top at the view top";
  scroll->set_verticalNormalizedPosition(0.0f);
  // The content is 1000 tall in a 400 view, which leaves 600 to scroll. The normalised value is 1
  // - y / 600, so 0.25 is y 450 and y 150 is 0.75.
  EXPECT_NEAR(content->anchoredPosition().y, 600.0f, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-5f);
  scroll->set_verticalNormalizedPosition(0.25f);
  EXPECT_NEAR(content->anchoredPosition().y, 450.0f, 1e-3f);
  content->set_anchoredPosition({0, 150});
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-5f);
}

TEST_F(ScrollTest, DraggingScrollsAndClampsAtTheEnds) {
  std::vector<float> seen;
  scroll->onValueChanged.AddListener([&](Vector2 v) { seen.push_back(v.y); });
  Drag({540, 900}, {560, 1020});  // up by 100 after the drag began at +20
  EXPECT_NEAR(content->anchoredPosition().y, 100.0f, 1e-3f);
  EXPECT_EQ(content->anchoredPosition().x, 0.0f) << "horizontal scrolling is off";
  ASSERT_FALSE(seen.empty());
  EXPECT_NEAR(seen.back(), 1.0f - 100.0f / 600.0f, 1e-5f);

  // Each of these drags scrolls by 350 - 20 = 330. Two of them from 100 would reach 760, so the
  // limit of 600 is really met.
  Drag({540, 800}, {540, 1150});
  Drag({540, 800}, {540, 1150});
  EXPECT_NEAR(content->anchoredPosition().y, 600.0f, 1e-3f) << "stops at the bottom end";
  // Each drag scrolls back by 390 - 20 = 370, which from 600 would end at -140 without the clamp.
  Drag({540, 1150}, {540, 760});
  Drag({540, 1150}, {540, 760});
  EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-3f) << "stops at the top end";

  content->set_anchoredPosition({0, -50});  // past the top, e.g. set by code
  // Setting the position directly is not checked at once. The scroll view puts it right when the
  // next frame runs.
  RunFrames(1);
  EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-3f) << "clamped back";
}

TEST_F(ScrollTest, TheViewportClipsTheContent) {
  // The content spans y 160..1160 on the screen, so this image lies at 1060..1160, inside the
  // viewport's 760..1160.
  Image* visible = MakeImage("Visible", content, {200, 950}, {100, 100});
  visible->rectTransform()->set_anchorMin({0, 0});
  // Lies at y 210..310 on the screen, well under the viewport's lower edge at 760.
  Image* below = MakeImage("Below", content, {200, 100}, {100, 100});
  auto list = UIGraphics::CollectDrawList();
  const UIGraphicEntry* v = EntryOf(list, visible);
  ASSERT_NE(v, nullptr);
  // The flag is set even though the image is wholly inside, as it says that a mask applies. The
  // clip rect is the viewport in pixels.
  EXPECT_TRUE(v->clipped);
  EXPECT_EQ(v->clipRect, Rect(340, 760, 400, 400));
  EXPECT_EQ(EntryOf(list, below), nullptr) << "entirely outside the viewport";
  EXPECT_TRUE(UIGraphics::RaycastAll({540, 700}).empty()) << "nor hit there";
}

struct GridCase {
  const char* name;
  GridLayoutGroup::Corner corner;
  TextAnchor alignment;
  // Five entries for six cells, because one cell is switched off.
  Vector2 expected[5];  // anchoredPosition of each active child
};

class GridLayout : public UiTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridLayout, ActiveChildrenInOrder) {
  const GridCase& c = GetParam();
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("Panel", canvas->transform(), {400, 400}, {500, 400});
  auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 50};
  grid->spacing = {10, 5};
  grid->padding.left = 20;
  grid->padding.top = 10;
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->set_constraintCount(3);
  grid->startCorner = c.corner;
  grid->childAlignment = c.alignment;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 6; ++i) {
    RectTransform* cell = MakeRect("Cell" + std::to_string(i), panel, {0, 0}, {10, 10});
    // The inactive cell takes no slot: the fourth cell made moves up into the third column.
    if (i == 2)
      cell->gameObject()->SetActive(false);
    else
      cells.push_back(cell);
  }
  RunFrames(1);  // the layout pass runs each frame
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Cells are anchored top left, so y is negative. The first centre is 20 + 50 = 70 across and
    // 10 + 25 = 35 down. Further columns step by 100 + 10 and rows by 50 + 5.
    ExpectNear(cells[i]->anchoredPosition(), c.expected[i], "cell " + std::to_string(i));
    ExpectNear(cells[i]->rect().size(), {100, 50}, "cell size");
    ExpectNear(cells[i]->anchorMin(), {0, 1}, "anchored top left");
  }
  EXPECT_THROW(grid->set_constraintCount(0), std::invalid_argument);
}

// In the centred case the cells take 320 x 105 of the 480 x 390 left by the padding. Half the
// spare room is 80 and 142.5, so the first centre is 20 + 80 + 50 = 150 across and 10 + 142.5 + 25
// = 177.5 down. Starting from the upper right only reverses the columns; the block stays at the
// left.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridLayout,
    ::testing::Values(
        GridCase{"UpperLeft",
                 GridLayoutGroup::Corner::UpperLeft,
                 TextAnchor::UpperLeft,
                 {{70, -35}, {180, -35}, {290, -35}, {70, -90}, {180, -90}}},
        GridCase{"Centred",
                 GridLayoutGroup::Corner::UpperLeft,
                 TextAnchor::MiddleCenter,
                 {{150, -177.5f}, {260, -177.5f}, {370, -177.5f}, {150, -232.5f}, {260, -232.5f}}},
        GridCase{"FromUpperRight",
                 GridLayoutGroup::Corner::UpperRight,
                 TextAnchor::UpperLeft,
                 {{290, -35}, {180, -35}, {70, -35}, {290, -90}, {180, -90}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, ContentSizeFitterTakesTheGridsHeight) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("Panel", canvas->transform(), {400, 400}, {500, 400});
  auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 50};
  grid->spacing = {10, 5};
  grid->padding.top = 10;
  grid->padding.bottom = 20;
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->set_constraintCount(2);
  panel->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 5; ++i) MakeRect("Cell", panel, {0, 0}, {10, 10});
  // Runs the layout at once, without ticking a frame.
  Canvas::ForceUpdateCanvases();
  // Five cells in two columns need three rows, so the height is 10 + 150 + 10 + 20 = 190 in place
  // of the 400 it was given.
  EXPECT_FLOAT_EQ(panel->rect().height, 10 + 3 * 50 + 2 * 5 + 20);
  EXPECT_FLOAT_EQ(panel->rect().width, 500) << "horizontal is left alone";
}

TEST_F(UiTest, ImageFillGeometry) {
  Canvas* canvas = MakeCanvas();
  Image* img = MakeImage("Bar", canvas->transform(), {500, 500}, {100, 100});
  // Out-of-range amounts are clamped to 0..1 instead of being refused.
  img->set_fillAmount(1.5f);
  EXPECT_EQ(img->fillAmount(), 1.0f);
  img->set_fillAmount(-1.0f);
  EXPECT_EQ(img->fillAmount(), 0.0f);

  img->type = Image::Type::Filled;
  EXPECT_FALSE(img->FilledQuad().has_value()) << "nothing filled";
  img->set_fillAmount(0.25f);
  img->fillOrigin = Image::Right;
  auto q = img->FilledQuad();
  ASSERT_TRUE(q.has_value());
  // The image spans -50..50 around its pivot. A quarter from the right is x 25..50, and the
  // texture is cut to the same quarter, so the picture is cropped and not squeezed.
  EXPECT_EQ(q->rect, Rect(25, -50, 25, 100));
  EXPECT_EQ(q->uv, Rect(0.75f, 0, 0.25f, 1));
  img->fillMethod = Image::FillMethod::Vertical;
  img->fillOrigin = Image::Bottom;
  EXPECT_EQ(img->FilledQuad()->rect, Rect(-50, -50, 100, 25));

  img->fillMethod = Image::FillMethod::Radial360;
  img->fillOrigin = Image::Origin360Top;
  auto fan = img->RadialFillPolygon();
  // The centre comes first, then the outline from the top middle by way of the corner to the right
  // middle. The corner point is needed to fill the square out to its edge.
  std::vector<Vector2> quarter{{0, 0}, {0, 50}, {50, 50}, {50, 0}};
  ASSERT_EQ(fan.size(), quarter.size());
  for (std::size_t i = 0; i < fan.size(); ++i) ExpectNear(fan[i], quarter[i], "quarter clockwise");
  img->set_fillAmount(0.5f);
  img->fillOrigin = Image::Origin360Bottom;
  img->fillClockwise = false;
  fan = img->RadialFillPolygon();
  // Anticlockwise from the bottom goes up the right side, so both right-hand corners are on the
  // outline.
  std::vector<Vector2> half{{0, 0}, {0, -50}, {50, -50}, {50, 50}, {0, 50}};
  ASSERT_EQ(fan.size(), half.size());
  for (std::size_t i = 0; i < fan.size(); ++i) ExpectNear(fan[i], half[i], "half anticlockwise");
  // A round sprite's pie: every rim point on the circle, from the origin round the fill.
  const std::vector<Vector2> pie = img->RadialFillPie(0.5f, 8);
  // The half fill from the bottom, anticlockwise, still applies. The rim has radius 25 and is cut
  // in steps of 45 degrees, eight to a full turn, so half a turn has five rim points; 25 * cos 45°
  // = 17.678.
  std::vector<Vector2> halfPie{{0, 0},  {0, -25},           {17.678f, -17.678f},
                               {25, 0}, {17.678f, 17.678f}, {0, 25}};
  ASSERT_EQ(pie.size(), halfPie.size());
  for (std::size_t i = 0; i < pie.size(); ++i) ExpectNear(pie[i], halfPie[i], "half pie");

  auto sprite = std::make_shared<Sprite>();
  sprite->size = {200, 100};
  img->sprite = sprite;
  img->preserveAspect = true;
  // A 2:1 sprite in a 100 x 100 rect keeps the full width and half the height, centred, so it
  // starts at y -25.
  EXPECT_EQ(img->drawRect(), Rect(-50, -25, 100, 50));
}

}  // namespace
}  // namespace engine::test
