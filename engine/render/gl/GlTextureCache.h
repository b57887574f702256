#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {
class Texture2D;
}

namespace engine::gl {

// Texture2D images on the GPU, uploaded when first bound and again whenever
// version() moves on (Texture2D::Apply). Filter and wrap modes follow the texture's
// fields at every Get. Entries hold weak pointers, as GlMeshCache does.
class GlTextureCache {
 public:
  GlTextureCache() = default;
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  // The GL name for the texture, uploaded if needed; the 1 x 1 white texture for null.
  GLuint Get(const std::shared_ptr<Texture2D>& texture);
  GLuint white();
  void EndFrame(int keepFrames = 120);
  void Clear();
  std::size_t size() const { return textures_.size(); }
  // Uploads so far (first ones and re-uploads), for tests of the version tracking.
  uint64_t uploadCount() const { return uploads_; }
  // Pixels sent so far: a re-upload sends only the rectangle changed since the copy on
  // the GPU (Texture2D::ChangedSince), or the whole image when that is unknown.
  uint64_t uploadedPixels() const { return uploadedPixels_; }

 private:
  struct Entry {
    std::weak_ptr<Texture2D> texture;
    uint64_t version = 0;
    GLuint id = 0;
    int width = 0;
    int height = 0;
    int filter = -1;
    int wrap = -1;
    uint64_t lastUsed = 0;
  };
  std::unordered_map<const Texture2D*, Entry> textures_;
  GLuint white_ = 0;
  uint64_t frame_ = 1;
  uint64_t uploads_ = 0;
  uint64_t uploadedPixels_ = 0;
};

}  // namespace engine::gl
