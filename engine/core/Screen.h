#pragma once

#include "engine/core/Event.h"

namespace engine {

// The size of the drawable area in pixels. The app sets it from its window (or the
// headless runner from its settings); cameras read it for their aspect and pixel
// coordinates; input and UI read it too, so it lives below all three.
class Screen {
 public:
  static int width();   // = 1080 // pixels
  static int height();  // = 1920 // pixels (portrait)
  // Throws std::invalid_argument unless both are positive. Fires resolutionChanged
  // when the size actually changes.
  static void SetResolution(int width, int height);
  // Back to 1080 x 1920 (tests).
  static void Reset();

  // (width, height) after a change.
  static Event<int, int>& resolutionChanged();
};

}  // namespace engine
