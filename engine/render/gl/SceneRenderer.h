#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/RenderStats.h"

namespace engine {
class Camera;
class Material;
}  // namespace engine

namespace engine::gl {

// Draws one camera's view of the meshes and particles into the bound framebuffer (the
// caller sets the viewport and clears it). Culling is RenderWorld::CollectDrawItems
// with the camera: its layer mask and frustum, the same test the headless visibility
// uses. Opaque draws are grouped by shader, material and mesh into instanced batches;
// blended ones (alpha below 1 after tint and _Fade) follow, far to near.
//
// Shaders by Material::shader: "Lit" (and any unknown name, with one warning each),
// "Unlit", "Water" (see WaterProperties.h). Lit and Unlit read _BaseColor, _BaseMap
// (texture, multiplied), _EmissionColor (added, = black) and _Fade (alpha multiplier,
// = 1). The light is the first active directional Light plus up to four point lights
// and RenderSettings' ambient; fog follows RenderSettings.
class SceneRenderer {
 public:
  SceneRenderer() = default;
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  ~SceneRenderer();

  // Needs a current GL 3.3 context; false with the shader log in `error`.
  bool Init(std::string& error);
  void Release();

  void DrawCamera(const Camera& camera, float time, RenderStats& stats);
  // Once a frame, after every camera: drops GPU copies of meshes and textures no
  // longer drawn.
  void EndFrame();

  GlTextureCache& textures() { return textures_; }

 private:
  enum class Kind { Lit, Unlit, Water };
  struct Draw {
    Kind kind;
    const Material* material;
    const GpuMesh* mesh;
    Matrix4x4 model;
    Color color;
    float depth;
  };
  struct Instance {
    float model[16];
    float color[4];
  };

  Kind KindOf(const Material& material);
  GlProgram& ProgramOf(Kind kind) { return kind == Kind::Water ? water_ : lit_; }
  void SetFrameUniforms(GlProgram& program, const Camera& camera);
  void SetMaterial(Kind kind, const Material& material, float time);
  void SetShore(GlProgram& program, const Material& material);
  void DrawBatches(const std::vector<Draw>& draws, bool blended, RenderStats& stats);
  void DrawParticles(const Camera& camera, RenderStats& stats);

  GlProgram lit_;
  GlProgram water_;
  GlProgram particles_;
  GlMeshCache meshes_;
  GlTextureCache textures_;
  GLuint instanceBuffer_ = 0;
  std::size_t instanceCapacity_ = 0;  // bytes
  GLuint particleVao_ = 0;
  GLuint particleCorners_ = 0;
  GLuint particleBuffer_ = 0;
  std::size_t particleCapacity_ = 0;  // bytes
  std::vector<Instance> instances_;
  std::vector<float> particleData_;
  std::set<std::string, std::less<>> warnedShaders_;
  float time_ = 0.0f;  // seconds, for the water's swell
};

}  // namespace engine::gl
