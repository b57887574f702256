/*
 * Turns a wanted heading into pointer events, and finds places worth heading for.
 * ScreenDirectionFor converts a world direction to the screen, and Stick plays it out as press,
 * slide and hold over successive calls. The position helpers return plain lists that Nearest can
 * choose from. TapWidget feeds the same pointer input as the stick.
 */
#include "app/Steering.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/WidgetPath.h"
#include "game/boosters/BoosterBase.h"
#include "game/boosters/BoosterManager.h"

namespace app {

using engine::Vector2;

namespace {
// Where a finger holds the stick: low in the middle of the screen, as a thumb would.
Vector2 StickBase() {
  // On a 1080 by 1920 screen this is (540, 480).
  return {static_cast<float>(engine::Screen::width()) * 0.5f,
          static_cast<float>(engine::Screen::height()) * 0.25f};
}
constexpr float kStickReach = 160.0f;  // pixels from the base while steering
constexpr float kDragStart = 24.0f;    // pixels of slide that start a drag
}  // namespace

// Meant to be called once a frame, since each call moves one step on. From a base of (540, 480)
// and a direction of (1, 0), the finger goes to x 540, then 564, then 724. Later calls swing it
// around the stored start point, so the direction may change without a new press.
void Stick::Hold(Vector2 dir) {
  const Vector2 base = StickBase();
  dir = dir.normalized();
  // A press in the frame of the lift is put off and the step stays 0, so the next frame's call
  // makes it.
  if (step == 0 && releasedAt == engine::Time::frameCount()) return;
  if (step == 0) {
    engine::InputFeed::PointerDown(base);
  } else if (step == 1) {
    start = base + dir * kDragStart;
    engine::InputFeed::PointerMove(start);
  } else {
    engine::InputFeed::PointerMove(start + dir * kStickReach);
  }
  ++step;
}

// Without a press to end, no lift is sent and the frame of the last one is kept.
void Stick::Release() {
  if (step > 0) {
    engine::InputFeed::PointerUp(StickBase());
    releasedAt = engine::Time::frameCount();
  }
  step = 0;
}

Vector2 ScreenDirectionFor(float dx, float dz) {
  float yaw = 0;
  if (engine::Camera* cam = engine::Camera::main()) yaw = cam->transform()->eulerAngles().y;
  // The angle runs from +z towards +x, with the yaw turned from degrees to radians. Direction (1,
  // 0) under a yaw of 90 gives 0, which is straight up the screen.
  const float a = std::atan2(dx, dz) - yaw * 0.017453292f;
  return {std::sin(a), std::cos(a)};
}

std::vector<engine::Vector3> TaggedPositions(const char* tag) {
  std::vector<engine::Vector3> out;
  for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(tag))
    out.push_back(go->transform()->position());
  return out;
}

std::vector<game::BoosterBase*> OfferedBoosters() {
  std::vector<game::BoosterBase*> out;
  if (game::BoosterManager* m = game::BoosterManager::Registered())
    for (const engine::Ref<game::BoosterBase>& b : m->boosters)
      if (b && b->offered()) out.push_back(b.get());
  return out;
}

std::vector<engine::Vector3> OfferedBoosterPositions() {
  std::vector<engine::Vector3> out;
  for (game::BoosterBase* b : OfferedBoosters()) out.push_back(b->transform()->position());
  return out;
}

// The widget must not be null. True means that the tap was fed, not that anything answered it.
bool TapWidget(const engine::RectTransform* rt) {
  if (engine::RectTransformUtility::IsOnScreenSpaceCanvas(rt)) {
    engine::FeedTap(rt);
    return true;
  }
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  // The centre is in the widget's own space, so it goes to the world first and then to the screen.
  const engine::Vector3 p =
      cam->WorldToScreenPoint(rt->TransformPoint(engine::Vector3(rt->rect().center())));
  engine::InputFeed::PointerDown({p.x, p.y});
  engine::InputFeed::PointerUp({p.x, p.y});
  return true;
}

// Squared distances order places as true ones do, so no root is taken. On a tie the earlier place
// wins, and `out` is left untouched when the list is empty.
bool Nearest(const std::vector<engine::Vector3>& places, const engine::Vector3& from,
             engine::Vector3& out) {
  float best = std::numeric_limits<float>::max();
  for (const engine::Vector3& p : places) {
    engine::Vector3 d = p - from;
    d.y = 0;
    if (d.sqrMagnitude() < best) best = d.sqrMagnitude(), out = p;
  }
  return best < std::numeric_limits<float>::max();
}

}  // namespace app
