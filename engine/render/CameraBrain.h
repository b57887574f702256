#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

// Drives the Camera on its object from the virtual cameras. Each frame, after
// LateUpdate and after the virtual cameras have followed their targets, the winning
// virtual camera (VirtualCamera::Highest) sets the camera's transform and lens.
//
// When the winner changes the camera blends from the old view to the new one with an
// ease in-out over the new camera's blendInTime, or defaultBlendTime; 0 cuts, and so
// does the very first activation. While blending both views keep following their
// targets. A change in mid-blend starts a new blend from where the camera is.
class CameraBrain : public Behaviour {
 public:
  CameraBrain();
  ~CameraBrain() override;

  float defaultBlendTime = 2.0f;  // seconds
  // Blend in real time rather than game time (pauses, slow motion).
  bool ignoreTimeScale = false;

  VirtualCamera* ActiveVirtualCamera() const { return active_.get(); }
  bool IsBlending() const { return blend_.has_value(); }
  // 0..1 through the current blend (eased); 1 when not blending.
  float BlendWeight() const;

  // (new winner, previous winner); either may be null.
  Event<VirtualCamera*, VirtualCamera*> cameraActivated;

  // One step of dt seconds (RenderWorld calls it each frame).
  void ManualUpdate(float dt);

 private:
  struct Blend {
    Ref<VirtualCamera> from;  // still followed while live; else fromPose stays put
    CameraPose fromPose;
    float elapsed = 0.0f;
    float duration = 0.0f;
  };
  CameraPose CurrentCameraPose() const;
  void Apply(const CameraPose& pose);

  Ref<VirtualCamera> active_;
  bool everActive_ = false;
  std::optional<Blend> blend_;
};

}  // namespace engine
