#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {

class Texture2D;

// Named shader inputs for the backend: colours, floats and textures, plus the name of
// the shader that reads them ("Lit", "Unlit", "Water", ...). Materials are shared by
// std::shared_ptr: every renderer holding one sees its changes (see
// MeshRenderer::material() for a per-renderer copy).
//
// Well-known names: "_BaseColor" (the colour shortcut, white on a new material) and
// "_BaseMap" (the main texture).
class Material {
 public:
  explicit Material(std::string shaderName = "Lit");

  std::string name;
  std::string shader;

  Color color() const { return GetColor("_BaseColor"); }
  void set_color(const Color& c) { SetColor("_BaseColor", c); }
  // Null when none was set (no error: an untextured material is ordinary).
  std::shared_ptr<Texture2D> mainTexture() const;
  void set_mainTexture(std::shared_ptr<Texture2D> t) { SetTexture("_BaseMap", std::move(t)); }

  // Setting adds the property when it is new. Getting one that was never set logs an
  // error and gives black, 0 or null.
  void SetColor(std::string_view property, const Color& value);
  Color GetColor(std::string_view property) const;
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property) const;
  void SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture);
  std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;
  // True when a colour, float or texture of that name was set.
  bool HasProperty(std::string_view property) const;

  // Everything set, for the backend to bind.
  const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  const std::map<std::string, std::shared_ptr<Texture2D>, std::less<>>& textures() const {
    return textures_;
  }

 private:
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures_;
};

}  // namespace engine
