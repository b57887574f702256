/*
 * Places virtual cameras from their targets and picks the one that wins. Construction enters a
 * camera in the RenderWorld registry, which Highest() searches, and each enabling stamps it with a
 * growing number that settles ties in priority.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {
uint64_t gActivations = 0;
}  // namespace

CameraPose CameraPose::Lerp(const CameraPose& a, const CameraPose& b, float t) {
  t = Mathf::Clamp01(t);
  return {Vector3::Lerp(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t),
          Mathf::Lerp(a.fieldOfView, b.fieldOfView, t),
          Mathf::Lerp(a.orthographicSize, b.orthographicSize, t)};
}

VirtualCamera::VirtualCamera() {
  RenderWorld::Register(this);
}
VirtualCamera::~VirtualCamera() {
  RenderWorld::Unregister(this);
}

void VirtualCamera::OnEnable() {
  activationOrder_ = ++gActivations;
}

CameraPose VirtualCamera::pose() const {
  return {transform()->position(), transform()->rotation(), fieldOfView, orthographicSize};
}

void VirtualCamera::UpdatePose() {
  Transform* self = transform();
  if (Transform* target = follow.get()) {
    Vector3 offset =
        offsetSpace == FollowOffsetSpace::Target ? target->rotation() * followOffset : followOffset;
    self->set_position(target->position() + offset);
  }
  // Aims after following, so the direction starts from the new position.
  if (Transform* aim = lookAt.get()) {
    Vector3 dir = aim->position() - self->position();
    // Within about 0.00001 units of the target there is no usable direction, so the old rotation
    // stays.
    if (dir.sqrMagnitude() > 1e-10f) self->set_rotation(Quaternion::LookRotation(dir));
  }
}

// With priorities 10, 20 and 20, the later activated of the two 20s wins.
VirtualCamera* VirtualCamera::Highest() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : RenderWorld::All<VirtualCamera>()) {
    if (!v->isLive()) continue;
    if (!best || v->priority > best->priority ||
        (v->priority == best->priority && v->activationOrder_ > best->activationOrder_))
      best = v;
  }
  return best;
}

}  // namespace engine
