#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace engine::gl {

// One mesh on the GPU: a vertex array with positions, normals and uvs in their own
// buffer and indices in another. The per-instance slots (model matrix, tint) are
// enabled with divisor 1; the caller points them at its instance buffer before each
// draw.
struct GpuMesh {
  GLuint vao = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
};

// Uploads meshes when first drawn and again whenever Mesh::version() moves on. Entries
// hold a weak pointer, so a freed mesh whose address is reused is never mistaken for
// the new one; entries unused for a while are dropped (EndFrame).
//
// A renderer with non-zero blend shape weights gets its own copy of the geometry with
// the weighted deltas added on the CPU (normals stay those of the base mesh).
class GlMeshCache {
 public:
  GlMeshCache() = default;
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  // Null when the renderer has no mesh.
  const GpuMesh* Get(const MeshRenderer& renderer);
  // Drops entries not drawn in the last `keepFrames` calls of EndFrame.
  void EndFrame(int keepFrames = 120);
  void Clear();
  std::size_t size() const { return meshes_.size() + blended_.size(); }

  // True when the renderer needs its own blended geometry.
  static bool HasActiveBlendShapes(const MeshRenderer& renderer);

 private:
  struct Entry {
    std::weak_ptr<const Mesh> mesh;
    uint64_t version = 0;
    GpuMesh gpu;
    uint64_t lastUsed = 0;
  };
  struct BlendedEntry {
    Ref<const MeshRenderer> renderer;
    std::weak_ptr<const Mesh> mesh;
    uint64_t version = 0;
    std::vector<float> weights;
    GpuMesh gpu;
    uint64_t lastUsed = 0;
  };
  void Upload(const Mesh& mesh, const std::vector<Vector3>* positions, GpuMesh& gpu);
  static void Free(GpuMesh& gpu);

  std::unordered_map<const Mesh*, Entry> meshes_;
  std::unordered_map<const MeshRenderer*, BlendedEntry> blended_;
  uint64_t frame_ = 1;
};

}  // namespace engine::gl
