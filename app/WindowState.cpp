/*
 * Keeps the window's placement between runs and stops game time while the window is in the
 * background. A placement is loaded from the store, fitted to the displays present, and saved back
 * under the same keys. FocusPause is separate from this: it merges the focus and minimised flags
 * into one paused state and acts only when that state changes.
 */
#include "app/WindowState.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/storage/KeyValueStore.h"

namespace app {

namespace {
constexpr const char* kX = "Window.X";
constexpr const char* kY = "Window.Y";
constexpr const char* kWidth = "Window.Width";
constexpr const char* kHeight = "Window.Height";
constexpr const char* kFullscreen = "Window.Fullscreen";
constexpr int kMinSize = 64;  // points: a window smaller than this is a lost window

// The shared area, or 0 when they are apart. Each side is held at 0 first, as two negative sides
// would multiply into a positive area.
long long Overlap(const WindowPlacement& p, const DisplayArea& d) {
  const long long w = std::max(0, std::min(p.x + p.width, d.x + d.width) - std::max(p.x, d.x));
  const long long h = std::max(0, std::min(p.y + p.height, d.y + d.height) - std::max(p.y, d.y));
  return w * h;
}

// The far edges are outside: a display at 0 that is 1920 wide holds x 1919 but not 1920.
bool Holds(const DisplayArea& d, int x, int y) {
  return x >= d.x && x < d.x + d.width && y >= d.y && y < d.y + d.height;
}
}  // namespace

std::optional<WindowPlacement> LoadPlacement(const engine::KeyValueStore& store) {
  if (!store.HasKey(kWidth) || !store.HasKey(kHeight)) return std::nullopt;
  WindowPlacement p;
  p.x = store.GetInt(kX);
  p.y = store.GetInt(kY);
  p.width = store.GetInt(kWidth);
  p.height = store.GetInt(kHeight);
  p.fullscreen = store.GetInt(kFullscreen) != 0;
  if (p.width <= 0 || p.height <= 0) return std::nullopt;
  return p;
}

void SavePlacement(engine::KeyValueStore& store, const WindowPlacement& p) {
  store.SetInt(kX, p.x);
  store.SetInt(kY, p.y);
  store.SetInt(kWidth, p.width);
  store.SetInt(kHeight, p.height);
  store.SetInt(kFullscreen, p.fullscreen ? 1 : 0);
}

WindowPlacement ClampToDisplays(WindowPlacement p, const std::vector<DisplayArea>& displays) {
  std::vector<DisplayArea> usable;
  for (const DisplayArea& d : displays)
    if (d.width > 0 && d.height > 0) usable.push_back(d);
  if (usable.empty()) return p;
  // Done before the fit test, so that a window grown to the minimum size is tested at that size.
  p.width = std::max(p.width, kMinSize);
  p.height = std::max(p.height, kMinSize);
  for (const DisplayArea& d : usable)
    if (Holds(d, p.x, p.y) && p.x + p.width <= d.x + d.width && p.y + p.height <= d.y + d.height)
      return p;
  const DisplayArea* best = &usable.front();
  // Strictly greater, so an equal overlap, or none at all, keeps the earlier display.
  for (const DisplayArea& d : usable)
    if (Overlap(p, d) > Overlap(p, *best)) best = &d;
  // Shrinking comes first, as std::clamp needs an upper bound no lower than the lower one. On a
  // display from 0 to 1000, a window 540 wide at x 800 moves to 460.
  p.width = std::min(p.width, best->width);
  p.height = std::min(p.height, best->height);
  p.x = std::clamp(p.x, best->x, best->x + best->width - p.width);
  p.y = std::clamp(p.y, best->y, best->y + best->height - p.height);
  return p;
}

void FocusPause::SetFocused(bool focused) {
  focused_ = focused;
  Update();
}

void FocusPause::SetMinimised(bool minimised) {
  minimised_ = minimised;
  Update();
}

void FocusPause::Update() {
  const bool pause = !focused_ || minimised_;
  // A window that loses focus and is then minimised pauses once. A second pass would save the
  // scale of 0 and lose the real one.
  if (pause == paused_) return;
  paused_ = pause;
  if (pause) {
    savedScale_ = engine::Time::timeScale();
    engine::Time::set_timeScale(0.0f);
    engine::Debug::Log("Window: paused (in the background)");
  } else {
    engine::Time::set_timeScale(savedScale_);
    engine::Debug::Log("Window: resumed");
  }
  if (onChange_) onChange_(pause);
}

}  // namespace app
