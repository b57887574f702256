/*
 * Keeps the drawable size in two file-level ints and announces changes through one shared event. A
 * new size is stored before the event fires, so a listener that reads width() or height() sees
 * what it was passed.
 */
#include "engine/core/Screen.h"

#include <stdexcept>

#include "engine/core/Format.h"

namespace engine {

namespace {
constexpr int kDefaultWidth = 1080;
constexpr int kDefaultHeight = 1920;
int gWidth = kDefaultWidth;
int gHeight = kDefaultHeight;
}  // namespace

int Screen::width() {
  return gWidth;
}
int Screen::height() {
  return gHeight;
}

void Screen::SetResolution(int width, int height) {
  if (width <= 0 || height <= 0)
    throw std::invalid_argument(
        Format("Screen::SetResolution: size must be positive, got {0} x {1}", width, height));
  if (width == gWidth && height == gHeight) return;
  gWidth = width;
  gHeight = height;
  resolutionChanged().Invoke(width, height);
}

// No event fires here, so listeners keep the size they last heard.
void Screen::Reset() {
  gWidth = kDefaultWidth;
  gHeight = kDefaultHeight;
}

Event<int, int>& Screen::resolutionChanged() {
  static Event<int, int> event;
  return event;
}

}  // namespace engine
