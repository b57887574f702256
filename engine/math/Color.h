#pragma once

#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string_view>

#include "engine/math/Mathf.h"

namespace engine {

// Linear RGBA colour with float channels, nominally 0..1 (HDR values above 1 allowed).
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static const Color white;
  static const Color black;
  static const Color red;
  static const Color green;
  static const Color blue;
  // A warm yellow (1, 0.92, 0.016), not pure (1, 1, 0).
  static const Color yellow;
  static const Color cyan;
  static const Color magenta;
  static const Color gray;
  static const Color grey;
  static const Color clear;

  // 0..3 are r, g, b, a; anything else throws std::out_of_range.
  float& operator[](int index) {
    switch (index) {
      case 0:
        return r;
      case 1:
        return g;
      case 2:
        return b;
      case 3:
        return a;
      default:
        throw std::out_of_range("Color index must be 0..3");
    }
  }
  float operator[](int index) const { return const_cast<Color&>(*this)[index]; }

  constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
  // Perceived brightness (Rec. 601 weights).
  constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

  static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  static constexpr Color Lerp(const Color& x, const Color& y, float t) {
    return LerpUnclamped(x, y, Mathf::Clamp01(t));
  }
  // Hue, saturation and value, each 0..1 (hue 0 is red); alpha is ignored.
  static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
  // Opaque colour from hue, saturation and value in 0..1 (hue wraps). With hdr false the
  // channels are clamped to 0..1, which only matters for v > 1.
  static Color HSVToRGB(float h, float s, float v, bool hdr = true);
};

// Colours written as in HTML: "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (hex digits
// of either case; alpha 1 when not given). False, leaving `out` as it was, for
// anything else.
struct ColorUtility {
  static bool TryParseHtmlString(std::string_view html, Color& out);
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

// All four channels take part, alpha included.
constexpr Color operator+(const Color& x, const Color& y) {
  return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(const Color& x, const Color& y) {
  return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
constexpr Color operator*(const Color& x, const Color& y) {
  return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(const Color& c, float s) {
  return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, const Color& c) {
  return c * s;
}
constexpr Color operator/(const Color& c, float s) {
  return {c.r / s, c.g / s, c.b / s, c.a / s};
}
// Approximate: equal when the squared distance over all four channels is below 1e-10.
constexpr bool operator==(const Color& x, const Color& y) {
  Color d = x - y;
  return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}
constexpr bool operator!=(const Color& x, const Color& y) {
  return !(x == y);
}

// "RGBA(1.000, 0.000, 0.000, 1.000)"
std::ostream& operator<<(std::ostream& os, const Color& c);

// RGBA colour with 8-bit channels, as stored in textures and vertex data.
struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
      : r(r_), g(g_), b(b_), a(a_) {}
  // Clamps each channel to 0..1 and rounds to the nearest of 0..255. Explicit because it
  // loses precision; the way back is implicit.
  explicit Color32(const Color& c);
  constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

constexpr bool operator==(const Color32& x, const Color32& y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(const Color32& x, const Color32& y) {
  return !(x == y);
}

// "RGBA(255, 0, 0, 255)"
std::ostream& operator<<(std::ostream& os, const Color32& c);

}  // namespace engine
