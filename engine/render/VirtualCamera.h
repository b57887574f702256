#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Where a camera is and what its lens shows.
struct CameraPose {
  Vector3 position;
  Quaternion rotation;
  float fieldOfView = 60.0f;
  float orthographicSize = 5.0f;

  // Position and lens linearly, rotation along the shorter arc; t clamped to 0..1.
  static CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t);
};

enum class FollowOffsetSpace {
  Target,  // the offset turns with the followed transform's rotation
  World,
};

// A camera placement the CameraBrain on the real camera can take over: the live
// virtual camera (enabled, on an active object) with the highest priority wins, ties
// going to the one activated most recently.
//
// Each frame after LateUpdate the virtual camera moves its own transform: to the
// followed transform plus followOffset when follow is set, and turned to face lookAt
// when that is set (otherwise it keeps its own rotation).
class VirtualCamera : public Behaviour {
 public:
  VirtualCamera();
  ~VirtualCamera() override;

  int priority = 10;
  Ref<Transform> follow;
  Ref<Transform> lookAt;
  Vector3 followOffset{0.0f, 0.0f, -10.0f};
  FollowOffsetSpace offsetSpace = FollowOffsetSpace::Target;
  float fieldOfView = 60.0f;      // degrees, vertical
  float orthographicSize = 5.0f;  // for orthographic cameras
  // Seconds to blend to this camera when it goes live, overriding the brain's default;
  // 0 cuts.
  std::optional<float> blendInTime;

  bool isLive() const { return isActiveAndEnabled(); }
  // Larger for a more recent activation (OnEnable).
  uint64_t activationOrder() const { return activationOrder_; }
  // Its transform and lens now.
  CameraPose pose() const;
  // Follows and aims at the targets (RenderWorld calls it once a frame).
  void UpdatePose();

  void OnEnable() override;

  // The live camera that wins; null when none is live.
  static VirtualCamera* Highest();

 private:
  uint64_t activationOrder_ = 0;
};

}  // namespace engine
