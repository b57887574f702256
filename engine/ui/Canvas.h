#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {

class RectTransform;
class Transform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a widget tree. A screen-space canvas drives its own RectTransform over
// the screen: size Screen / scaleFactor in canvas units, centred, scaled by
// scaleFactor, so world space below it IS screen pixels (origin bottom left) in both
// screen-space modes. A ScreenSpaceCamera canvas is laid out the same way; the
// renderer shows it on the plane planeDistance in front of worldCamera. A WorldSpace
// canvas keeps the transform it is given (world labels); it is drawn but not hit by
// pointer raycasts.
//
// Only root canvases count: a Canvas below another enabled Canvas is ignored. Keep a
// screen-space canvas a root (or under identity transforms). The object needs a
// RectTransform.
class Canvas : public Behaviour {
 public:
  Canvas();
  ~Canvas() override;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // The render Camera of a ScreenSpaceCamera canvas, held as a Component because ui
  // does not depend on render.
  Ref<Component> worldCamera;
  float planeDistance = 100.0f;  // = 100 // world units in front of worldCamera
  // Among canvases of the same kind, higher draws later and is hit first. Overlay
  // canvases are always above camera canvases.
  int sortingOrder = 0;

  // Canvas units to pixels: from an enabled CanvasScaler on the same object, else the
  // value set here (default 1). Always 1 in world space.
  float scaleFactor() const;
  // Throws std::invalid_argument unless positive.
  void set_scaleFactor(float value);

  bool isScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
  bool isRootCanvas() const;
  RectTransform* rectTransform() const;

  // Puts a root screen-space canvas's rect over the current screen; the layout pass
  // and Screen resolution changes call it.
  void UpdateRootRect();

  // The outermost enabled Canvas at or above t; null when none.
  static Canvas* RootCanvasOf(const Transform* t);
  // Every live canvas in creation order, whatever its state.
  static const std::vector<Canvas*>& all();
  // Root canvases on active objects, enabled, in draw order (back to front).
  static std::vector<Canvas*> RootCanvasesInDrawOrder();
  // Runs the layout pass now (root rects, layout groups, transition tints).
  static void ForceUpdateCanvases();

  void Awake() override;

 private:
  float scaleFactor_ = 1.0f;
};

}  // namespace engine
