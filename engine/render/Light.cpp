/*
 * Keeps each light registered with RenderWorld for its whole lifetime, so disabled lights stay
 * listed there and are filtered out on each query.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Light::Light() {
  RenderWorld::Register(this);
}
Light::~Light() {
  RenderWorld::Unregister(this);
}

Vector3 Light::direction() const {
  return transform()->forward();
}

std::vector<Light*> Light::activeLights() {
  std::vector<Light*> out;
  for (Light* l : RenderWorld::All<Light>())
    if (l->isActiveAndEnabled()) out.push_back(l);
  return out;
}

}  // namespace engine
