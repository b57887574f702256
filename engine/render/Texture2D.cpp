#include "engine/render/Texture2D.h"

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

int Texture2D::Wrap(int c, int size) const {
  if (c >= 0 && c < size) return c;
  switch (wrapMode) {
    case TextureWrapMode::Clamp:
      return c < 0 ? 0 : size - 1;
    case TextureWrapMode::Mirror: {
      int period = 2 * size;
      int m = ((c % period) + period) % period;
      return m < size ? m : period - 1 - m;
    }
    case TextureWrapMode::Repeat:
      break;
  }
  return ((c % size) + size) % size;
}

Color Texture2D::GetPixel(int x, int y) const {
  return pixels_[static_cast<std::size_t>(Wrap(y, height_)) * width_ + Wrap(x, width_)];
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
  pixels_[static_cast<std::size_t>(Wrap(y, height_)) * width_ + Wrap(x, width_)] = Color32(color);
}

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

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight,
                          const std::vector<Color>& colors) {
  CheckBlock(x, y, blockWidth, blockHeight);
  if (colors.size() != static_cast<std::size_t>(blockWidth) * blockHeight)
    throw std::invalid_argument(Format("Texture2D::SetPixels: {0} colours for a {1} x {2} block",
                                       colors.size(), blockWidth, blockHeight));
  for (int j = 0; j < blockHeight; ++j)
    for (int i = 0; i < blockWidth; ++i)
      pixels_[static_cast<std::size_t>(y + j) * width_ + (x + i)] =
          Color32(colors[static_cast<std::size_t>(j) * blockWidth + i]);
}

void Texture2D::SetPixels32(std::vector<Color32> pixels) {
  if (pixels.size() != pixels_.size())
    throw std::invalid_argument(Format("Texture2D::SetPixels32: {0} pixels for a {1} x {2} image",
                                       pixels.size(), width_, height_));
  pixels_ = std::move(pixels);
}

}  // namespace engine
