#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace engine {
class KeyValueStore;
}

namespace app {

// Where the window is: its top-left corner and size in screen points, and whether it
// fills its display.
struct WindowPlacement {
  int x = 0, y = 0;
  int width = 540, height = 960;
  bool fullscreen = false;
  bool operator==(const WindowPlacement&) const = default;
};

// A display's usable area in screen points.
struct DisplayArea {
  int x = 0, y = 0, width = 0, height = 0;
};

// The placement under the "Window.*" keys of the key-value store (X, Y, Width, Height,
// Fullscreen); empty when none was kept or a size is not positive.
std::optional<WindowPlacement> LoadPlacement(const engine::KeyValueStore& store);
void SavePlacement(engine::KeyValueStore& store, const WindowPlacement& p);

// The placement moved onto a display that exists now: unchanged when it lies wholly on
// one, else onto the display it overlaps most (the first one when it overlaps
// none), shrunk to fit that display and kept inside it. With no display known the
// placement is returned as it is.
WindowPlacement ClampToDisplays(WindowPlacement p, const std::vector<DisplayArea>& displays);

// The game paused as a phone game is in the background: while the window has lost
// focus or is minimised the time scale is 0 and the sound is paused; on return both
// come back (the time scale to what it was). While minimised no frame is drawn.
class FocusPause {
 public:
  // Called with true when the game pauses, false when it resumes (the sound).
  explicit FocusPause(std::function<void(bool paused)> onChange = nullptr)
      : onChange_(std::move(onChange)) {}
  void SetFocused(bool focused);
  void SetMinimised(bool minimised);
  bool paused() const { return paused_; }
  bool drawFrames() const { return !minimised_; }

 private:
  void Update();
  std::function<void(bool)> onChange_;
  bool focused_ = true;
  bool minimised_ = false;
  bool paused_ = false;
  float savedScale_ = 1.0f;
};

}  // namespace app
