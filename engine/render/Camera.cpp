/*
 * Turns the camera's transform and lens settings into matrices, coordinate conversions and picking
 * rays. Screen conversions pass through viewport space using pixelRect. World to viewport
 * multiplies by the matrices, while the way back works from the transform and halfHeightAt without
 * inverting a projection, so both paths must agree on field of view, aspect and size. Results are
 * computed afresh on each call, so a changed setting counts at once.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Camera::Camera() {
  RenderWorld::Register(this);
}
Camera::~Camera() {
  RenderWorld::Unregister(this);
}

float Camera::aspect() const {
  if (aspectOverride_) return *aspectOverride_;
  Rect r = pixelRect();
  // An empty rect gives 1 instead of a division by zero. The left half of a 1920x1080 screen gives
  // 960 / 1080, about 0.89.
  return r.height > 0.0f && r.width > 0.0f ? r.width / r.height : 1.0f;
}

void Camera::set_aspect(float aspect) {
  // Written as a negation so that NaN fails as well; infinity passes that test and needs isfinite.
  if (!(aspect > 0.0f) || !std::isfinite(aspect))
    throw std::invalid_argument("Camera::set_aspect: aspect must be a positive number");
  aspectOverride_ = aspect;
}

Rect Camera::pixelRect() const {
  // Edges are clamped one by one, so a rect that sticks out is cut, not shifted: x = -0.25 with
  // width 1 covers 0 to 0.75.
  float x0 = Mathf::Clamp01(rect.xMin()), y0 = Mathf::Clamp01(rect.yMin());
  float x1 = Mathf::Clamp01(rect.xMax()), y1 = Mathf::Clamp01(rect.yMax());
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // Taking the larger edge collapses an inverted rect to zero size instead of a negative one.
  return Rect::MinMaxRect(x0 * w, y0 * h, Mathf::Max(x0, x1) * w, Mathf::Max(y0, y1) * h);
}
int Camera::pixelWidth() const {
  return Mathf::RoundToInt(pixelRect().width);
}
int Camera::pixelHeight() const {
  return Mathf::RoundToInt(pixelRect().height);
}

float Camera::nearUsed() const {
  // A perspective projection needs a near distance above zero; an orthographic one does not, so
  // its value is used as set.
  return orthographic ? nearClipPlane : Mathf::Max(nearClipPlane, 0.01f);
}
float Camera::farUsed() const {
  return Mathf::Max(farClipPlane, nearUsed() + 0.01f);
}
// The distance matters only in perspective: 60 degrees at distance 10 gives 10 * tan(30), about
// 5.77.
float Camera::halfHeightAt(float distance) const {
  if (orthographic) return Mathf::Max(orthographicSize, 1e-4f);
  float fov = Mathf::Clamp(fieldOfView, 0.01f, 179.0f);
  return distance * Mathf::Tan(fov * 0.5f * Mathf::Deg2Rad);
}

// The z flip acts first, turning the view space's -z into the transform's forward +z.
Matrix4x4 Camera::cameraToWorldMatrix() const {
  return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one) *
         Matrix4x4::Scale({1.0f, 1.0f, -1.0f});
}

// The inverse of cameraToWorldMatrix, built from its parts in reverse order: undo the position,
// then the rotation, then flip z. Change the two together.
Matrix4x4 Camera::worldToCameraMatrix() const {
  Quaternion inv = Quaternion::Inverse(transform()->rotation());
  return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * Matrix4x4::Rotate(inv) *
         Matrix4x4::Translate(-transform()->position());
}

Matrix4x4 Camera::projectionMatrix() const {
  float a = aspect();
  if (orthographic) {
    float h = halfHeightAt(0.0f);
    return Matrix4x4::Ortho(-h * a, h * a, -h, h, nearUsed(), farUsed());
  }
  return Matrix4x4::Perspective(Mathf::Clamp(fieldOfView, 0.01f, 179.0f), a, nearUsed(), farUsed());
}

bool Camera::DrawsLayer(int layer) const {
  // The range test must come before the shift, which is undefined for negative counts or counts of
  // 32 and more.
  return layer >= 0 && layer < 32 && (cullingMask & (1u << layer)) != 0;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
  Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
  float w = clip.w;
  // A point level with the camera has w near 0 in perspective; a tiny value of the same sign
  // avoids dividing by zero without switching sides.
  if (std::fabs(w) < 1e-7f) w = w < 0.0f ? -1e-7f : 1e-7f;
  // Maps -1..1 to 0..1. The z comes from view space, not clip space, so it is a distance in world
  // units that ViewportToWorldPoint can take back.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  float halfH = halfHeightAt(viewport.z);
  float halfW = halfH * aspect();
  // This offset is in the transform's own axes, with +z forward, so it needs no flip. Viewport
  // (0.5, 0.5) lands straight ahead.
  Vector3 local((viewport.x * 2.0f - 1.0f) * halfW, (viewport.y * 2.0f - 1.0f) * halfH, viewport.z);
  return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
  Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
  Rect r = pixelRect();
  float w = r.width > 0.0f ? r.width : 1.0f, h = r.height > 0.0f ? r.height : 1.0f;
  return {(screen.x - r.x) / w, (screen.y - r.y) / h, screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearUsed()});
  // Orthographic rays are parallel. Perspective rays fan out from the camera position, and the
  // minimum near distance keeps their direction from being zero.
  if (orthographic) return Ray(onNear, transform()->forward());
  return Ray(onNear, onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Camera* Camera::main() {
  for (Camera* c : RenderWorld::All<Camera>())
    if (c->isActiveAndEnabled() && c->CompareTag(kMainCameraTag)) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : RenderWorld::All<Camera>())
    if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

}  // namespace engine
