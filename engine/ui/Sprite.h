#pragma once

#include <memory>
#include <string>

#include "engine/math/Geometry.h"
#include "engine/math/Vector2.h"

namespace engine {

// A region of a texture, as images reference it. The renderer resolves the texture by
// id (or by name while the id is 0) and draws the uv rect.
struct Sprite {
  std::string name;
  int textureId = 0;
  std::string textureName;
  Rect uv{0.0f, 0.0f, 1.0f, 1.0f};  // normalised texture coordinates
  Vector2 size;                     // pixels; used for preserveAspect, (0, 0) if unknown
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
