/*
 * Builds the ranking board: a box with a title, a vertical scroll view and a column of rows, one
 * of them the player's. BuildRankBoard assembles the hierarchy and fills in the RankSystem that
 * works on it, while BuildRow makes a single row and returns its component. The finished board is
 * hidden and registered with the game manager, whose instance must therefore exist before this
 * runs.
 */
#include "content/RankBoard.h"

#include <string>

#include "content/UiBuild.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/rank/RankSystem.h"

namespace content {

using namespace engine;
using namespace palette;

namespace {
constexpr int kRows = 10;             // rows of the board, the player's included
constexpr float kRowHeight = 120.0f;  // canvas units
constexpr float kViewRows = 5.0f;     // rows the view shows at once
constexpr int kFlags = 40;            // flag pictures the rivals draw from

// Anchored to the top edge of the content, with the plate's centre in the middle of its slot: row
// 0 sits at -60, row 9 at -1140 in a content 1200 units high. The plate stretches with the
// content's width, less 20 units.
game::EnemyRankPlayer* BuildRow(Transform* content, int i, bool you) {
  const float y = -kRowHeight * (static_cast<float>(i) + 0.5f);
  Image* back = MakeImage(you ? "You" : "Rival" + std::to_string(i), content,
                          Rect{{0, 1}, {1, 1}, {0.5f, 0.5f}, {0, y}, {-20, kRowHeight - 12}},
                          you ? Color(1.0f, 0.82f, 0.25f, 1) : Color(1, 1, 1, 0.12f));
  back->raycastTarget = false;
  auto* row = back->gameObject()->AddComponent<game::EnemyRankPlayer>();
  row->you = you;
  Transform* t = back->transform();
  const Color ink = you ? kInk : kWhite;
  row->playerRank = Label("Rank", t, Rect::At({0, 0.5f}, {115, 0}, {210, 90}), "#0", 44, ink);
  Image* flag = MakeImage("Flag", t, Rect::At({0, 0.5f}, {285, 0}, {110, 74}), kWhite);
  flag->raycastTarget = false;
  // Each bar first covers the whole flag; nothing here divides it into stripes.
  for (int b = 0; b < 3; ++b)
    MakeImage("Bar" + std::to_string(b), flag->transform(), Rect::Stretch(), kWhite)
        ->raycastTarget = false;
  row->flag = flag;
  // The player's row still gets its flag object and pointer, so code that reads `flag` finds one,
  // but it is not drawn.
  if (you) flag->gameObject()->SetActive(false);
  row->playerName =
      Label("Name", t, Rect::At({0, 0.5f}, {520, 0}, {330, 90}), you ? "YOU" : "", 46, ink);
  row->playerName->alignment = TextAnchor::MiddleLeft;
  return row;
}
}  // namespace

game::RankSystem* BuildRankBoard(Transform* canvas) {
  GameObject* root = MakeWidget("RankBoard", canvas, Rect::Stretch());
  auto* board = root->AddComponent<game::RankSystem>();
  Image* box = MakeImage("Box", root->transform(), Rect::At({0.5f, 0.5f}, {0, -60}, {820, 860}),
                         Color(0.1f, 0.3f, 0.45f, 0.95f));
  box->raycastTarget = false;
  Label("Title", box->transform(), Rect::At({0.5f, 1}, {0, -70}, {800, 100}), "RANKING", 72);

  // The view is 600 units high and centred 340 above the box's bottom edge, so it spans 40 to 640
  // of the box's 860 and leaves the top for the title.
  GameObject* scroll = MakeWidget(
      "Scroll", box->transform(),
      Rect::At({0.5f, 0}, {0, kRowHeight * kViewRows / 2 + 40}, {760, kRowHeight * kViewRows}));
  auto* sr = scroll->AddComponent<ScrollRect>();
  sr->horizontal = false;
  Image* viewport =
      MakeImage("Viewport", scroll->transform(), Rect::Stretch(), Color(0, 0, 0, 0.2f));
  viewport->gameObject()->AddComponent<RectMask2D>();
  viewport->raycastTarget = false;
  GameObject* content =
      MakeWidget("Content", viewport->transform(),
                 Rect{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kRowHeight * kRows}});
  sr->viewport = static_cast<RectTransform*>(viewport->transform());
  sr->content = static_cast<RectTransform*>(content->transform());
  for (int i = 0; i < kRows; ++i) {
    // With ten rows the player gets index 8, leaving one rival below.
    game::EnemyRankPlayer* row = BuildRow(content->transform(), i, i == kRows - 2);
    if (row->you) board->you = row->transform();
  }
  // A board to look at: touches go through to the stick.
  for (Graphic* g : root->GetComponentsInChildren<Graphic>(true)) g->raycastTarget = false;
  board->flags = game::FlagPattern::Generate(kFlags);
  // Slow out of the start, slow into the end.
  board->animationCurve = [](float t) { return t * t * (3.0f - 2.0f * t); };
  root->SetActive(false);
  game::GameManager::Instance()->rankSystem = board;
  return board;
}

}  // namespace content
