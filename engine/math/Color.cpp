/*
 * Converts colours between RGB and HSV, float and 8-bit channels, and text. The HSV pair divides
 * the hue wheel into six sectors, and both directions wrap hue with Mathf::Repeat. Narrowing to
 * bytes goes through one helper that clamps and rounds, and HTML parsing writes its result only
 * once the whole string has proved valid.
 */
#include "engine/math/Color.h"

#include <cmath>
#include <ostream>
#include <stdexcept>

#include "engine/math/detail/FixedPrecision.h"

namespace engine {

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
  float max = rgb.maxColorComponent();
  float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
  float delta = max - min;
  v = max;
  s = max > 0.0f ? delta / max : 0.0f;
  // Greys have no hue, so 0 is reported, which also avoids dividing by zero below.
  if (delta <= 0.0f) {
    h = 0.0f;
    return;
  }
  // Position on the hue wheel in sixths: red at 0, green at 2, blue at 4.
  float sixths;
  // Exact comparison works because max is a copy of one of the channels. On a tie the earlier
  // branch wins: (1, 1, 0) goes through red and gives 1 sixth.
  if (max == rgb.r) {
    sixths = (rgb.g - rgb.b) / delta;
  } else if (max == rgb.g) {
    sixths = 2.0f + (rgb.b - rgb.r) / delta;
  } else {
    sixths = 4.0f + (rgb.r - rgb.g) / delta;
  }
  // The red branch is negative when blue exceeds green: magenta gives -1 sixth, which wraps to
  // 5/6.
  h = Mathf::Repeat(sixths / 6.0f, 1.0f);
  // Repeat can return its upper bound after rounding, and 1 is the same hue as 0.
  if (h >= 1.0f) h = 0.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
  // A NaN or infinite hue would make the cast to int below undefined.
  if (!std::isfinite(h)) throw std::invalid_argument("Color::HSVToRGB: hue must be finite");
  Color out(v, v, v, 1.0f);
  if (s > 0.0f) {
    float sixths = Mathf::Repeat(h, 1.0f) * 6.0f;
    int sector = static_cast<int>(std::floor(sixths));
    float f = sixths - static_cast<float>(sector);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    // If the wrapped hue rounds up to 1, sector is 6 and the modulo brings it back to red. For h =
    // 0.5, s = 1, sector is 3 and f is 0, giving (0, v, v), cyan.
    switch (sector % 6) {
      case 0:
        out = {v, t, p};
        break;
      case 1:
        out = {q, v, p};
        break;
      case 2:
        out = {p, v, t};
        break;
      case 3:
        out = {p, q, v};
        break;
      case 4:
        out = {t, p, v};
        break;
      default:
        out = {v, p, q};
        break;
    }
  }
  if (!hdr) {
    out.r = Mathf::Clamp01(out.r);
    out.g = Mathf::Clamp01(out.g);
    out.b = Mathf::Clamp01(out.b);
  }
  return out;
}

namespace {
std::uint8_t ToByte(float channel) {
  if (!(channel > 0.0f)) return 0;  // also NaN, which must not reach the integer cast
  // Round sends halves to even, so 0.5 becomes 127.5 and then 128.
  return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(channel) * 255.0f));
}
}  // namespace

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

std::ostream& operator<<(std::ostream& os, const Color& c) {
  detail::FixedPrecision fixed(os, 3);
  return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

std::ostream& operator<<(std::ostream& os, const Color32& c) {
  // Without the casts the stream would print the bytes as characters.
  return os << "RGBA(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a)
            << ')';
}

bool ColorUtility::TryParseHtmlString(std::string_view html, Color& out) {
  if (html.empty() || html[0] != '#') return false;
  const std::string_view digits = html.substr(1);
  const std::size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // One digit per channel in the short forms ("#F0A" is "#FF00AA"), two in the long.
  const std::size_t per = n <= 4 ? 1 : 2;
  float channel[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (std::size_t i = 0; i < n / per; ++i) {
    int value = 0;
    for (std::size_t k = 0; k < per; ++k) {
      const int d = hex(digits[i * per + k]);
      if (d < 0) return false;
      value = value * 16 + d;
    }
    // Times 17 repeats the digit: A is 10, and 170 is AA.
    if (per == 1) value *= 17;
    channel[i] = static_cast<float>(value) / 255.0f;
  }
  out = Color(channel[0], channel[1], channel[2], channel[3]);
  return true;
}

}  // namespace engine
