/*
 * Chooses the winning virtual camera at each step and writes its pose, or a blend towards it, to
 * the object's transform and Camera. ManualUpdate first settles the winner and the blend, then
 * applies a pose. blend_ is set only while a blend runs, and everActive_ lets the first activation
 * cut.
 */
#include "engine/render/CameraBrain.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"

namespace engine {

CameraBrain::CameraBrain() {
  RenderWorld::Register(this);
}
CameraBrain::~CameraBrain() {
  RenderWorld::Unregister(this);
}

float CameraBrain::BlendWeight() const {
  if (!blend_ || blend_->duration <= 0.0f) return 1.0f;
  // Eased, not linear: 0.5 s into a 2 s blend gives about 0.16, and 1 s gives 0.5.
  return Mathf::SmoothStep(0.0f, 1.0f, blend_->elapsed / blend_->duration);
}

CameraPose CameraBrain::CurrentCameraPose() const {
  CameraPose pose{transform()->position(), transform()->rotation()};
  if (const Camera* cam = GetComponent<Camera>()) {
    pose.fieldOfView = cam->fieldOfView;
    pose.orthographicSize = cam->orthographicSize;
  }
  return pose;
}

void CameraBrain::Apply(const CameraPose& pose) {
  transform()->SetPositionAndRotation(pose.position, pose.rotation);
  if (Camera* cam = GetComponent<Camera>()) {
    cam->fieldOfView = pose.fieldOfView;
    cam->orthographicSize = pose.orthographicSize;
  }
}

void CameraBrain::ManualUpdate(float dt) {
  VirtualCamera* winner = VirtualCamera::Highest();
  VirtualCamera* previous = active_.get();
  if (winner != previous) {
    std::optional<Blend> next;
    // Without a winner the duration is 0, so a running blend is dropped below.
    float duration = winner ? winner->blendInTime.value_or(defaultBlendTime) : 0.0f;
    if (winner && everActive_ && duration > 0.0f) {
      Blend b;
      b.duration = duration;
      // Only a settled camera can follow the previous one as its starting view. In mid-blend, or
      // when the previous one is no longer live, the current view is frozen instead, which avoids
      // a jump.
      if (!blend_ && previous && previous->isLive()) {
        b.from = previous;
        b.fromPose = previous->pose();
      } else {
        b.fromPose = CurrentCameraPose();
      }
      next = b;
    }
    blend_ = next;
    // Set before the event, so a handler that asks for ActiveVirtualCamera gets the new winner.
    active_ = winner;
    if (winner) everActive_ = true;
    cameraActivated.Invoke(winner, previous);
  } else if (blend_) {
    blend_->elapsed += dt;
    if (blend_->elapsed >= blend_->duration) blend_.reset();
  }
  if (!winner) return;  // nothing live: the camera stays where it was left

  CameraPose target = winner->pose();
  if (!blend_) {
    Apply(target);
    return;
  }
  // Once the old camera stops being live, its last pose stays as the start.
  if (VirtualCamera* from = blend_->from.get(); from && from->isLive())
    blend_->fromPose = from->pose();
  Apply(CameraPose::Lerp(blend_->fromPose, target, BlendWeight()));
}

}  // namespace engine
