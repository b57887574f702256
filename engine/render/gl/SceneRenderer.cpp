/*
 * Turns a camera and the world's renderers, lights and particle bursts into OpenGL draws. Init
 * must succeed before DrawCamera, which sorts the draw items into an opaque and a blended list,
 * uploads the instances of both in one buffer, and has DrawBatches and then DrawParticles issue
 * the draws. Frame uniforms are set per program and camera, material uniforms only when
 * DrawBatches meets another material. The helpers lean on shared state: the program in use,
 * texture unit 0 being active, and instances_ holding the opaque list followed by the blended one.
 */
#include "engine/render/gl/SceneRenderer.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/SceneShaders.h"
#include "engine/render/gl/WaterProperties.h"

namespace engine::gl {

namespace {
// Must match the array sizes of uPointPosRange and uPointColor in the shared lighting GLSL.
constexpr int kMaxPointLights = 4;
// Slightly below 1, so that a product of alphas that rounds to just under 1 still goes to the
// opaque pass.
constexpr float kOpaqueAlpha = 0.999f;
constexpr Color kDefaultDirt{0.20f, 0.16f, 0.10f, 1.0f};
constexpr float kDefaultWave = 0.08f;
constexpr Color kDefaultFoam{1.0f, 1.0f, 1.0f, 0.9f};
constexpr int kParticleFloats = 9;  // position, size, colour, softness

// Stands in for draw items without a material. It is never deleted, so pointers kept in a Draw
// stay valid until the program ends.
const Material& DefaultMaterial() {
  static const Material* material = new Material("Lit");
  return *material;
}

float FloatOr(const Material& m, std::string_view name, float fallback) {
  auto it = m.floats().find(name);
  return it != m.floats().end() ? it->second : fallback;
}

Color ColorOr(const Material& m, std::string_view name, const Color& fallback) {
  auto it = m.colors().find(name);
  return it != m.colors().end() ? it->second : fallback;
}

std::shared_ptr<Texture2D> TextureOf(const Material& m, std::string_view name) {
  auto it = m.textures().find(name);
  return it != m.textures().end() ? it->second : nullptr;
}

void SetColor4(GLint location, const Color& c) {
  glUniform4f(location, c.r, c.g, c.b, c.a);
}
void SetColor3(GLint location, const Color& c) {
  glUniform3f(location, c.r, c.g, c.b);
}
}  // namespace

// Release deletes GL objects, so the GL context must still be current when an initialised renderer
// is destroyed.
SceneRenderer::~SceneRenderer() {
  Release();
}

// Starts with Release, so a repeated call rebuilds everything instead of leaking the earlier
// buffers. A shader that fails to build returns before any buffer is generated; programs built up
// to then stay until the next Release.
bool SceneRenderer::Init(std::string& error) {
  Release();
  if (!lit_.Build("Lit", SceneShaders::MeshVertex().c_str(), SceneShaders::LitFragment().c_str(),
                  error) ||
      !water_.Build("Water", SceneShaders::MeshVertex().c_str(),
                    SceneShaders::WaterFragment().c_str(), error) ||
      !particles_.Build("Particles", SceneShaders::ParticleVertex().c_str(),
                        SceneShaders::ParticleFragment().c_str(), error))
    return false;
  glGenBuffers(1, &instanceBuffer_);

  // A unit quad as a triangle strip, corners at +-0.5.
  const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleCorners_);
  glGenBuffers(1, &particleBuffer_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleCorners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(kAttrPosition);
  glVertexAttribPointer(kAttrPosition, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  glEnableVertexAttribArray(kAttrModel0);
  // Per sprite: position and size, colour, softness.
  constexpr GLsizei kStride = kParticleFloats * sizeof(float);
  // The three per-sprite attributes share one buffer with a stride of 9 * 4 = 36 bytes: position
  // and size at byte 0, colour at 16, softness at 32. A divisor of 1 advances them once per
  // sprite, while the corners advance per vertex. DrawParticles must write its floats in this same
  // order.
  glVertexAttribPointer(kAttrModel0, 4, GL_FLOAT, GL_FALSE, kStride, nullptr);
  glVertexAttribDivisor(kAttrModel0, 1);
  glEnableVertexAttribArray(kAttrColor);
  glVertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<void*>(4 * sizeof(float)));
  glVertexAttribDivisor(kAttrColor, 1);
  glEnableVertexAttribArray(kAttrSoftness);
  glVertexAttribPointer(kAttrSoftness, 1, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<void*>(8 * sizeof(float)));
  glVertexAttribDivisor(kAttrSoftness, 1);
  glBindVertexArray(0);

  // Sampler units are stored in each program, so setting them once is enough, but glUniform acts
  // on the program in use, hence Use first. SetMaterial and SetShore must bind to these same
  // units: base map 0, mask 1, shore 2.
  for (GlProgram* p : {&lit_, &water_}) {
    p->Use();
    glUniform1i(p->Uniform("uBaseMap"), 0);
    glUniform1i(p->Uniform("uMask"), 1);
    glUniform1i(p->Uniform("uShore"), 2);
  }
  glUseProgram(0);
  return true;
}

void SceneRenderer::Release() {
  lit_.Release();
  water_.Release();
  particles_.Release();
  meshes_.Clear();
  textures_.Clear();
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (particleBuffer_) glDeleteBuffers(1, &particleBuffer_);
  if (particleCorners_) glDeleteBuffers(1, &particleCorners_);
  if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
  // Zeroed names make a second Release skip the deletes. Zeroed capacities matter just as much:
  // after another Init the new buffers have no storage, and the first upload has to see that and
  // allocate.
  instanceBuffer_ = particleBuffer_ = particleCorners_ = particleVao_ = 0;
  instanceCapacity_ = particleCapacity_ = 0;
}

// Runs for each draw item of each camera, so the warning is limited by warnedShaders_: insert
// reports true only the first time a name is added. SetMaterial keeps its mask warnings in the
// same set under a "mask:" prefix.
SceneRenderer::Kind SceneRenderer::KindOf(const Material& material) {
  const std::string& s = material.shader;
  if (s == "Water") return Kind::Water;
  if (s == "Unlit") return Kind::Unlit;
  if (s != "Lit" && warnedShaders_.insert(s).second)
    Debug::LogWarning(Format("Renderer: no shader named '{0}' (material '{1}'); drawing it Lit", s,
                             material.name));
  return Kind::Lit;
}

// Uploads what stays constant for one camera: matrices, lights and fog. It leaves the program in
// use. Lights are taken in the order of activeLights(): the first directional one becomes the sun,
// later directional ones are skipped, and any other type counts as a point light until four are
// stored.
void SceneRenderer::SetFrameUniforms(GlProgram& p, const Camera& camera) {
  p.Use();
  glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, camera.worldToClipMatrix().data());
  const Vector3 eye = camera.transform()->position();
  glUniform3f(p.Uniform("uCameraPos"), eye.x, eye.y, eye.z);
  SetColor3(p.Uniform("uAmbient"), RenderSettings::ambientLight());

