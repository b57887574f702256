#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class LightType { Directional, Point };

// A light for the backend's lit shaders. A directional light shines along its
// transform's forward axis; a point light from its position out to range.
class Light : public Behaviour {
 public:
  Light();
  ~Light() override;

  LightType type = LightType::Directional;
  Color color = Color::white;
  float intensity = 1.0f;  // multiplies color
  float range = 10.0f;     // world units, point lights only

  // The direction the light travels (a directional light's forward).
  Vector3 direction() const;

  // Enabled lights on active objects, in creation order.
  static std::vector<Light*> activeLights();
};

}  // namespace engine
