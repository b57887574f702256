#include "game/map/RiseWatch.h"

#include <algorithm>
#include <cmath>

#include "game/core/LevelLayout.h"
#include "game/core/MapData.h"

namespace game {

namespace {
// Units around a ring's line that its buoys' colliders take: half their depth and the
// sag of a straight piece under the circle, with room to spare.
constexpr float kRingHalfWidth = 1.5f;
}  // namespace

std::vector<RiseWatch::Mover>& RiseWatch::Movers() {
  static std::vector<Mover> movers;
  return movers;
}

void RiseWatch::Add(Transform* mover, std::function<float()> speed, float reach) {
  if (!mover) return;
  Remove(mover);
  Movers().push_back({mover, std::move(speed), reach});
}

void RiseWatch::Remove(Transform* mover) {
  auto& m = Movers();
  m.erase(std::remove_if(m.begin(), m.end(),
                         [mover](const Mover& x) {
                           Transform* t = x.transform.get();
                           return !t || t == mover;
                         }),
          m.end());
}

bool RiseWatch::Reachable(const Vector3& p, float radius, float seconds) {
  for (const Mover& m : Movers()) {
    Transform* t = m.transform.get();
    if (!t) continue;
    const Vector3 at = t->position();
    const float dx = at.x - p.x, dz = at.z - p.z;
    const float speed = m.speed ? std::max(0.0f, m.speed()) : 0.0f;
    const float within = speed * seconds + m.reach + radius;
    if (dx * dx + dz * dz <= within * within) return true;
  }
  // The rings keep the trash in: every area's, whether it still stands or not.
  const LevelLayout* layout = MapData::mapId >= 0 ? MapLayout(MapData::mapId) : nullptr;
  if (!layout) return true;  // no layout to go by (the tutorial's cove): watch them all
  for (const AreaLayout& a : layout->areas) {
    const float d = std::hypot(p.x - a.center.x, p.z - a.center.z);
    if (std::fabs(d - a.barrierRadius) <= kRingHalfWidth + radius) return true;
  }
  return false;
}

}  // namespace game
