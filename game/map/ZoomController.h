#pragma once

#include "engine/render/VirtualCamera.h"
#include "game/core/Engine.h"

namespace game {

// Switches the level's view between the follow camera and the zoomed-out camera
// ("ZoomOutCam", found by name); exactly one of the two buttons is shown.
class ZoomController : public Behaviour {
 public:
  static constexpr int kZoomedOutPriority = 12;  // outranks the follow and focus cameras
  static constexpr const char* kCameraName = "ZoomOutCam";

  Ref<GameObject> zoomOutButton, zoomInButton;  // set in the scene

  void Start() override;
  void ZoomOut();
  void ZoomIn();
  // After every level change: back to the zoomed-in buttons; the camera is left alone
  // (the new level brings its own).
  void ResetZoomButtons();

  engine::VirtualCamera* camera() const { return zoomOutCam.get(); }

 private:
  static engine::VirtualCamera* FindCamera();
  Ref<engine::VirtualCamera> zoomOutCam;
};

}  // namespace game
