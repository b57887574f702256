#pragma once

#include <imgui.h>

namespace engine {
class Camera;
}

namespace engine::gl {

class UiDrawList;

// Adds the WorldLabels one camera sees to the draw list, clipped to its viewport.
class LabelPainter {
 public:
  explicit LabelPainter(UiDrawList& draw) : draw_(draw) {}
  // viewport: the camera's pixels on the framebuffer (min, max; y down). Returns how
  // many labels it drew.
  int Draw(const Camera& camera, ImVec4 viewport, int framebufferWidth, int framebufferHeight);

 private:
  UiDrawList& draw_;
};

}  // namespace engine::gl
