#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// A text label pinned to a point in the world (a price over a pay spot, the load above
// the boat): the renderer projects the point with every camera that draws the object's
// layer and draws the text centred on it, a constant size on screen whatever the
// distance, nearer labels over farther ones. Nothing is drawn while it is disabled,
// its object inactive, the text empty, or the point behind the camera.
class WorldLabel : public Behaviour {
 public:
  WorldLabel();
  ~WorldLabel() override;

  std::string text;
  Color color = Color::white;
  // Pixels on a screen of referenceResolution, scaled with the screen. = 36
  float fontSize = 36.0f;
  // World units added to the object's position. = (0, 0, 0)
  Vector3 offset;
  // Screen pixels (same scaling) to shift the text after projection, +y up. = (0, 0)
  Vector2 screenOffset;
  // A dark edge behind the glyphs for reading over busy scenes; alpha 0 turns it off.
  Color outlineColor{0.0f, 0.0f, 0.0f, 0.65f};
  float outlineWidth = 2.0f;  // = 2 // pixels at the reference size
  // A rounded box behind the text; alpha 0 (the default) draws none.
  Color backgroundColor = Color::clear;
  // A built-in icon drawn left of the text ("cash", "coin", ...; see IconPainter.h);
  // empty: none.
  std::string icon;

  // The object's position plus offset.
  Vector3 anchorPosition() const;

  // Sizes are given for this screen; a screen of w x h pixels scales them by
  // min(w / x, h / y). = (1080, 1920)
  static inline Vector2 referenceResolution{1080.0f, 1920.0f};
  static float PixelScale(int width, int height);

  // Every live label in creation order, whatever its state.
  static const std::vector<WorldLabel*>& all();
};

}  // namespace engine
