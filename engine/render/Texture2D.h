#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

// An RGBA8 image kept in memory; the backend uploads it whenever version() moves on.
// Pixel (0, 0) is the lower-left corner and rows run upwards, which is also the order
// data() holds them in (what glTexImage2D expects).
class Texture2D {
 public:
  // Starts transparent black. Throws std::invalid_argument unless both sizes are in
  // 1..16384.
  Texture2D(int width, int height);
  // pixels holds width * height colours, bottom row first; throws otherwise.
  Texture2D(int width, int height, std::vector<Color32> pixels);

  int width() const { return width_; }
  int height() const { return height_; }

  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;

  // Coordinates outside the image repeat, clamp or mirror as wrapMode says.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& color);

  // A block whose lower-left pixel is (x, y); colors run left to right, then row by
  // row upwards. Blocks must lie inside the image and colors must hold exactly
  // blockWidth * blockHeight entries, else std::invalid_argument.
  std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
  void SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors);
  // The whole image.
  std::vector<Color> GetPixels() const { return GetPixels(0, 0, width_, height_); }
  void SetPixels(const std::vector<Color>& colors) { SetPixels(0, 0, width_, height_, colors); }
  std::vector<Color32> GetPixels32() const { return pixels_; }
  void SetPixels32(std::vector<Color32> pixels);
  // Every pixel the one colour, as bytes.
  void Fill(Color32 colour);
  // A block of bytes as they are, with SetPixels' rules for the block.
  void SetPixels32(int x, int y, int blockWidth, int blockHeight,
                   const std::vector<Color32>& pixels);

  // Pixel changes reach the GPU only after Apply(), as with a real upload. Each Apply
  // remembers the rectangle the writes since the one before touched, so a backend that
  // holds an older version can upload just what changed.
  void Apply();
  uint64_t version() const { return version_; }

  // A rectangle of pixels: lower-left (x, y), size w x h; empty when w or h is 0.
  struct Region {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
  };
  // The pixels changed between `version` and version(): true with their bounding
  // rectangle (empty when nothing changed) while the texture still remembers every
  // Apply since then (the last kHistory); false otherwise, and the whole image must go.
  bool ChangedSince(uint64_t version, Region& changed) const;
  static constexpr std::size_t kHistory = 16;

  const Color32* data() const { return pixels_.data(); }
  std::size_t byteSize() const { return pixels_.size() * sizeof(Color32); }

 private:
  int Wrap(int coordinate, int size) const;
  void CheckBlock(int x, int y, int w, int h) const;
  void Touch(int x, int y, int w, int h);

  struct Applied {
    uint64_t version = 0;  // 0: an unused slot
    Region region;
  };

  int width_;
  int height_;
  std::vector<Color32> pixels_;
  uint64_t version_ = 1;  // 1: the new texture still needs its first upload
  Region dirty_;          // written since the last Apply
  std::array<Applied, kHistory> applied_{};
};

}  // namespace engine
