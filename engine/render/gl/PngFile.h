#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// An RGBA8 image with rows bottom first, as GL reads them back and Texture2D stores them.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;

  // (x, y) from the bottom left, clamped into the image; transparent black when empty.
  Color32 At(int x, int y) const;
};

// PNG files store rows top first; these flip on the way.
bool WritePng(const std::string& path, const PixelImage& image, std::string& error);
bool ReadPng(const std::string& path, PixelImage& image, std::string& error);

}  // namespace engine