  // Without a directional light the sun stays black, so its direction adds nothing in the shader.
  Vector3 dir = Vector3::down;
  Color sun = Color::black;
  int points = 0;
  float pointPosRange[kMaxPointLights * 4] = {};
  float pointColor[kMaxPointLights * 3] = {};
  bool haveSun = false;
  for (Light* light : Light::activeLights()) {
    const Color c = light->color * light->intensity;
    if (light->type == LightType::Directional) {
      if (haveSun) continue;
      haveSun = true;
      dir = light->direction().normalized();
      sun = c;
    } else if (points < kMaxPointLights) {
      const Vector3 at = light->transform()->position();
      float* pr = pointPosRange + points * 4;
      pr[0] = at.x, pr[1] = at.y, pr[2] = at.z, pr[3] = light->range;
      float* pc = pointColor + points * 3;
      pc[0] = c.r, pc[1] = c.g, pc[2] = c.b;
      ++points;
    }
  }
  glUniform3f(p.Uniform("uLightDir"), dir.x, dir.y, dir.z);
  SetColor3(p.Uniform("uLightColor"), sun);
  glUniform1i(p.Uniform("uPointCount"), points);
  // The whole arrays are sent, unused slots as zeros; the shader loops only up to uPointCount.
  glUniform4fv(p.Uniform("uPointPosRange"), kMaxPointLights, pointPosRange);
  glUniform3fv(p.Uniform("uPointColor"), kMaxPointLights, pointColor);

