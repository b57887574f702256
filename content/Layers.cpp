/*
 * Switches collisions off for every pair of the 32 layers, a layer with itself included, then back
 * on for the pairs in the table, so a new layer touches nothing until it is listed.
 */
#include "content/Layers.h"

#include "engine/physics/Physics.h"

namespace content {

void ApplyCollisionMatrix() {
  using engine::Physics;
  for (int a = 0; a < 32; ++a)
    for (int b = a; b < 32; ++b) Physics::IgnoreLayerCollision(a, b, true);
  const int meets[][2] = {
      {kPushField, kTrash},    {kScoop, kTrash},       {kBarrier, kTrash},
      {kClaw, kTrash},         {kClaw, kBin},          {kCollector, kPickup},
      {kCollector, kBin},      {kInteractable, kSpot}, {kPlayerBody, kPayZone},
      {kPlayerBody, kBarrier}, {kDefault, kDefault},
  };
  for (auto& m : meets) Physics::IgnoreLayerCollision(m[0], m[1], false);
}

}  // namespace content
