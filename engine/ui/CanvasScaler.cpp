#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"

namespace engine {

float CanvasScaler::ScaleFor(int w, int h) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize)
    return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
  if (!(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f) || w <= 0 || h <= 0) {
    Debug::LogError(
        Format("CanvasScaler '{0}': reference resolution {1} or screen {2} x {3} is empty", name(),
               referenceResolution, w, h));
    return 1.0f;
  }
  // Blending in log space keeps a blend symmetric: twice as wide and half as tall
  // cancel out at 0.5.
  const float logW = std::log2(static_cast<float>(w) / referenceResolution.x);
  const float logH = std::log2(static_cast<float>(h) / referenceResolution.y);
  const float m = Mathf::Clamp01(matchWidthOrHeight);
  return std::exp2(Mathf::LerpUnclamped(logW, logH, m));
}

}  // namespace engine
