/*
 * Moves RGBA images between files and bottom-first memory through the stb libraries, reversing the
 * order of rows each way. Failures return false with a message in error.
 */
#include "engine/render/gl/PngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Format.h"

namespace engine {

Color32 PixelImage::At(int x, int y) const {
  if (width <= 0 || height <= 0) return {};
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  // In an image 4 wide, (1, 2) is pixel 9.
  return pixels[static_cast<std::size_t>(y) * width + x];
}

bool WritePng(const std::string& path, const PixelImage& image, std::string& error) {
  // A negative height counts as 0 here, before the check below rejects it.
  const std::size_t n = static_cast<std::size_t>(image.width) * std::max(image.height, 0);
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() != n) {
    error = Format("cannot write '{0}': the image is {1} x {2} with {3} pixels", path, image.width,
                   image.height, image.pixels.size());
    return false;
  }
  std::vector<Color32> topFirst(n);
  for (int y = 0; y < image.height; ++y)
    std::memcpy(&topFirst[static_cast<std::size_t>(image.height - 1 - y) * image.width],
                &image.pixels[static_cast<std::size_t>(y) * image.width],
                static_cast<std::size_t>(image.width) * sizeof(Color32));
  // The last argument is the row stride in bytes, four for each pixel.
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, topFirst.data(),
                      image.width * 4)) {
    error = Format("cannot write the PNG file '{0}'", path);
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, PixelImage& image, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // Asks for four channels whatever the file holds, so w * h * 4 bytes come back. On failure image
  // stays untouched.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    error = Format("cannot read the image '{0}': {1}", path, stbi_failure_reason());
    return false;
  }
  image.width = w;
  image.height = h;
  image.pixels.assign(static_cast<std::size_t>(w) * h, Color32());
  for (int y = 0; y < h; ++y)
    std::memcpy(&image.pixels[static_cast<std::size_t>(h - 1 - y) * w],
                data + static_cast<std::size_t>(y) * w * 4, static_cast<std::size_t>(w) * 4);
  // stb allocated this buffer, and its pixels are copied by now.
  stbi_image_free(data);
  return true;
}

}  // namespace engine