  int fogMode = 0;
  if (RenderSettings::fog()) fogMode = RenderSettings::fogMode() == FogMode::Linear ? 1 : 2;
  glUniform1i(p.Uniform("uFogMode"), fogMode);
  glUniform3f(p.Uniform("uFog"), RenderSettings::fogStartDistance(),
              RenderSettings::fogEndDistance(), RenderSettings::fogDensity());
  SetColor3(p.Uniform("uFogColor"), RenderSettings::fogColor());
}

// Sets the water effects and the shore map, with the water program in use. On the early return the
// shore rectangle and colours keep the values of an earlier material, which does no harm to the
// picture because the shader reads them only when uHasShore is set.
void SceneRenderer::SetShore(GlProgram& p, const Material& m) {
  std::shared_ptr<Texture2D> shore = TextureOf(m, water::kShoreTex);
  const Color rect = ColorOr(m, water::kShoreRect, Color(0, 0, 0, 0));
  const bool on = RenderSettings::effectsShown();
  glUniform1i(p.Uniform("uEffects"), on ? 1 : 0);
  glUniform1f(p.Uniform("uRipples"), FloatOr(m, water::kRipples, 0.0f));
  glUniform1f(p.Uniform("uSheen"), FloatOr(m, water::kSheen, 0.0f));
  // The rectangle holds the minimum x and z in r and g and the size in b and a. The shader divides
  // by the size, so a zero there, which is also the default for a missing rectangle, turns the
  // shore off.
  const bool has = on && shore && rect.b != 0.0f && rect.a != 0.0f;
  glUniform1i(p.Uniform("uHasShore"), has ? 1 : 0);
  if (!has) return;
  glUniform4f(p.Uniform("uShoreRect"), rect.r, rect.g, rect.b, rect.a);
  // The default has alpha 0, which makes the shader keep the plain base colour in the shallows.
  SetColor4(p.Uniform("uShallowColor"), ColorOr(m, water::kShallowColor, Color(0, 0, 0, 0)));
  SetColor4(p.Uniform("uFoamColor"), ColorOr(m, water::kFoamColor, kDefaultFoam));
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, textures_.Get(shore));
  glActiveTexture(GL_TEXTURE0);
}

