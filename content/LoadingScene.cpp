/*
 * Builds a single canvas with background, bar and title, then gives the filled image to the
 * loading controller, which is on the canvas object itself. Nothing else here moves the bar.
 */
#include "content/Scenes.h"
#include "content/UiBuild.h"
#include "engine/ui/EventSystem.h"
#include "game/flow/LoadingController.h"

namespace content {

using namespace engine;

// The loading scene: a bar over a dark background; it loads the game scene.
void BuildLoadingScene(Scene&) {
  GameObject* canvas = MakeCanvas("LoadingCanvas", 10);
  MakeImage("Background", canvas->transform(), Rect::Stretch(), Color(0.05f, 0.2f, 0.35f, 1));
  MakeImage("BarBack", canvas->transform(), Rect::At({0.5f, 0.3f}, {0, 0}, {700, 48}),
            Color(0, 0, 0, 0.5f));
  Image* fill = MakeImage("BarFill", canvas->transform(), Rect::At({0.5f, 0.3f}, {0, 0}, {700, 48}),
                          Color(0.3f, 0.85f, 0.4f, 1));
  // The fill has the same rectangle as BarBack, so progress shows as the filled share of the
  // image, from empty to covering the back entirely.
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  MakeText("Title", canvas->transform(), Rect::At({0.5f, 0.6f}, {0, 0}, {900, 160}), "Tidy Tides",
           110, Color::white);
  auto* loader = canvas->AddComponent<game::LoadingController>();
  loader->loadingBarFill = fill;
  loader->loadingMode = game::LoadingMode::Realtime;
}

}  // namespace content
