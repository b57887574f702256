#pragma once

#include <string>

namespace engine::gl {

// GLSL 330 core sources of the scene programs. Colours are taken as display values
// (no sRGB conversion): what a material says is what reaches the screen before light
// and fog.
struct SceneShaders {
  // Meshes, instanced. "Lit" and "Unlit" share the program (uUnlit switches light off).
  static std::string MeshVertex();
  static std::string LitFragment();
  // The water plane: lit water colour with a stain where the dirt mask is white.
  static std::string WaterFragment();
  // Camera-facing round particles, instanced.
  static std::string ParticleVertex();
  static std::string ParticleFragment();
};

}  // namespace engine::gl