// Expects the material's program to be in use and unit 0 to be active, and leaves unit 0 active
// again. Values a material lacks are sent as defaults, since a uniform would otherwise keep what
// the previous material set.
void SceneRenderer::SetMaterial(Kind kind, const Material& m, float time) {
  GlProgram& p = ProgramOf(kind);
  SetColor4(p.Uniform("uBaseColor"), ColorOr(m, "_BaseColor", Color::white));
  if (kind == Kind::Water) {
    SetColor4(p.Uniform("uDirtColor"), ColorOr(m, water::kDirtColor, kDefaultDirt));
    glUniform1f(p.Uniform("uFade"), FloatOr(m, water::kFade, 1.0f));
    glUniform1f(p.Uniform("uWave"), FloatOr(m, water::kWaveStrength, kDefaultWave));
    glUniform1f(p.Uniform("uTime"), time);
    SetShore(p, m);
    std::shared_ptr<Texture2D> mask = TextureOf(m, water::kMaskTex);
    glUniform1i(p.Uniform("uHasMask"), mask ? 1 : 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(mask));
    glActiveTexture(GL_TEXTURE0);

    // Picks how the shader finds the mask's texture coordinates. Mode 2 uses the two rows mask U
    // and V and wins over the rest; mode 1 uses a world rectangle, from four floats or else from
    // one colour; mode 0 falls back to the mesh's own UVs. With minimum (10, 20) and size (40,
    // 40), the world point x 30, z 40 lands on UV (0.5, 0.5).
    bool world = false;
    float rect[4] = {0, 0, 1, 1};
    const auto& f = m.floats();
    const auto& cs = m.colors();
    if (cs.count(water::kMaskU) && cs.count(water::kMaskV)) {
      const Color u = cs.find(water::kMaskU)->second, v = cs.find(water::kMaskV)->second;
      glUniform3f(p.Uniform("uMaskU"), u.r, u.g, u.b);
      glUniform3f(p.Uniform("uMaskV"), v.r, v.g, v.b);
      glUniform1i(p.Uniform("uMaskWorld"), 2);
      glUniform4fv(p.Uniform("uMaskRect"), 1, rect);
      return;
    }
    if (f.count(water::kMaskMinX) && f.count(water::kMaskMinZ) && f.count(water::kMaskSizeX) &&
        f.count(water::kMaskSizeZ)) {
      rect[0] = f.find(water::kMaskMinX)->second, rect[1] = f.find(water::kMaskMinZ)->second;
      rect[2] = f.find(water::kMaskSizeX)->second, rect[3] = f.find(water::kMaskSizeZ)->second;
      world = true;
    } else if (m.colors().count(water::kMaskRect)) {
      const Color c = m.colors().find(water::kMaskRect)->second;
      rect[0] = c.r, rect[1] = c.g, rect[2] = c.b, rect[3] = c.a;
      world = true;
    }
    // The shader divides by this size. Switching the mask off has to come after uHasMask was set
    // above, as it overrides that value.
    if (world && (rect[2] == 0.0f || rect[3] == 0.0f)) {
      if (warnedShaders_.insert("mask:" + m.name).second)
        Debug::LogWarning(Format(
            "Renderer: water material '{0}' maps its mask onto an empty area; no stain drawn",
            m.name));
      glUniform1i(p.Uniform("uHasMask"), 0);
      world = false;
    }
    glUniform1i(p.Uniform("uMaskWorld"), world ? 1 : 0);
    glUniform4fv(p.Uniform("uMaskRect"), 1, rect);
    return;
  }
  SetColor3(p.Uniform("uEmission"), ColorOr(m, "_EmissionColor", Color::black));
  glUniform1f(p.Uniform("uFade"), FloatOr(m, "_Fade", 1.0f));
  glUniform1i(p.Uniform("uUnlit"), kind == Kind::Unlit ? 1 : 0);
  glBindTexture(GL_TEXTURE_2D, textures_.Get(TextureOf(m, "_BaseMap")));
}

