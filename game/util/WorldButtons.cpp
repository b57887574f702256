/*
 * Turns a press and release into a click on a world-space button by projecting each button's rect
 * to the screen. Update records the press point, and on release ButtonAt is asked for both points,
 * which must give the same button.
 */
#include "game/util/WorldButtons.h"

#include <array>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

using namespace engine;

namespace {
// The sign tells which side of the line from a to b the point is on: for a (0,0), b (2,0) and p
// (1,1) it is 2, and for p (1,-1) it is -2.
float Cross(Vector2 a, Vector2 b, Vector2 p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Inside the projected rect (a convex quad, either winding); depth is its centre's.
bool Hit(const RectTransform& rt, Vector2 p, const Camera& camera, float& depth) {
  const std::array<Vector3, 4> world = rt.GetWorldCorners();
  std::array<Vector2, 4> s;
  depth = 0.0f;
  for (std::size_t i = 0; i < 4; ++i) {
    const Vector3 q = camera.WorldToScreenPoint(world[i]);
    if (q.z <= 0.0f) return false;  // behind the camera
    s[i] = Vector2(q.x, q.y);
    depth += q.z * 0.25f;
  }
  bool anyPositive = false, anyNegative = false;
  for (std::size_t i = 0; i < 4; ++i) {
    const float c = Cross(s[i], s[(i + 1) % 4], p);
    anyPositive = anyPositive || c > 0.0f;
    anyNegative = anyNegative || c < 0.0f;
  }
  // An inside point has no two edges of opposite sign. A zero, meaning a point on an edge line,
  // counts for neither side, so borders are hits.
  return !(anyPositive && anyNegative);
}
}  // namespace

Button* WorldButtons::ButtonAt(Vector2 screenPoint, const Camera& camera) {
  Button* best = nullptr;
  float bestDepth = std::numeric_limits<float>::max();
  for (Canvas* canvas : Canvas::all()) {
    if (!canvas || canvas->isScreenSpace() || !canvas->isActiveAndEnabled()) continue;
    for (Button* b : canvas->gameObject()->GetComponentsInChildren<Button>()) {
      auto* rt = dynamic_cast<RectTransform*>(b->transform());
      if (!rt || !b->isActiveAndEnabled() || !b->interactable()) continue;
      float depth = 0.0f;
      // The strict comparison keeps the first button found when depths are equal.
      if (Hit(*rt, screenPoint, camera, depth) && depth < bestDepth) {
        best = b;
        bestDepth = depth;
      }
    }
  }
  return best;
}

void WorldButtons::Update() {
  Camera* camera = Camera::main();
  if (!camera) return;
  if (Input::GetMouseButtonDown(0)) {
    down_ = Vector2(Input::mousePosition());
    pressed_ = true;
  }
  if (!Input::GetMouseButtonUp(0) || !pressed_) return;
  pressed_ = false;
  // The press point is tested only now, with the camera as it stands at the release.
  Button* atDown = ButtonAt(down_, *camera);
  if (atDown && atDown == ButtonAt(Vector2(Input::mousePosition()), *camera))
    atDown->onClick.Invoke();
}

}  // namespace game
