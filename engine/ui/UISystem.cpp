/*
 * Counts live UI objects to install two World hooks, both of which run UpdateCanvases; the frame
 * hook then lets the current EventSystem work on the fresh layout.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {
World::HookId gFrameHook = 0;
World::HookId gRenderHook = 0;
int gLive = 0;
}  // namespace

void UISystem::Install() {
  Uninstall();
  World& world = World::Get();
  gFrameHook = world.AddHook(FramePhase::FrameStart, &UISystem::FrameStart, kEventOrder);
  gRenderHook = world.AddHook(FramePhase::Render, &UISystem::UpdateCanvases, kLayoutOrder);
  Input::EnsureInstalled();
}

void UISystem::Uninstall() {
  World& world = World::Get();
  world.RemoveHook(gFrameHook);
  world.RemoveHook(gRenderHook);
  gFrameHook = gRenderHook = 0;
}

void UISystem::UpdateCanvases() {
  for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
    // The root rect comes first, since the rebuild starts from it.
    canvas->UpdateRootRect();
    LayoutRebuilder::ForceRebuildLayoutImmediate(canvas->rectTransform());
  }
  Selectable::UpdateAllTints();
}

void UISystem::FrameStart() {
  UpdateCanvases();
  if (EventSystem* es = EventSystem::current()) es->Process();
}

void UISystem::Retain() {
  if (gLive++ == 0) Install();
}

void UISystem::Release() {
  // The hooks stay at count 0; the next Retain calls Install, which removes them before adding new
  // ones, so none runs twice.
  --gLive;
}

}  // namespace engine
