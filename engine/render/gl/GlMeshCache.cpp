/*
 * Keeps geometry on the GPU in two maps: one entry per mesh, shared by renderers that draw it
 * undeformed, and one per renderer whose blend shapes are active. Get picks the map, stamps the
 * entry with the current frame and calls Upload only when the mesh, its version or the weights
 * differ from what the entry recorded. EndFrame frees stale entries and advances the counter those
 * stamps are measured against, so it belongs after a frame's draws. Uploading and freeing need the
 * GL context to be current.
 */
#include "engine/render/gl/GlMeshCache.h"

#include <cstddef>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GlProgram.h"

namespace engine::gl {

namespace {
// Eight packed floats, 32 bytes: the normal starts at byte 12, the uv at byte 24. Upload takes
// stride and offsets from this struct, but its component counts (3, 3, 2) are written out by hand.
struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
};

// The weight of each of the mesh's shapes as the renderer sets it (by name), in the
// mesh's order; 0 for shapes the renderer does not name.
std::vector<float> ShapeWeights(const MeshRenderer& r, const Mesh& mesh) {
  std::vector<float> weights;
  weights.reserve(mesh.blendShapes().size());
  for (const Mesh::BlendShape& shape : mesh.blendShapes()) {
    int index = r.GetBlendShapeIndex(shape.name);
    weights.push_back(index >= 0 ? r.GetBlendShapeWeight(index) : 0.0f);
  }
  return weights;
}
}  // namespace

GlMeshCache::~GlMeshCache() {
  Clear();
}

void GlMeshCache::Clear() {
  for (auto& [key, e] : meshes_) Free(e.gpu);
  for (auto& [key, e] : blended_) Free(e.gpu);
  meshes_.clear();
  blended_.clear();
}

// Zeroing the names matters as much as deleting them: Upload reads vao == 0 as "create the
// objects".
void GlMeshCache::Free(GpuMesh& gpu) {
  if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
  if (gpu.vertexBuffer) glDeleteBuffers(1, &gpu.vertexBuffer);
  if (gpu.indexBuffer) glDeleteBuffers(1, &gpu.indexBuffer);
  gpu = GpuMesh{};
}

bool GlMeshCache::HasActiveBlendShapes(const MeshRenderer& r) {
  const auto& mesh = r.mesh();
  if (!mesh || mesh->blendShapes().empty()) return false;
  for (float w : ShapeWeights(r, *mesh))
    if (w != 0.0f) return true;
  return false;
}

// Builds the interleaved vertices on the CPU and replaces both buffers whole. A non-null positions
// stands in for the mesh's own vertices; a vertex without a normal gets up, one without a uv gets
// zero.
void GlMeshCache::Upload(const Mesh& mesh, const std::vector<Vector3>* positions, GpuMesh& gpu) {
  const std::vector<Vector3>& p = positions ? *positions : mesh.vertices();
  const std::vector<Vector3>& n = mesh.normals();
  const std::vector<Vector2>& uv = mesh.uv();
  std::vector<Vertex> vertices(p.size());
  for (std::size_t i = 0; i < p.size(); ++i) {
    Vertex& v = vertices[i];
    v.position[0] = p[i].x, v.position[1] = p[i].y, v.position[2] = p[i].z;
    Vector3 normal = i < n.size() ? n[i] : Vector3::up;
    v.normal[0] = normal.x, v.normal[1] = normal.y, v.normal[2] = normal.z;
    Vector2 t = i < uv.size() ? uv[i] : Vector2::zero;
    v.uv[0] = t.x, v.uv[1] = t.y;
  }
  // The vertex array remembers the attribute layout and the index buffer binding, so this setup
  // runs once per GpuMesh.
  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(kAttrNormal);
    glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(kAttrUv);
    glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    for (GLuint i = 0; i < 5; ++i) {
      glEnableVertexAttribArray(kAttrModel0 + i);
      glVertexAttribDivisor(kAttrModel0 + i, 1);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  } else {
    // GL_ARRAY_BUFFER is not part of vertex array state and must be bound again; the index buffer
    // comes back with the vertex array.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), positions ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  const std::vector<uint32_t>& indices = mesh.triangles();
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  gpu.indexCount = static_cast<GLsizei>(indices.size());
  // Unbound so that a later index buffer bind elsewhere cannot alter this vertex array.
  glBindVertexArray(0);
}

// The pointer leads into a map entry: it lasts until EndFrame or Clear drops that entry, and a
// later Get may refill it in place.
const GpuMesh* GlMeshCache::Get(const MeshRenderer& r) {
  const std::shared_ptr<const Mesh>& mesh = r.mesh();
  if (!mesh) return nullptr;

  if (HasActiveBlendShapes(r)) {
    std::vector<float> weights = ShapeWeights(r, *mesh);
    BlendedEntry& e = blended_[&r];
    e.lastUsed = frame_;
    if (e.renderer.get() == &r && e.mesh.lock() == mesh && e.version == mesh->version() &&
        e.weights == weights)
      return &e.gpu;
    // Weight 100 adds the whole delta, as the shapes are authored.
    std::vector<Vector3> positions = mesh->vertices();
    // A weight of 50 gives k = 0.5, so a delta of 2 moves the vertex by 1. Shapes add up, and a
    // delta list shorter than the mesh leaves the remaining vertices alone.
    for (std::size_t s = 0; s < weights.size(); ++s) {
      if (weights[s] == 0.0f) continue;
      const float k = weights[s] / 100.0f;
      const auto& delta = mesh->blendShapes()[s].deltaVertices;
      for (std::size_t i = 0; i < positions.size() && i < delta.size(); ++i)
        positions[i] += delta[i] * k;
    }
    Upload(*mesh, &positions, e.gpu);
    e.renderer = &r;
    e.mesh = mesh;
    e.version = mesh->version();
    e.weights = std::move(weights);
    return &e.gpu;
  }

  Entry& e = meshes_[mesh.get()];
  e.lastUsed = frame_;
  // A new entry's empty weak pointer never equals the non-null mesh, so the first call uploads
  // whatever the version is.
  if (e.mesh.lock() != mesh || e.version != mesh->version()) {
    Upload(*mesh, nullptr, e.gpu);
    e.mesh = mesh;
    e.version = mesh->version();
  }
  return &e.gpu;
}

void GlMeshCache::EndFrame(int keepFrames) {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // With keepFrames 120, an entry last used in frame 10 survives the call that ends frame 130
    // (120 is not more than 120) and goes in the one that ends frame 131.
    if (it->second.mesh.expired() ||
        frame_ - it->second.lastUsed > static_cast<uint64_t>(keepFrames)) {
      Free(it->second.gpu);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = blended_.begin(); it != blended_.end();) {
    if (!it->second.renderer || frame_ - it->second.lastUsed > static_cast<uint64_t>(keepFrames)) {
      Free(it->second.gpu);
      it = blended_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace engine::gl