// Draws in a fixed order: opaque meshes, blended meshes, particles. Each Draw holds raw pointers
// to its mesh and material, so both must stay alive and unmoved until the batches are issued.
void SceneRenderer::DrawCamera(const Camera& camera, float time, RenderStats& stats) {
  time_ = time;
  const uint64_t uploadedBefore = textures_.uploadedPixels();
  std::vector<Draw> opaque, blended;
  const Matrix4x4 view = camera.worldToCameraMatrix();
  for (const RenderWorld::DrawItem& item : RenderWorld::CollectDrawItems(&camera)) {
    const GpuMesh* mesh = meshes_.Get(*item.renderer);
    if (!mesh || mesh->indexCount == 0) continue;
    const Material& m = item.material ? *item.material : DefaultMaterial();
    const Kind kind = KindOf(m);
    // Decides the pass from tint and fade alone; the alpha of a texture plays no part. A base
    // alpha of 0.5 with _Fade 0.5 gives 0.25 and goes to the blended list. Water leaves _Fade out
    // because its shader writes the base alpha unfaded.
    float alpha = ColorOr(m, "_BaseColor", Color::white).a * item.color.a;
    if (kind != Kind::Water) alpha *= FloatOr(m, "_Fade", 1.0f);
    if (alpha <= 0.0f) continue;
    // View space looks down -z: the distance in front is -z.
    const float depth = -view.MultiplyPoint3x4(item.renderer->bounds().center).z;
    Draw d{kind, &m, mesh, item.localToWorld, item.color, depth};
    (alpha < kOpaqueAlpha ? blended : opaque).push_back(d);
  }
  // DrawBatches merges only neighbours, so equal kind, material and mesh must end up side by side.
  // Lit and Unlit are adjacent in the enum and share a program, which saves a switch between them.
  std::stable_sort(opaque.begin(), opaque.end(), [](const Draw& a, const Draw& b) {
    return std::tie(a.kind, a.material, a.mesh) < std::tie(b.kind, b.material, b.mesh);
  });
  // Blending depends on order, so distance comes before grouping here, and instances merge only
  // where neighbours happen to match. The stable sort keeps draws of equal depth in collection
  // order.
  std::stable_sort(blended.begin(), blended.end(),
                   [](const Draw& a, const Draw& b) { return a.depth > b.depth; });

  for (GlProgram* p : {&lit_, &water_, &particles_}) SetFrameUniforms(*p, camera);
  // SetMaterial binds the base map without choosing a unit, so unit 0 must be active before the
  // first batch.
  glActiveTexture(GL_TEXTURE0);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Front faces wind clockwise in the engine's left-handed axes, and still do on screen.
  glFrontFace(GL_CW);

  // One upload for the whole camera: opaque instances, then blended ones.
  instances_.clear();
  instances_.reserve(opaque.size() + blended.size());
  for (const std::vector<Draw>* list : {&opaque, &blended})
    for (const Draw& d : *list) {
      Instance inst;
      // The model is copied as 16 floats, column after column, which is how DrawBatches points the
      // four column attributes at it.
      std::memcpy(inst.model, d.model.data(), sizeof(inst.model));
      inst.color[0] = d.color.r, inst.color[1] = d.color.g, inst.color[2] = d.color.b,
      inst.color[3] = d.color.a;
      instances_.push_back(inst);
    }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const std::size_t bytes = instances_.size() * sizeof(Instance);
  // Grows at least twofold, so a slowly growing scene does not reallocate each frame. An Instance
  // takes 80 bytes: with room for 10 (800 bytes) and 12 needed (960), the new size is 1600. The
  // buffer shrinks only through Release.
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                 GL_STREAM_DRAW);
  }
  if (bytes > 0)
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawBatches(opaque, false, stats);
  glEnable(GL_BLEND);
  // Colour blends by source alpha, while the alpha channel adds up coverage. Alpha 0.5 over an
  // opaque pixel gives 0.5 + 1 * 0.5 = 1; using source alpha for both would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The depth test stays on, so opaque meshes still hide blended ones, but blended surfaces no
  // longer hide each other.
  glDepthMask(GL_FALSE);
  DrawBatches(blended, true, stats);
  // Relies on the blend and depth state set above. Particles are sorted among themselves only and
  // land on top of the blended meshes.
  DrawParticles(camera, stats);
  stats.scenePixelsUploaded += static_cast<long long>(textures_.uploadedPixels() - uploadedBefore);

  // glClear obeys the depth mask, so leaving it off would keep a later clear from resetting the
  // depth buffer.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
}

