#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Frustum.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// A view into the world: the transform places it (forward is the view direction, its
// scale is ignored), the settings below shape the projection.
//
// Coordinate spaces: viewport (0..1 across the camera's rect, origin bottom left),
// screen (pixels, origin bottom left of the screen), and in both z is the distance in
// world units in front of the camera along its forward axis.
class Camera : public Behaviour {
 public:
  Camera();
  ~Camera() override;

  // Vertical, degrees; clamped to 0.01..179 when used.
  float fieldOfView = 60.0f;
  // World units in front of the camera. A perspective camera uses at least 0.01 for
  // near; far is kept at least 0.01 beyond near.
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  // Half the view height in world units when orthographic; at least 1e-4 when used.
  float orthographicSize = 5.0f;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.192f, 0.302f, 0.475f, 1.0f};
  // Draw order: cameras with a lower depth draw first.
  float depth = 0.0f;
  // Bit n set: objects on layer n are drawn and can become visible to this camera.
  uint32_t cullingMask = 0xFFFFFFFFu;
  // The part of the screen drawn to, in 0..1 screen fractions; = (0, 0, 1, 1).
  Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
  // Whether the backend draws this camera. Off, it still counts for visibility: a
  // camera that keeps the game's view while another one is shown in its place. = true
  bool drawn = true;
  // Whether renderers count as visible to this camera (OnBecameVisible, isVisible).
  // Off, it is drawn but sees nothing the game hears of: a view for the eye alone,
  // such as a menu's backdrop, so what it shows changes no rule. = true
  bool countsForVisibility = true;

  // Width over height of the pixel rect unless set_aspect fixed it.
  float aspect() const;
  // Throws std::invalid_argument for a non-positive or non-finite aspect.
  void set_aspect(float aspect);
  void ResetAspect() { aspectOverride_.reset(); }

  // rect scaled to Screen's size, in pixels.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  // OpenGL conventions for the backend: the view space is right-handed and looks down
  // -z; projectionMatrix maps the view volume onto -1..1 clip space (near at -1).
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  Matrix4x4 projectionMatrix() const;
  Matrix4x4 worldToClipMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
  Frustum frustum() const { return Frustum::FromMatrix(worldToClipMatrix()); }
  bool DrawsLayer(int layer) const;

  // Points behind the camera get a negative z (and mirrored x, y), as the projection
  // gives them.
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // From the near plane through the screen or viewport point (its z is ignored).
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ViewportPointToRay(const Vector3& viewport) const;

  // The tag that makes a camera the main one.
  static constexpr const char* kMainCameraTag = "MainCamera";
  // The first enabled camera on an active object tagged "MainCamera", in creation
  // order; null when there is none.
  static Camera* main();
  // Every enabled camera on an active object, in creation order.
  static std::vector<Camera*> allCameras();
  static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

 private:
  float nearUsed() const;
  float farUsed() const;
  float halfHeightAt(float distance) const;  // half the view height at that depth

  std::optional<float> aspectOverride_;
};

}  // namespace engine
