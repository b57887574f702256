/*
 * Stores shader properties by name in separate maps for colours, floats and textures. Setters add
 * or replace an entry; the Get functions log an error and return a fallback when the name is
 * absent.
 */
#include "engine/render/Material.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
// Searches by view first, so a std::string key is built only for a new property.
template <typename Map, typename V>
void Put(Map& map, std::string_view key, V&& value) {
  auto it = map.find(key);
  if (it != map.end())
    it->second = std::forward<V>(value);
  else
    map.emplace(std::string(key), std::forward<V>(value));
}

void Missing(const Material& m, const char* kind, std::string_view property) {
  Debug::LogError(
      Format("Material '{0}' ({1}) has no {2} property '{3}'", m.name, m.shader, kind, property));
}
}  // namespace

// Members initialise in declaration order, so name must stay declared before shader: it copies the
// string that shader then moves from.
Material::Material(std::string shaderName) : name(shaderName), shader(std::move(shaderName)) {
  colors_.emplace("_BaseColor", Color::white);
}

void Material::SetColor(std::string_view property, const Color& value) {
  Put(colors_, property, value);
}

Color Material::GetColor(std::string_view property) const {
  auto it = colors_.find(property);
  if (it != colors_.end()) return it->second;
  Missing(*this, "colour", property);
  return Color::black;
}

void Material::SetFloat(std::string_view property, float value) {
  Put(floats_, property, value);
}

float Material::GetFloat(std::string_view property) const {
  auto it = floats_.find(property);
  if (it != floats_.end()) return it->second;
  Missing(*this, "float", property);
  return 0.0f;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture) {
  Put(textures_, property, std::move(texture));
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view property) const {
  auto it = textures_.find(property);
  // A property set to a null texture counts as present and returns null without an error.
  if (it != textures_.end()) return it->second;
  Missing(*this, "texture", property);
  return nullptr;
}

// Unlike GetTexture, this treats a missing _BaseMap as normal and logs nothing.
std::shared_ptr<Texture2D> Material::mainTexture() const {
  auto it = textures_.find(std::string_view("_BaseMap"));
  return it != textures_.end() ? it->second : nullptr;
}

bool Material::HasProperty(std::string_view property) const {
  // True if the name exists with any type, so a float property passes although GetColor would not
  // find it.
  return colors_.count(property) || floats_.count(property) || textures_.count(property);
}

}  // namespace engine
