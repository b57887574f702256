#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

// Gives its Canvas a scale factor that keeps layouts made for one screen size
// looking the same on others.
class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1080.0f, 1920.0f};  // pixels the layout was made for
  // 0 scales with the width, 1 with the height, between blends them logarithmically
  // (so 0.5 on a screen twice as wide and half as tall gives 1). Default 0.
  float matchWidthOrHeight = 0.0f;
  float constantScaleFactor = 1.0f;  // = 1, used by ConstantPixelSize

  // The factor for a screen of w x h pixels. A reference size that is not positive
  // logs an error and gives 1.
  float ScaleFor(int w, int h) const;
};

}  // namespace engine
