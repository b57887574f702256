#pragma once

#include <functional>
#include <vector>

#include "game/core/Engine.h"

namespace game {

// What can touch a floating piece while it comes up from below: the boat's scoop and
// push field, a drone's claw (each registered with its top speed and how far from its
// transform it reaches) and the buoy rings of the current map. A piece none of them
// can reach before it is up rises as a look only, its body already floating asleep at
// the surface; a piece one of them might reach rises body and all, as it always did.
class RiseWatch {
 public:
  // `speed` is asked at each check: units per second the mover may go at most.
  static void Add(Transform* mover, std::function<float()> speed, float reach);
  static void Remove(Transform* mover);
  // Whether anything could touch a piece at `p` that reaches `radius` around itself
  // within `seconds`.
  static bool Reachable(const Vector3& p, float radius, float seconds);

 private:
  struct Mover {
    Ref<Transform> transform;
    std::function<float()> speed;
    float reach = 0;
  };
  static std::vector<Mover>& Movers();
};

}  // namespace game
