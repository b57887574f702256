/*
 * Keeps the stick as two screen points, base and handle, and turns them into a heading on request.
 * Drag callbacks move both points; Update moves the handle from keys or controller only while no
 * drag is on. The points are projected onto the canvas plane at each read, so Direction and the
 * dead-zone test use the current camera, while the widgets are placed separately for drawing.
 */
#include "game/boat/Joystick.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/services/AdManager.h"

namespace game {

void Joystick::Awake() {
  // The ad manager of the scene, if any: the lookup would make an empty one.
  if (AdManager* ads = FindObjectOfType<AdManager>())
    Listen(ads->OnShownAd, [this] { OnShownAd(); });
}

void Joystick::Start() {
  canvas = GetComponentInParent<engine::Canvas>();
  main = engine::Camera::main();
  if (engine::Canvas* c = canvas.get()) distance = c->planeDistance;
  // The canvas faces the camera: its forward is the camera's, towards the viewer is
  // the opposite.
  if (engine::Camera* cam = main.get()) {
    canvasNormal = -cam->transform()->forward();
    up_ = cam->transform()->up();
  }
  FirstTouch = transform()->Find("FirstTouch");
  Drag = transform()->Find("Drag");
  dragScreen_ = firstScreen_;
  if (Transform* f = FirstTouch.get()) f->set_localRotation(Quaternion::identity);
  if (Transform* d = Drag.get()) {
    d->set_localRotation(Quaternion::identity);
    if (Transform* f = FirstTouch.get()) d->set_position(f->position());
  }
}

Vector3 Joystick::WorldPointOf(const Vector2& screen) const {
  if (engine::Camera* cam = main.get())
    return cam->ScreenToWorldPoint({screen.x, screen.y, distance});
  return {screen.x, screen.y, distance};
}

void Joystick::PlaceWidget(Transform* widget, const Vector2& screen) {
  if (!widget) return;
  // Screen-space canvases lay out in pixels: the widget sits at the screen point.
  widget->set_position(Vector3(screen.x, screen.y, widget->position().z));
}

Vector2 Joystick::DeviceTilt() {
  using engine::Input;
  using engine::KeyCode;
  Vector2 keys(0, 0);
  if (Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow)) keys.y += 1;
  if (Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow)) keys.y -= 1;
  if (Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow)) keys.x += 1;
  if (Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow)) keys.x -= 1;
  // Opposite keys cancel to zero, so W with S held falls through to the controller's stick.
  if (keys != Vector2::zero) return keys.normalized();
  return Input::padStick();
}

float Joystick::FullTiltPixels() const {
  const float unit = (WorldPointOf(firstScreen_ + Vector2(1, 0)) - firstPoint()).magnitude();
  return unit > 0 ? 1.0f / unit : 1.0f;
}

void Joystick::Update() {
  if (dragging_) return;
  const Vector2 tilt = DeviceTilt();
  if (tilt == Vector2::zero) {
    if (deviceHeld_) {
      deviceHeld_ = false;
      // Runs once on release, as deviceHeld_ is already cleared; it recentres the handle, so the
      // direction drops to zero.
      OnShownAd();
    }
    return;
  }
  if (!deviceHeld_) {
    // The base stays where it is drawn (where the last drag left it).
    if (Transform* f = FirstTouch.get()) firstScreen_ = Vector2(f->position().x, f->position().y);
    deviceHeld_ = true;
  }
  // The measured handle and the drawn one differ: this point sets the direction's magnitude, while
  // the widget stays within kRingPixels of the base.
  dragScreen_ = firstScreen_ + tilt * FullTiltPixels();
  PlaceWidget(Drag.get(), firstScreen_ + tilt * kRingPixels);
}

void Joystick::OnBeginDrag(engine::PointerEventData& e) {
  (void)e;
  dragging_ = true;
  deviceHeld_ = false;
  const Vector3 p = engine::Input::mousePosition();
  firstScreen_ = Vector2(p.x, p.y);
  PlaceWidget(FirstTouch.get(), firstScreen_);
}

void Joystick::OnDrag(engine::PointerEventData& e) {
  (void)e;
  const Vector3 p = engine::Input::mousePosition();
  dragScreen_ = Vector2(p.x, p.y);
  PlaceWidget(Drag.get(), dragScreen_);
}

void Joystick::OnEndDrag(engine::PointerEventData& e) {
  (void)e;
  dragging_ = false;
  OnShownAd();
}

void Joystick::OnShownAd() {
  dragScreen_ = firstScreen_;
  PlaceWidget(Drag.get(), firstScreen_);
}

Vector2 Joystick::Direction() const {
  const Vector3 d = dragPoint() - firstPoint();
  const float r = d.magnitude();
  // Clockwise on screen from "up": positive when up x d points along the normal.
  float a = Vector3::Angle(up_, d);
  // Angle is unsigned, so the cross product supplies the side. With yaw 0, a handle to the right
  // gives a = 90 and a result of (r, 0); with yaw 90 the same drag gives (0, -r).
  if (Vector3::Dot(Vector3::Cross(up_, d), canvasNormal) < 0) a = -a;
  float yaw = 0;
  if (engine::Camera* cam = main.get()) yaw = cam->transform()->eulerAngles().y;
  const float h = (yaw + a) * 0.017453292f;
  Vector2 out(r * std::sin(h), r * std::cos(h));
  // Long drags are capped at length 1; shorter ones keep their own length.
  if (out.magnitude() > 1.0f) out = out.normalized();
  return out;
}

}  // namespace game
