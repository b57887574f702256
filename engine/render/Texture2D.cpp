/*
 * Holds an image's pixels in memory and tracks which part of it has changed. Writes alter the
 * pixels at once and widen a pending dirty rectangle. Apply() files that rectangle under a new
 * version number in a small ring, and ChangedSince() joins the filed rectangles for a reader that
 * holds an older version. Writes not yet applied are absent from its answer.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Format.h"

namespace engine {

namespace {
constexpr int kMaxSize = 16384;

void CheckSize(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize)
    throw std::invalid_argument(
        Format("Texture2D: size {0} x {1} is outside 1..{2}", width, height, kMaxSize));
}
}  // namespace

Texture2D::Texture2D(int width, int height) : width_(width), height_(height) {
  // Must run before the buffer is sized: a negative size converted to size_t would ask for a huge
  // allocation.
  CheckSize(width, height);
  pixels_.assign(static_cast<std::size_t>(width) * height, Color32(0, 0, 0, 0));
}

Texture2D::Texture2D(int width, int height, std::vector<Color32> pixels)
    : width_(width), height_(height) {
  CheckSize(width, height);
  if (pixels.size() != static_cast<std::size_t>(width) * height)
    throw std::invalid_argument(
        Format("Texture2D: {0} pixels for a {1} x {2} image", pixels.size(), width, height));
  pixels_ = std::move(pixels);
}

// Maps any coordinate into 0..size-1, so the callers can index pixels_ with the result.
int Texture2D::Wrap(int c, int size) const {
  if (c >= 0 && c < size) return c;
  switch (wrapMode) {
    case TextureWrapMode::Clamp:
      return c < 0 ? 0 : size - 1;
    case TextureWrapMode::Mirror: {
      // The image and its reflection form one period, with the edge pixel doubled. For size 4 the
      // period is 8: c = 4 gives m = 4 and pixel 3, and c = -1 gives m = 7 and pixel 0.
      int period = 2 * size;
      int m = ((c % period) + period) % period;
      return m < size ? m : period - 1 - m;
    }
    case TextureWrapMode::Repeat:
      break;
  }
  // In C++ the remainder takes the sign of c, so size is added back: -1 with size 4 gives -1, then
  // 3.
  return ((c % size) + size) % size;
}

Color Texture2D::GetPixel(int x, int y) const {
  return pixels_[static_cast<std::size_t>(Wrap(y, height_)) * width_ + Wrap(x, width_)];
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
  const int wx = Wrap(x, width_), wy = Wrap(y, height_);
  pixels_[static_cast<std::size_t>(wy) * width_ + wx] = Color32(color);
  // The wrapped position is reported, which keeps the dirty rectangle inside the image.
  Touch(wx, wy, 1, 1);
}

void Texture2D::Touch(int x, int y, int w, int h) {
  // An empty block changes nothing, yet its corner could stretch the rectangle.
  if (w <= 0 || h <= 0) return;
  if (dirty_.empty()) {
    dirty_ = {x, y, w, h};
    return;
  }
  // Keeps one bounding rectangle, not a list: single writes at (0, 0) and (9, 9) mark all of 10 x
  // 10.
  const int x0 = std::min(dirty_.x, x), y0 = std::min(dirty_.y, y);
  const int x1 = std::max(dirty_.x + dirty_.w, x + w), y1 = std::max(dirty_.y + dirty_.h, y + h);
  dirty_ = {x0, y0, x1 - x0, y1 - y0};
}

void Texture2D::Apply() {
  ++version_;
  // Each version overwrites the one kHistory before it: version 18 takes slot 2 from version 2. An
  // Apply() without writes still uses a version and files an empty region.
  applied_[version_ % kHistory] = {version_, dirty_};
  dirty_ = {};
}

bool Texture2D::ChangedSince(uint64_t version, Region& changed) const {
  changed = {};
  // The first test keeps the unsigned subtraction from wrapping. At version 20 the oldest
  // answerable version is 4, which needs 5 to 20, all 16 slots. Version 0 gets false, meaning a
  // full upload.
  if (version > version_ || version_ - version > kHistory || version == 0) return false;
  Region all;
  for (uint64_t v = version + 1; v <= version_; ++v) {
    const Applied& a = applied_[v % kHistory];
    // A slot counts only while it holds exactly the version looked for.
    if (a.version != v) return false;
    const Region& r = a.region;
    if (r.empty()) continue;
    if (all.empty()) {
      all = r;
      continue;
    }
    const int x0 = std::min(all.x, r.x), y0 = std::min(all.y, r.y);
    const int x1 = std::max(all.x + all.w, r.x + r.w), y1 = std::max(all.y + all.h, r.y + r.h);
    all = {x0, y0, x1 - x0, y1 - y0};
  }
  changed = all;
  return true;
}

// Blocks of zero width or height pass, even when they start right at the far edge.
void Texture2D::CheckBlock(int x, int y, int w, int h) const {
  if (w < 0 || h < 0 || x < 0 || y < 0 || x + w > width_ || y + h > height_)
    throw std::invalid_argument(
        Format("Texture2D: block at ({0}, {1}) of {2} x {3} does not fit a {4} x {5} image", x, y,
               w, h, width_, height_));
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
  CheckBlock(x, y, blockWidth, blockHeight);
  std::vector<Color> out;
  out.reserve(static_cast<std::size_t>(blockWidth) * blockHeight);
  for (int j = 0; j < blockHeight; ++j)
    for (int i = 0; i < blockWidth; ++i)
      out.push_back(pixels_[static_cast<std::size_t>(y + j) * width_ + (x + i)]);
  return out;
}

namespace {
// A block's values must fill it exactly.
void CheckCount(const char* message, std::size_t count, int w, int h) {
  if (count != static_cast<std::size_t>(w) * h)
    throw std::invalid_argument(Format(message, count, w, h));
}
}  // namespace

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight,
                          const std::vector<Color>& colors) {
  // Both checks come before the first write, so a throw leaves the image as it was.
  CheckBlock(x, y, blockWidth, blockHeight);
  CheckCount("Texture2D::SetPixels: {0} colours for a {1} x {2} block", colors.size(), blockWidth,
             blockHeight);
  for (int j = 0; j < blockHeight; ++j)
    for (int i = 0; i < blockWidth; ++i)
      pixels_[static_cast<std::size_t>(y + j) * width_ + (x + i)] =
          Color32(colors[static_cast<std::size_t>(j) * blockWidth + i]);
  Touch(x, y, blockWidth, blockHeight);
}

void Texture2D::SetPixels32(int x, int y, int blockWidth, int blockHeight,
                            const std::vector<Color32>& pixels) {
  CheckBlock(x, y, blockWidth, blockHeight);
  CheckCount("Texture2D::SetPixels32: {0} pixels for a {1} x {2} block", pixels.size(), blockWidth,
             blockHeight);
  for (int j = 0; j < blockHeight; ++j) {
    // Copied row by row, because block rows are blockWidth long while image rows are width_ long.
    const auto from = pixels.begin() + static_cast<std::ptrdiff_t>(j) * blockWidth;
    std::copy(from, from + blockWidth,
              pixels_.begin() + static_cast<std::ptrdiff_t>(y + j) * width_ + x);
  }
  Touch(x, y, blockWidth, blockHeight);
}

void Texture2D::Fill(Color32 colour) {
  std::fill(pixels_.begin(), pixels_.end(), colour);
  Touch(0, 0, width_, height_);
}

void Texture2D::SetPixels32(std::vector<Color32> pixels) {
  // Every index calculation relies on pixels_ holding exactly width_ * height_ entries.
  if (pixels.size() != pixels_.size())
    throw std::invalid_argument(Format("Texture2D::SetPixels32: {0} pixels for a {1} x {2} image",
                                       pixels.size(), width_, height_));
  pixels_ = std::move(pixels);
  Touch(0, 0, width_, height_);
}

}  // namespace engine
