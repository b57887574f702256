/*
 * Feeds pointer and touch input to the UI event system and checks which widget is hit, pressed,
 * clicked, hovered or dragged. Two overlapping buttons on one canvas append their names to a
 * shared click list, so a test can read back who was clicked and how often. Fed input is acted on
 * when frames are run, so the number of frames between feeding and checking is part of what is
 * tested. Blocking rules and the drag distance are tabled: each row changes the same scene or the
 * screen size and states the outcome.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/WidgetPath.h"

namespace engine::test {
namespace {

// Records the drag events it gets, as a scroll view would.
struct DragRecorder : Behaviour, IBeginDragHandler, IDragHandler, IEndDragHandler {
  std::vector<std::string> log;
  Vector2 moved;
  void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
  void OnDrag(PointerEventData& e) override {
    log.push_back("drag");
    // Summed so that a test can compare the total with the pointer's whole travel, including the
    // part that was needed to start the drag.
    moved += e.delta;
  }
  void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
};

// Two overlapping buttons on a canvas: B is the later sibling, so it is on top where
// they overlap (x 250..400).
class PointerTest : public UiTest {
 public:
  void SetUp() override {
    // The base set-up empties the world, so it has to run before anything is created here.
    UiTest::SetUp();
    canvas = MakeCanvas("GameCanvas");
    events = MakeEventSystem();
    // Both images are 200 wide, so A spans x 200..400 and B spans 250..450. At y 300 this gives
    // fixed probes: x 220 is only A, 420 only B, 380 both and 460 neither.
    a = MakeButton("A", canvas->transform(), {300, 300});
    b = MakeButton("B", canvas->transform(), {350, 300});
  }
  Button* MakeButton(const std::string& name, Transform* parent, Vector2 centre) {
    Image* img = MakeImage(name, parent, centre, {200, 200});
    Button* button = img->gameObject()->AddComponent<Button>();
    // The name is captured by value because the listener outlives this call. Capturing the fixture
    // is fine, since TearDown resets the world while the click list still exists.
    button->onClick.AddListener([this, name] { clicks.push_back(name); });
    return button;
  }
  std::string TopAt(Vector2 p) const {
    auto hits = UIGraphics::RaycastAll(p);
    return hits.empty() ? "" : hits.front().gameObject->name();
  }
  // Press, move and release each get a frame of their own, so the event system sees the pointer at
  // its new place before the button goes up.
  void Tap(Vector2 down, Vector2 up) {
    InputFeed::PointerDown(down);
    RunFrames(1);
    InputFeed::PointerMove(up);
    RunFrames(1);
    InputFeed::PointerUp(up);
    RunFrames(1);
  }

  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;
  Button* a = nullptr;
  Button* b = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(PointerTest, LaterSiblingsAreHitFirst) {
  auto hits = events->RaycastAll({380, 300});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject->name(), "B");
  EXPECT_EQ(hits[1].gameObject->name(), "A");
  EXPECT_GT(hits[0].depth, hits[1].depth);
  EXPECT_EQ(hits[0].worldPosition, Vector3(380, 300, 0));
  EXPECT_EQ(TopAt({220, 300}), "A");
  EXPECT_EQ(TopAt({460, 300}), "");
}

struct BlockCase {
  const char* name;
  // Runs on the finished scene after SetUp. The lambdas are not fixture members, so they rely on
  // the fixture keeping its members public.
  std::function<void(PointerTest&)> change;
  const char* top;  // at (380, 300), where B covers A
};

class HitTestBlocking : public PointerTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(HitTestBlocking, FrontMostRaycastTarget) {
  GetParam().change(*this);
  EXPECT_EQ(TopAt({380, 300}), GetParam().top);
}

Image* FullScreenBlocker(Canvas* c) {
  Image* img =
      GameObject::CreateWith<RectTransform>("Blocker", c->transform())->AddComponent<Image>();
  auto* rt = img->rectTransform();
  // Anchors at opposite corners with a zero size delta make the rect exactly as large as its
  // parent, here the whole canvas.
  rt->SetLayout({{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}});
  return img;
}

const BlockCase kBlockCases[] = {
    {"nothing changed", [](PointerTest&) {}, "B"},
    {"not a raycast target",
     [](PointerTest& t) { t.b->GetComponent<Image>()->raycastTarget = false; }, "A"},
    {"graphic disabled", [](PointerTest& t) { t.b->GetComponent<Image>()->set_enabled(false); },
     "A"},
    {"object inactive", [](PointerTest& t) { t.b->gameObject()->SetActive(false); }, "A"},
    {"group does not block",
     [](PointerTest& t) { t.b->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
     "A"},
    {"parent group does not block",
     [](PointerTest& t) {
       // The group sits on the canvas object and so covers both A and B. The blocker on a canvas
       // sorted below (-1) shows that the ray passes through to what lies behind instead of just
       // missing.
       t.canvas->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
       FullScreenBlocker(UiTest::MakeCanvas("Other", -1));
     },
     "Blocker"},
    {"group that ignores a non-blocking parent",
     [](PointerTest& t) {
       t.canvas->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
       // B's own group still blocks by default, and ignoring its parents cuts it off from the
       // canvas group, so B is hit again.
       t.b->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
     },
     "B"},
    {"transparent group still blocks",
     [](PointerTest& t) { t.b->gameObject()->AddComponent<CanvasGroup>()->set_alpha(0); }, "B"},
    {"higher sorting order wins",
     [](PointerTest&) { FullScreenBlocker(UiTest::MakeCanvas("Popup", 5)); }, "Blocker"},
    {"lower sorting order loses",
     [](PointerTest&) { FullScreenBlocker(UiTest::MakeCanvas("Background", -5)); }, "B"},
    {"outside a mask",
     [](PointerTest& t) {
       // The mask covers 850..950 on both axes. Re-parenting leaves B where it was on the screen,
       // so the probe at (380, 300) is still inside B's rect but outside the mask, and A is hit.
       RectTransform* mask =
           UiTest::MakeRect("Mask", t.canvas->transform(), {900, 900}, {100, 100});
       mask->gameObject()->AddComponent<RectMask2D>();
       t.b->transform()->SetParent(mask);
     },
     "A"},
    {"inside a mask",
     [](PointerTest& t) {
       // This mask covers x 350..450 and y 250..350, which contains the probe. It is also a later
       // sibling than A, so B stays on top as its child.
       RectTransform* mask =
           UiTest::MakeRect("Mask", t.canvas->transform(), {400, 300}, {100, 100});
       mask->gameObject()->AddComponent<RectMask2D>();
       t.b->transform()->SetParent(mask);
     },
     "B"},
};

INSTANTIATE_TEST_SUITE_P(Cases, HitTestBlocking, ::testing::ValuesIn(kBlockCases),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // Test names may hold only letters, digits and underscores, so "outside
                           // a mask" becomes "outside_a_mask". The cast is needed because isalnum
                           // is undefined for negative char values.
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST_F(PointerTest, PressAndReleaseOnTheSameButtonClicksOnce) {
  Tap({220, 300}, {230, 310});
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});
  // Idle frames after the release must not repeat the click.
  RunFrames(3);
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(PointerTest, ReleasingElsewhereDoesNotClick) {
  // A click needs press and release on the same button, so the three taps break that in turn:
  // release on nothing, release on another button, press on nothing.
  Tap({220, 300}, {700, 700});  // off everything
  Tap({220, 300}, {420, 300});  // onto the other button
  Tap({700, 700}, {220, 300});  // pressed on nothing
  EXPECT_TRUE(clicks.empty());
}

TEST_F(PointerTest, QuickTapFedBetweenTwoFramesStillClicks) {
  // Both events arrive before a frame has run. They are spread over two frames, otherwise the
  // press would be lost and no click would follow.
  InputFeed::PointerDown({420, 300});
  InputFeed::PointerUp({420, 300});
  RunFrames(1);
  EXPECT_TRUE(clicks.empty()) << "the release is seen one frame later";
  EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Pressed);
  RunFrames(1);
  EXPECT_EQ(clicks, std::vector<std::string>{"B"});
}

TEST_F(PointerTest, FeedTapPressesAWidgetFoundByPath) {
  RectTransform* menu = MakeRect("MainMenu", canvas->transform(), {700, 1200}, {400, 400});
  menu->set_pivot({0, 1});
  Button* play = MakeButton("PlayButton", menu, {100, 80});
  // With off-centre pivots the pivot and the centre are different points. For a 200 x 200 button
  // the centre is (0.5 - 0.2) * 200 = 60 right of the pivot and 80 below it, so aiming at the
  // pivot would fail the checks below.
  play->rectTransform()->set_pivot({0.2f, 0.9f});

  RectTransform* found = FindWidget("GameCanvas/MainMenu/PlayButton");
  ASSERT_EQ(found, play->rectTransform());
  EXPECT_EQ(PathOf(found), "GameCanvas/MainMenu/PlayButton");
  const Vector2 p = ScreenPointOf(found);
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(found, p, local));
  EXPECT_NEAR(local.x, found->rect().center().x, 1e-3f);
  EXPECT_NEAR(local.y, found->rect().center().y, 1e-3f);
  EXPECT_EQ(TopAt(p), "PlayButton");

  FeedTap(found);
  // One frame for the press and one for the release.
  RunFrames(2);
  EXPECT_EQ(clicks, std::vector<std::string>{"PlayButton"});

  // Hiding the parent is enough to hide the button from a plain search. Passing true also finds
  // inactive widgets.
  menu->gameObject()->SetActive(false);
  EXPECT_EQ(FindWidget("GameCanvas/MainMenu/PlayButton"), nullptr);
  EXPECT_EQ(FindWidget("GameCanvas/MainMenu/PlayButton", true), found);
  EXPECT_EQ(FindWidget<Button>("GameCanvas/MainMenu/PlayButton", true), play);
  EXPECT_EQ(FindWidget("GameCanvas/Nowhere"), nullptr);
  EXPECT_THROW(ScreenPointOf(nullptr), std::invalid_argument);
  Canvas* world = MakeCanvas("WorldLabels");
  world->renderMode = RenderMode::WorldSpace;
  EXPECT_THROW(ScreenPointOf(world->rectTransform()), std::invalid_argument);
}

TEST_F(PointerTest, ClicksBubbleFromAChildGraphicToTheButton) {
  auto* label =
      GameObject::CreateWith<RectTransform>("Label", a->transform())->AddComponent<Text>();
  label->rectTransform()->SetLayout({{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}});
  EXPECT_EQ(TopAt({220, 300}), "Label");
  // The label covers the whole button and takes the hit, but has no click handler, so the click
  // goes to its parent.
  Tap({220, 300}, {220, 300});
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(PointerTest, NonInteractableButtonsSwallowTheClick) {
  // The button is switched off in two ways, first by its own flag and then by a group. The flag is
  // restored in between so that the second tap tests the group alone.
  a->set_interactable(false);
  Tap({220, 300}, {220, 300});
  a->set_interactable(true);
  a->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  Tap({220, 300}, {220, 300});
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(a->currentSelectionState(), Selectable::SelectionState::Disabled);
  EXPECT_EQ(a->GetComponent<Image>()->tint(), a->colors.disabledColor);
}

struct DragCase {
  int screenWidth, screenHeight;
  float move;  // pixels from the press, in one step
  bool drags;
};

class DragThreshold : public PointerTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragThreshold, ClickUnlessTheMoveStartsADrag) {
  const DragCase& c = GetParam();
  Screen::SetResolution(c.screenWidth, c.screenHeight);
  // The button sits in a draggable list, which gets drags that start on it.
  auto* list = MakeRect("List", canvas->transform(), {250, 250}, {500, 500});
  auto* drag = list->gameObject()->AddComponent<DragRecorder>();
  b->transform()->SetParent(list, false);
  // Puts B at 0..200 on both axes, clear of A. Even the 40 pixel move down, from y 100 to 60, ends
  // on B, so only a drag can keep the click from happening.
  b->rectTransform()->set_anchoredPosition({100, 100});
  const Vector2 p = ScreenPointOf(b->rectTransform());

  InputFeed::PointerDown(p);
  RunFrames(1);
  InputFeed::PointerMove(p + Vector2(0, c.move));
  RunFrames(1);
  EXPECT_EQ(b->currentSelectionState() == Selectable::SelectionState::Pressed, !c.drags)
      << "a drag takes the press from the button";
  InputFeed::PointerUp(p + Vector2(0, c.move));
  RunFrames(1);

  if (c.drags) {
    EXPECT_TRUE(clicks.empty());
    // Begin and the first drag arrive in the same frame, as the whole move is made in one step.
    EXPECT_EQ(drag->log, (std::vector<std::string>{"begin", "drag", "end"}));
    EXPECT_EQ(drag->moved, Vector2(0, c.move));
  } else {
    EXPECT_EQ(clicks, std::vector<std::string>{"B"});
    EXPECT_TRUE(drag->log.empty());
  }
}

// On a 1080 x 1920 screen 9 pixels is still a click and 10 is a drag. At half that size the limit
// lies between 4 and 6, so it scales with the screen. Turned to 1920 x 1080, 9 is still a click.
INSTANTIATE_TEST_SUITE_P(
    Cases, DragThreshold,
    ::testing::Values(DragCase{1080, 1920, 9, false}, DragCase{1080, 1920, 10, true},
                      DragCase{1080, 1920, -40, true}, DragCase{540, 960, 4, false},
                      DragCase{540, 960, 6, true}, DragCase{1920, 1080, 9, false}),
    [](const auto& info) {
      // A minus sign is not allowed in a test name, so the direction is spelled out: -40 gives
      // "screen1080x1920_move40down".
      const DragCase& c = info.param;
      return "screen" + std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight) +
             "_move" + std::to_string(static_cast<int>(Mathf::Abs(c.move))) +
             (c.move < 0 ? "down" : "up");
    });

TEST_F(PointerTest, TouchTapClicksOnceEvenThoughItAlsoDrivesTheMouse) {
  InputFeed::TouchBegin(7, {420, 300});
  InputFeed::TouchEnd(7, {420, 300});
  RunFrames(1);
  EXPECT_TRUE(events->IsPointerOverGameObject(7));
  // The finger also holds mouse button 0, so two pointers could each report a click. The checks
  // below expect exactly one.
  EXPECT_TRUE(Input::GetMouseButton(0));
  RunFrames(1);
  EXPECT_EQ(clicks, std::vector<std::string>{"B"});
  RunFrames(2);
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_EQ(events->GetPointerData(7), nullptr) << "a lifted finger is forgotten";
}

TEST_F(PointerTest, PointerOverUiAndHover) {
  InputFeed::PointerMove({420, 300});
  RunFrames(1);
  EXPECT_TRUE(events->IsPointerOverGameObject());
  EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Highlighted);
  EXPECT_EQ(events->GetPointerData(EventSystem::kMousePointerId)->pointerEnter.get(),
            b->gameObject());
  InputFeed::PointerMove({800, 1500});
  RunFrames(1);
  EXPECT_FALSE(events->IsPointerOverGameObject());
  EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Normal);
}

TEST_F(PointerTest, ToggleFlipsOnClick) {
  Image* box = MakeImage("Toggle", canvas->transform(), {800, 800}, {50, 50});
  Toggle* toggle = box->gameObject()->AddComponent<Toggle>();
  Image* check = MakeImage("Check", box->transform(), {25, 25}, {40, 40});
  // Keeps the check mark out of hit testing, so the tap lands on the box that holds the toggle.
  check->raycastTarget = false;
  toggle->graphic = check;
  std::vector<bool> values;
  toggle->onValueChanged.AddListener([&](bool on) { values.push_back(on); });
  // A new toggle starts on, so the first tap turns it off and the second turns it on again.
  Tap({800, 800}, {800, 800});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(check->tint().a, 0.0f);
  Tap({800, 800}, {800, 800});
  EXPECT_EQ(values, (std::vector<bool>{false, true}));
  EXPECT_EQ(check->tint().a, 1.0f);
}

}  // namespace
}  // namespace engine::test
