#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Texture2D;
struct Sprite;

// The textures widget sprites can use, by id or name (Sprite::textureId, or
// Sprite::textureName while the id is 0). A sprite whose texture is not here draws as
// a built-in icon when its name is one (see IconPainter.h), else as a flat rectangle.
class UiTextures {
 public:
  // Returns the texture's id (1, 2, ...). Registering a name again replaces its
  // texture and keeps its id. Throws std::invalid_argument for an empty name or a null
  // texture.
  static int Register(std::string name, std::shared_ptr<Texture2D> texture);
  static void Unregister(std::string_view name);
  static void Clear();

  static std::shared_ptr<Texture2D> FindById(int id);
  static std::shared_ptr<Texture2D> FindByName(std::string_view name);
  // Null when the sprite is null or names no registered texture.
  static std::shared_ptr<Texture2D> Find(const Sprite* sprite);
};

}  // namespace engine
