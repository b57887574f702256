/*
 * Mirrors Texture2D images into GL textures, keyed by address and refreshed when a texture's
 * version changes. Get does the work on demand: it finds or creates the GL name, uploads as few
 * pixels as it can, then brings filter and wrap settings up to date. EndFrame deletes the copies
 * of textures that are gone or long unused and advances the frame counter used for that.
 */
#include "engine/render/gl/GlTextureCache.h"

#include "engine/render/Texture2D.h"

namespace engine::gl {

namespace {
GLint WrapOf(TextureWrapMode mode) {
  switch (mode) {
    case TextureWrapMode::Clamp:
      return GL_CLAMP_TO_EDGE;
    case TextureWrapMode::Mirror:
      return GL_MIRRORED_REPEAT;
    case TextureWrapMode::Repeat:
      break;
  }
  return GL_REPEAT;
}
}  // namespace

GlTextureCache::~GlTextureCache() {
  Clear();
}

void GlTextureCache::Clear() {
  for (auto& [key, e] : textures_) glDeleteTextures(1, &e.id);
  textures_.clear();
  if (white_) glDeleteTextures(1, &white_);
  white_ = 0;
}

// Made on first use and kept until Clear; EndFrame does not age it. Being all ones, it leaves a
// colour multiplied by it unchanged.
GLuint GlTextureCache::white() {
  if (!white_) {
    const uint32_t pixel = 0xFFFFFFFFu;
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return white_;
}

GLuint GlTextureCache::Get(const std::shared_ptr<Texture2D>& texture) {
  if (!texture) return white();
  Entry& e = textures_[texture.get()];
  e.lastUsed = frame_;
  if (!e.id) glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_2D, e.id);
  // The key is only an address. If another texture now lives there, the GL name is reused but its
  // pixels are uploaded afresh.
  const bool same = e.texture.lock() == texture;
  if (!same || e.version != texture->version()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    Texture2D::Region changed;
    // Resident means storage of the right size already exists and can be overwritten in place;
    // otherwise glTexImage2D allocates it anew.
    const bool resident = same && e.width == texture->width() && e.height == texture->height();
    if (resident && texture->ChangedSince(e.version, changed)) {
      // Only the rectangle written since this copy's version: a painted block of a large
      // mask costs its own pixels, not the whole image.
      if (!changed.empty()) {
        // The block's rows lie a full image width apart in memory. In a 1024 wide texture, a block
        // at x 10, y 2 starts at pixel 2 * 1024 + 10 = 2058, and each next row 1024 further on.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, texture->width());
        const Color32* first =
            texture->data() + static_cast<std::size_t>(changed.y) * texture->width() + changed.x;
        glTexSubImage2D(GL_TEXTURE_2D, 0, changed.x, changed.y, changed.w, changed.h, GL_RGBA,
                        GL_UNSIGNED_BYTE, first);
        // Row length is context-wide state that later uploads would inherit.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        uploadedPixels_ += static_cast<uint64_t>(changed.w) * static_cast<uint64_t>(changed.h);
      }
    } else if (resident) {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->width(), texture->height(), GL_RGBA,
                      GL_UNSIGNED_BYTE, texture->data());
      uploadedPixels_ += static_cast<uint64_t>(texture->width()) * texture->height();
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, texture->data());
      uploadedPixels_ += static_cast<uint64_t>(texture->width()) * texture->height();
    }
    e.texture = texture;
    e.version = texture->version();
    e.width = texture->width();
    e.height = texture->height();
    ++uploads_;
    e.filter = -1;  // new pixels: mipmaps (if any) must be made again below
  }
  const int filter = static_cast<int>(texture->filterMode);
  if (e.filter != filter) {
    GLint mag = texture->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // Only minification can use mipmaps, so trilinear magnifies with plain GL_LINEAR. The mipmaps
    // must exist before sampling, or GL treats the texture as incomplete.
    GLint min = texture->filterMode == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : mag;
    if (texture->filterMode == FilterMode::Trilinear) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    e.filter = filter;
  }
  const int wrap = static_cast<int>(texture->wrapMode);
  // Wrap mode stays with the GL texture across uploads, so unlike the filter it is not reset when
  // pixels change.
  if (e.wrap != wrap) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapOf(texture->wrapMode));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapOf(texture->wrapMode));
    e.wrap = wrap;
  }
  return e.id;
}

void GlTextureCache::EndFrame(int keepFrames) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    // An expired texture goes at once, a live one after more than keepFrames frames without a Get;
    // the next Get would then create and upload it again.
    if (it->second.texture.expired() ||
        frame_ - it->second.lastUsed > static_cast<uint64_t>(keepFrames)) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace engine::gl
