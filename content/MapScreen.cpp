#include "content/MapScreen.h"

#include <string>

#include "content/Scenery.h"
#include "content/UiBuild.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/UiTextures.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "game/map/MapManager.h"
#include "game/map/ZoomController.h"

namespace content {

using namespace palette;
using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Transform;
using game::MapManager;

namespace {

constexpr float kCardHeight = 400.0f;  // one map's card in the list, with its gap
const char* const kMapNames[MapManager::kMaps] = {"MEXICO", "ANTARCTICA", "AMSTERDAM", "NEW YORK"};
constexpr int kPictureWidth = 400, kPictureHeight = 180;  // pixels of a card's picture
const Color kMapColors[MapManager::kMaps] = {
    Color(0.2f, 0.55f, 0.7f, 1), Color(0.25f, 0.6f, 0.45f, 1), Color(0.7f, 0.5f, 0.25f, 1),
    Color(0.45f, 0.35f, 0.65f, 1)};

// One map's card: its name, the travel button, the lock, the "you are here" mark and
// the refresh panel over everything. As built the map is locked; the screen opens the
// maps the player has reached.
void BuildCard(MapManager* mm, int i, Transform* content) {
  const auto iu = static_cast<std::size_t>(i);
  Image* card =
      MakeImage("Map" + std::to_string(i), content,
                Rect::At({0.5f, 0}, {0, kCardHeight * (static_cast<float>(i) + 0.5f)}, {820, 370}),
                kMapColors[iu], "panel");
  Transform* t = card->transform();
  // The map from above, where a renderer can show it; a plain card of its colour else.
  if (engine::RenderSettings::rendering()) {
    if (std::shared_ptr<engine::Texture2D> picture = MapPicture(i, kPictureWidth, kPictureHeight)) {
      const std::string name = "map_picture_" + std::to_string(i);
      engine::UiTextures::Register(name, picture);
      Image* view =
          MakeImage("Picture", t, Rect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}}, kWhite);
      auto sprite = std::make_shared<engine::Sprite>();
      sprite->name = name;
      sprite->textureName = name;
      view->sprite = sprite;
      view->raycastTarget = false;
      MakeImage("Shade", t, Rect::At({0.5f, 1}, {0, -60}, {560, 96}),
                Color(0.02f, 0.1f, 0.18f, 0.6f), "panel")
          ->raycastTarget = false;
    }
  }
  Label("Title", t, Rect::At({0.5f, 1}, {0, -60}, {700, 90}), kMapNames[iu], 70);

  Button* travel = MakeButton("TravelButton", t, Rect::At({0.5f, 0}, {0, 100}, {420, 140}), kGreen);
  Label("Text", travel->transform(), Rect::Stretch(), "TRAVEL", 64);
  travel->onClick.AddListener([mm, i] { mm->ChangeLevel(i); });
  travel->gameObject()->SetActive(false);
  mm->travelButtons[iu] = travel->gameObject();

  Image* lock = MakeImage("Lock", t, Rect::At({0.5f, 0}, {0, 110}, {140, 140}), kWhite, "lock");
  lock->raycastTarget = false;
  mm->lockIcons[iu] = lock->gameObject();

  Text* here = Label("YouAreHere", t, Rect::At({0.5f, 0}, {0, 100}, {600, 120}), "YOU ARE HERE", 60,
                     Color(1, 0.9f, 0.3f, 1));
  here->gameObject()->SetActive(false);
  mm->youAreHereText[iu] = here->gameObject();

  // Covers the card (and catches its taps) while the map waits for its refresh.
  Image* panel = MakeImage("RemainingPanel", t, Rect::Stretch(), Color(0.05f, 0.1f, 0.15f, 0.88f));
  Transform* p = panel->transform();
  mm->remainingTimeText[iu] =
      Label("RemainingTime", p, Rect::At({0.5f, 1}, {0, -110}, {700, 160}), "Refresh In: \n ", 56);
  Button* video =
      MakeButton("VideoButton", p, Rect::At({0.5f, 0}, {-180, 100}, {320, 140}), kViolet);
  MakeImage("Icon", video->transform(), Rect::At({0, 0.5f}, {60, 0}, {80, 80}), kWhite, "play")
      ->raycastTarget = false;
  Label("Text", video->transform(), Rect::At({0.5f, 0.5f}, {40, 0}, {220, 120}), "FREE", 56);
  video->onClick.AddListener([mm, i] { mm->UnlockNow(i); });
  Button* coins = MakeButton("CoinButton", p, Rect::At({0.5f, 0}, {180, 100}, {320, 140}), kGreen);
  MakeImage("Icon", coins->transform(), Rect::At({0, 0.5f}, {60, 0}, {80, 80}), kWhite, "coin")
      ->raycastTarget = false;
  Label("Text", coins->transform(), Rect::At({0.5f, 0.5f}, {40, 0}, {220, 120}),
        std::to_string(MapManager::kRefreshCoins), 56);
  coins->onClick.AddListener([mm, i] { mm->UnlockNowCurrency(i); });
  panel->gameObject()->SetActive(false);
  mm->RemainingPanels[iu] = panel->gameObject();
}

}  // namespace