// Issues one instanced draw per run of neighbours with the same kind, material and mesh. The list
// must have the same order as when DrawCamera filled instances_, because a draw's position in it
// is its position in the buffer.
void SceneRenderer::DrawBatches(const std::vector<Draw>& draws, bool blended, RenderStats& stats) {
  // Blended instances sit after the opaque ones in the instance buffer.
  std::size_t first = 0;
  if (blended) first = instances_.size() - draws.size();
  const GlProgram* bound = nullptr;
  const Material* material = nullptr;
  for (std::size_t i = 0; i < draws.size();) {
    std::size_t j = i + 1;
    while (j < draws.size() && draws[j].kind == draws[i].kind &&
           draws[j].material == draws[i].material && draws[j].mesh == draws[i].mesh)
      ++j;
    const Draw& d = draws[i];
    GlProgram& program = ProgramOf(d.kind);
    if (bound != &program) {
      program.Use();
      bound = &program;
      // Uniforms belong to a program, so after a switch the material has to be set again.
      material = nullptr;
    }
    if (material != d.material) {
      SetMaterial(d.kind, *d.material, time_);
      material = d.material;
    }
    glBindVertexArray(d.mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // The draw call has no base instance parameter, so the attributes are pointed at the run's
    // first instance instead. With 3 opaque draws, a blended run starting at index 2 begins at (3
    // + 2) * 80 = 400 bytes and its colour at 464. The mesh's vertex array must be bound first,
    // since it records these pointers.
    const std::size_t base = (first + i) * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(kAttrModel0 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
    glVertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, color)));
    const GLsizei count = static_cast<GLsizei>(j - i);
    glDrawElementsInstanced(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++stats.drawCalls;
    stats.instances += count;
    i = j;
  }
}

// Gathers visible particles of all active bursts into one list, so that sprites of different
// bursts sort correctly against each other. Sprites point into the bursts' own particle storage,
// which must not change until particleData_ is filled.
void SceneRenderer::DrawParticles(const Camera& camera, RenderStats& stats) {
  struct Sprite {
    float depth;
    const ParticleBurst::Particle* p;
    float softness;
  };
  std::vector<Sprite> sprites;
  const Frustum frustum = camera.frustum();
  const Matrix4x4 view = camera.worldToCameraMatrix();
  for (ParticleBurst* burst : RenderWorld::All<ParticleBurst>()) {
    if (!burst->isActiveAndEnabled() || !camera.DrawsLayer(burst->gameObject()->layer())) continue;
    for (const ParticleBurst::Particle& p : burst->particles()) {
      if (p.size <= 0.0f || p.color.a <= 0.0f) continue;
      if (!frustum.Intersects(Bounds(p.position, Vector3::one * p.size))) continue;
      sprites.push_back({-view.MultiplyPoint3x4(p.position).z, &p, burst->softness});
    }
  }
  if (sprites.empty()) return;
  std::sort(sprites.begin(), sprites.end(),
            [](const Sprite& a, const Sprite& b) { return a.depth > b.depth; });
  particleData_.clear();
  for (const Sprite& s : sprites) {
    const ParticleBurst::Particle& p = *s.p;
    particleData_.insert(particleData_.end(),
                         {p.position.x, p.position.y, p.position.z, p.size, p.color.r, p.color.g,
                          p.color.b, p.color.a, std::clamp(s.softness, 0.0f, 1.0f)});
  }
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  const std::size_t bytes = particleData_.size() * sizeof(float);
  if (bytes > particleCapacity_) {
    particleCapacity_ = std::max(bytes, particleCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), particleData_.data());

  particles_.Use();
  const Vector3 right = camera.transform()->right(), up = camera.transform()->up();
  glUniform3f(particles_.Uniform("uCameraRight"), right.x, right.y, right.z);
  glUniform3f(particles_.Uniform("uCameraUp"), up.x, up.y, up.z);
  // The quad's strip starts bottom left, bottom right, top left, which is counter-clockwise; with
  // clockwise front faces it would be culled.
  glDisable(GL_CULL_FACE);
  glBindVertexArray(particleVao_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(sprites.size()));
  ++stats.drawCalls;
  stats.particles += static_cast<int>(sprites.size());
}

void SceneRenderer::EndFrame() {
  meshes_.EndFrame();
  textures_.EndFrame();
}

}  // namespace engine::gl
