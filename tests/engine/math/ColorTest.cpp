/*
 * Checks float colours, their 8-bit counterparts and HTML colour parsing against values worked out
 * by hand. Colour arithmetic works on all four channels and may leave the 0 to 1 range; clamping
 * shows up only in Lerp's factor, in the conversion to Color32 and in HSVToRGB when its last
 * argument is false. The table-driven cases stream the input into each failure message, so a
 * broken row can be told apart.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/math/Color.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

using test::ToString;

TEST(ColorTest, ArithmeticCoversAlpha) {
  Color c(0.2f, 0.4f, 0.6f, 0.5f);
  EXPECT_EQ(c * 2.0f, Color(0.4f, 0.8f, 1.2f, 1.0f));
  EXPECT_EQ(2.0f * c, Color(0.4f, 0.8f, 1.2f, 1.0f));
  EXPECT_EQ(c / 2.0f, Color(0.1f, 0.2f, 0.3f, 0.25f));
  // The product is taken channel by channel, alpha included: 0.4 * 0.5 = 0.2 and 0.5 * 0.5 = 0.25.
  EXPECT_EQ(c * Color(1, 0.5f, 0, 0.5f), Color(0.2f, 0.2f, 0, 0.25f));
  EXPECT_EQ(c + Color::clear, c);
  EXPECT_EQ(Color::white - c, Color(0.8f, 0.6f, 0.4f, 0.5f));
  EXPECT_EQ(Color(1, 0, 0).a, 1.0f);
  EXPECT_NE(c, Color(0.2f, 0.4f, 0.6f, 0.6f));
}

TEST(ColorTest, LerpClampsUnlessUnclamped) {
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.25f), Color(0.25f, 0.25f, 0.25f, 1));
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 4), Color::white);
  // Extrapolates every channel, so alpha goes from 0 through 1 to 2 along with red.
  EXPECT_EQ(Color::LerpUnclamped(Color::clear, Color::red, 2), Color(2, 0, 0, 2));
}

TEST(ColorTest, HsvRoundTripsOfPrimariesAndGreys) {
  struct Case {
    Color rgb;
    float h, s, v;
  };
  const Case cases[] = {
      {Color::red, 0, 1, 1},
      {Color::green, 1.0f / 3, 1, 1},
      {Color::blue, 2.0f / 3, 1, 1},
      {Color(1, 1, 0), 1.0f / 6, 1, 1},
      {Color::cyan, 0.5f, 1, 1},
      {Color::magenta, 5.0f / 6, 1, 1},
      {Color(0.5f, 0.25f, 0.25f), 0, 0.5f, 0.5f},
      {Color::white, 0, 0, 1},
      {Color::gray, 0, 0, 0.5f},
      {Color::black, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // No valid result is -1, so an output that RGBToHSV failed to write is caught even where 0 is
    // expected.
    float h = -1, s = -1, v = -1;
    Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-5f) << c.rgb;
    EXPECT_NEAR(s, c.s, 1e-5f) << c.rgb;
    EXPECT_NEAR(v, c.v, 1e-5f) << c.rgb;
    // Greys have no hue, so the table fixes it at 0; with zero saturation the way back depends on
    // the value alone.
    EXPECT_EQ(Color::HSVToRGB(c.h, c.s, c.v), c.rgb) << c.rgb;
  }
  EXPECT_EQ(Color::HSVToRGB(1.0f, 1, 1), Color::red) << "hue wraps";
  // A twelfth is halfway through the first sixth of the circle, from red to yellow, so green
  // stands at 0.5.
  EXPECT_EQ(Color::HSVToRGB(1.0f / 12, 1, 1), Color(1, 0.5f, 0));
  EXPECT_EQ(Color::HSVToRGB(0, 0, 2), Color(2, 2, 2));
  EXPECT_EQ(Color::HSVToRGB(0, 0, 2, false), Color::white);
  EXPECT_THROW(Color::HSVToRGB(Mathf::Infinity, 1, 1), std::invalid_argument);
}

TEST(ColorTest, Color32ConversionRoundsAndClamps) {
  EXPECT_EQ(Color32(Color(1.2f, -0.1f, 0.2f, 1)), Color32(255, 0, 51, 255));
  // 0.5 * 255 = 127.5, a tie that goes to the even neighbour 128.
  EXPECT_EQ(Color32(Color(0.5f, 0.5f, 0.5f, 0.5f)), Color32(128, 128, 128, 128));
  EXPECT_EQ(Color32(Color(0.3f, 0, 0, 0)).r, 76);  // 76.5 rounds to even
  // Each of the 256 byte values must survive the trip through float; red runs upwards while green
  // runs downwards.
  for (int i = 0; i < 256; ++i) {
    Color32 c(std::uint8_t(i), std::uint8_t(255 - i), 0, 255);
    ASSERT_EQ(Color32(Color(c)), c) << i;
  }
  Color back = Color32(51, 0, 255, 255);
  EXPECT_EQ(back, Color(0.2f, 0, 1, 1));
}

TEST(ColorTest, HtmlStringsParseInTheirFourForms) {
  // Short forms double each digit: A becomes AA, or 170, and 8 becomes 88, or 136. Without alpha
  // digits the colour is opaque.
  const struct {
    const char* html;
    bool ok;
    Color expect;
  } cases[] = {
      {"#04F404", true, Color(4 / 255.0f, 244 / 255.0f, 4 / 255.0f, 1)},
      {"#04f404", true, Color(4 / 255.0f, 244 / 255.0f, 4 / 255.0f, 1)},
      {"#FF000080", true, Color(1, 0, 0, 128 / 255.0f)},
      {"#F0A", true, Color(1, 0, 170 / 255.0f, 1)},
      {"#F0A8", true, Color(1, 0, 170 / 255.0f, 136 / 255.0f)},
      {"04F404", false, {}},
      {"#04F40", false, {}},
      {"#04G404", false, {}},
      {"#", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    // A failed parse must leave the output as it was, so it starts from a colour that no row
    // expects.
    Color out(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(ColorUtility::TryParseHtmlString(c.html, out), c.ok) << c.html;
    EXPECT_EQ(out, c.ok ? c.expect : Color(0.1f, 0.2f, 0.3f, 0.4f)) << c.html;
  }
}

TEST(ColorTest, Prints) {
  EXPECT_EQ(ToString(Color::red), "RGBA(1.000, 0.000, 0.000, 1.000)");
  EXPECT_EQ(ToString(Color32(1, 2, 3, 4)), "RGBA(1, 2, 3, 4)");
}

}  // namespace
}  // namespace engine