MapManager* BuildMapScreen(Transform* hud) {
  GameObject* root = MakeWidget("MapScreen", hud, Rect::Stretch());
  auto* mm = root->AddComponent<MapManager>();
  // The first child is the screen itself: the manager hides it on travel.
  GameObject* ui = MakeWidget("MapUI", root->transform(), Rect::Stretch());
  mm->mapUI = ui;
  // The lower part of the screen stays free (the dim lets touches through) so the
  // player can steer off the spot, which closes the screen.
  MakeImage("Dim", ui->transform(), Rect::Stretch(), Color(0, 0, 0, 0.45f))->raycastTarget = false;
  Image* box = MakeImage("Box", ui->transform(), Rect::At({0.5f, 0.5f}, {0, 300}, {940, 1200}),
                         Color(0.1f, 0.3f, 0.45f, 1), "panel");
  Transform* b = box->transform();
  Label("Title", b, Rect::At({0.5f, 1}, {0, -80}, {700, 110}), "MAPS", 80);
  Button* close = MakeButton("CloseButton", b, Rect::At({1, 1}, {-60, -60}, {100, 100}), kRed);
  MakeImage("X", close->transform(), Rect::At({0.5f, 0.5f}, {0, 0}, {60, 60}), kWhite, "close")
      ->raycastTarget = false;
  close->onClick.AddListener([mm] { mm->ShowUI(false); });

  GameObject* scroll = MakeWidget("Scroll", b, Rect::At({0.5f, 0}, {0, 520}, {860, 900}));
  auto* sr = scroll->AddComponent<engine::ScrollRect>();
  sr->horizontal = false;
  Image* viewport =
      MakeImage("Viewport", scroll->transform(), Rect::Stretch(), Color(0, 0, 0, 0.2f));
  viewport->gameObject()->AddComponent<engine::RectMask2D>();
  // Map 0 at the bottom of the list, map 3 at the top: the list scrolls up as the
  // player gets on.
  GameObject* content =
      MakeWidget("Content", viewport->transform(),
                 Rect{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kCardHeight * MapManager::kMaps}});
  sr->viewport = static_cast<RectTransform*>(viewport->transform());
  sr->content = static_cast<RectTransform*>(content->transform());
  mm->scrollRect = sr;
  for (int i = 0; i < MapManager::kMaps; ++i) BuildCard(mm, i, content->transform());

  Text* hint = Label("MapTutorial", b, Rect::At({0.5f, 0}, {0, -70}, {900, 110}),
                     "Tap TRAVEL to sail to your first map!", 52, Color(1, 0.9f, 0.3f, 1));
  hint->gameObject()->SetActive(false);
  mm->mapTutorial = hint->gameObject();
  ui->SetActive(false);
  return mm;
}

game::ZoomController* BuildZoomButtons(Transform* hud) {
  GameObject* root = MakeWidget("Zoom", hud, Rect::At({1, 1}, {-100, -410}, {130, 130}));
  auto* zoom = root->AddComponent<game::ZoomController>();
  Button* out = MakeButton("ZoomOutButton", root->transform(), Rect::Stretch(), kWhite, "circle");
  Label("Text", out->transform(), Rect::Stretch(), "-", 90, kInk);
  out->onClick.AddListener([zoom] { zoom->ZoomOut(); });
  Button* in = MakeButton("ZoomInButton", root->transform(), Rect::Stretch(), kWhite, "circle");
  Label("Text", in->transform(), Rect::Stretch(), "+", 90, kInk);
  in->onClick.AddListener([zoom] { zoom->ZoomIn(); });
  in->gameObject()->SetActive(false);
  zoom->zoomOutButton = out->gameObject();
  zoom->zoomInButton = in->gameObject();
  return zoom;
}

}  // namespace content
