// The CPU side of widget and label drawing: text layout, the vertex mapping, icons, the
// sprite texture registry and the font choice. ImGui needs no GL for any of it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/IconPainter.h"
#include "engine/render/gl/ImGuiLayer.h"
#include "engine/render/gl/UiDrawList.h"
#include "engine/render/gl/UiTextures.h"
#include "engine/render/gl/WorldLabel.h"
#include "engine/ui/Sprite.h"

namespace engine::test {
namespace {

using gl::Affine2;
using gl::TextStyle;
using gl::UiDrawList;

// Creates a real ImGui layer with its fonts and one draw list of 400 x 300 for each test. Tests
// remember the vertex count before drawing and then look only at the vertices added after it.
class UiDrawListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEcho(false);
    std::string error;
    // A failure here skips the test body, but TearDown still runs, with draw still empty.
    ASSERT_TRUE(layer.Create({}, error)) << error;
    draw.emplace(layer);
    draw->Begin(400, 300);
  }
  void TearDown() override {
    // The draw list was built on the layer, so it goes first.
    draw.reset();
    layer.Destroy();
  }
  TextStyle Style(float size) {
    TextStyle s;
    // The font is picked from the loaded sizes, while size keeps the exact value asked for, so the
    // two may differ.
    s.font = layer.FontForPixels(size);
    s.size = size;
    return s;
  }
  // Bounds of the vertices added since `first`.
  ImVec4 Bounds(int first) {
    // The box starts inside out so that the first vertex replaces all four sides. x and y hold the
    // minimum, z and w the maximum. With no new vertices it stays inside out.
    ImVec4 b(1e9f, 1e9f, -1e9f, -1e9f);
    const auto& v = draw->list().VtxBuffer;
    for (int i = first; i < v.Size; ++i) {
      b.x = ImMin(b.x, v[i].pos.x), b.y = ImMin(b.y, v[i].pos.y);
      b.z = ImMax(b.z, v[i].pos.x), b.w = ImMax(b.w, v[i].pos.y);
    }
    return b;
  }

  ImGuiLayer layer;
  // Optional because the list can be built only after the layer has been created in SetUp.
  std::optional<UiDrawList> draw;
};

TEST_F(UiDrawListTest, TheBundledFontIsLoadedAtSeveralSizes) {
  EXPECT_TRUE(layer.bundledFont());
  ImFont* small = layer.FontForPixels(10.0f);
  ImFont* large = layer.FontForPixels(60.0f);
  ASSERT_NE(small, nullptr);
  EXPECT_LT(small->FontSize, large->FontSize);
  // The chosen font may be up to five percent smaller than the request: 57 is enough for 60.
  EXPECT_GE(large->FontSize, 60.0f * 0.95f);
  EXPECT_EQ(layer.FontForPixels(500.0f), layer.FontForPixels(1000.0f)) << "the largest caps it";
}

TEST_F(UiDrawListTest, TextWrapsAtWordsAndBreaksWordsWiderThanTheRect) {
  TextStyle s = Style(20.0f);
  // A width of 0 means no wrapping, which gives the natural width of one word.
  const float word = draw->MeasureTextBlock(s, 0.0f, "ccc").x;
  const ImVec2 oneLine = draw->MeasureTextBlock(s, 0.0f, "aaa bbb ccc");
  EXPECT_FLOAT_EQ(oneLine.y, 20.0f);
  // Two and a half words of width hold two words and a space but not three, so the last word moves
  // to a second line: 2 * 20 = 40.
  const ImVec2 wrapped = draw->MeasureTextBlock(s, word * 2.5f, "aaa bbb ccc");
  EXPECT_FLOAT_EQ(wrapped.y, 40.0f) << "two lines";
  EXPECT_LE(wrapped.x, word * 2.5f);
  s.lineSpacing = 1.5f;
  // Spacing applies to the step between lines, not to the first line: 20 + 2 * (20 * 1.5) = 80.
  EXPECT_FLOAT_EQ(draw->MeasureTextBlock(s, 0.0f, "one\ntwo\nthree").y, 20.0f + 2 * 30.0f);
  s.lineSpacing = 1.0f;
  // One character per line rather than an endless loop.
  EXPECT_FLOAT_EQ(draw->MeasureTextBlock(s, 1.0f, "WWWW").y, 80.0f);
  // With wrapping off, the same width of 1 is ignored and the word stays on one line.
  s.wrap = false;
  EXPECT_FLOAT_EQ(draw->MeasureTextBlock(s, 1.0f, "WWWW").y, 20.0f);
}

TEST_F(UiDrawListTest, TextAlignsInsideItsRect) {
  struct Case {
    float alignX, alignY;
  };
  const ImVec2 min(10, 10), size(200, 100);
  // alignX runs from left to right, but alignY counts from the bottom: 1 is the top and 0 the
  // bottom. The expected top edge therefore uses 1 - alignY.
  for (const Case& c : {Case{0, 1}, Case{0.5f, 0.5f}, Case{1, 0}}) {
    TextStyle s = Style(24.0f);
    s.alignX = c.alignX;
    s.alignY = c.alignY;
    const int first = draw->list().VtxBuffer.Size;
    draw->AddTextBlock(s, min, size, "Hi", IM_COL32_WHITE);
    const ImVec4 b = Bounds(first);
    const ImVec2 textSize = draw->MeasureTextBlock(s, size.x, "Hi");
    // Slack is the room left around the text. Alignment shares it out: at 0.5 half of it lies
    // before the text.
    const float slackX = size.x - textSize.x, slackY = size.y - textSize.y;
    // Glyph boxes sit inside the line box: within a few pixels of where it goes.
    EXPECT_NEAR(b.x, min.x + slackX * c.alignX, 4.0f) << c.alignX;
    EXPECT_NEAR(b.y, min.y + slackY * (1 - c.alignY), 8.0f) << c.alignY;
    EXPECT_LE(b.z, min.x + size.x + 1.0f);
    EXPECT_LE(b.w, min.y + size.y + 1.0f);
  }
}

TEST_F(UiDrawListTest, BestFitPicksTheLargestSizeThatFits) {
  TextStyle s = Style(40.0f);
  const float fitted = draw->FitTextSize(s, ImVec2(300, 40), "Fit me", 10, 40);
  EXPECT_LE(fitted, 40.0f);
  s.size = fitted;
  EXPECT_LE(draw->MeasureTextBlock(s, 300, "Fit me").y, 40.0f);
  // One size larger must overflow in height or width, unless the fit already stopped at the upper
  // limit of 40. This proves the result is the largest size and not just one that fits.
  s.size = fitted + 1;
  const ImVec2 bigger = draw->MeasureTextBlock(s, 300, "Fit me");
  EXPECT_TRUE(fitted == 40.0f || bigger.y > 40.0f || bigger.x > 300.0f);
  // When even the smallest size does not fit, the minimum comes back instead of 0 or an error. The
  // next check is the other end: plenty of room still stops at the maximum.
  EXPECT_EQ(draw->FitTextSize(s, ImVec2(5, 5), "Nothing fits here", 12, 30), 12.0f);
  EXPECT_EQ(draw->FitTextSize(s, ImVec2(500, 500), "x", 12, 30), 30.0f);
}

TEST_F(UiDrawListTest, MappingMovesOnlyTheNewVertices) {
  // This first rectangle is a guard that the mapping must leave alone.
  draw->list().AddRectFilled(ImVec2(0, 0), ImVec2(1, 1), IM_COL32_WHITE);
  const int first = draw->list().VtxBuffer.Size;
  draw->list().AddRectFilled(ImVec2(0, 0), ImVec2(10, 20), IM_COL32_WHITE);
  // A point (x, y) goes to origin + x * ax + y * ay. The corner (10, 20) lands at x = 100 - 40 =
  // 60 and y = 50 + 20 = 70, so the box becomes 60 to 100 by 50 to 70.
  Affine2 map;
  map.origin = ImVec2(100, 50);
  map.ax = ImVec2(0, 2);  // a quarter turn with scale 2
  map.ay = ImVec2(-2, 0);
  draw->MapVertices(first, map);
  EXPECT_FLOAT_EQ(map.scale(), 2.0f);
  const ImVec4 moved = Bounds(first);
  EXPECT_NEAR(moved.x, 60.0f, 1.5f);
  EXPECT_NEAR(moved.z, 100.0f, 1.5f);
  EXPECT_NEAR(moved.y, 50.0f, 1.5f);
  EXPECT_NEAR(moved.w, 70.0f, 1.5f);
  // The bounds of all vertices still reach 0 only if the guard stayed put; mapped, it would lie
  // near x = 100.
  const ImVec4 kept = Bounds(0);
  EXPECT_LT(kept.x, 1.0f) << "vertices before `first` stay";
}

TEST(UiColorTest, MultiplyingColoursWorksPerChannel) {
  EXPECT_EQ(gl::MultiplyColor(IM_COL32_WHITE, IM_COL32(10, 20, 30, 40)), IM_COL32(10, 20, 30, 40));
  // Each channel is a * b / 255, so 255 acts as one: 128 * 255 / 255 = 128, and 0 stays 0.
  EXPECT_EQ(gl::MultiplyColor(IM_COL32(255, 128, 0, 255), IM_COL32(128, 255, 255, 128)),
            IM_COL32(128, 128, 0, 128));
  // Half alpha is 127.5 and rounds up to 128.
  EXPECT_EQ(gl::ToImColor(Color(1, 0, 0, 0.5f)), IM_COL32(255, 0, 0, 128));
}

TEST_F(UiDrawListTest, EveryIconNameDrawsInsideItsSquare) {
  const char* names[] = {"cash",         "coin",          "diamond", "lock",     "arrow",
                         "gear",         "map",           "play",    "sound_on", "sound_off",
                         "vibration_on", "vibration_off", "check",   "scroll",   "hand",
                         "hand_press",   "drone",         "close"};
  for (const char* name : names) {
    const std::optional<gl::Icon> icon = gl::IconFromName(name);
    ASSERT_TRUE(icon.has_value()) << name;
    const int first = draw->list().VtxBuffer.Size;
    // A wide rect: the icon takes the centred 40 x 40 square.
    gl::DrawIcon(draw->list(), *icon, ImVec2(0, 0), ImVec2(100, 40), IM_COL32_WHITE);
    // This must stop the test when nothing was drawn: the inside out box from Bounds would pass
    // all four checks below.
    ASSERT_GT(draw->list().VtxBuffer.Size, first) << name;
    const ImVec4 b = Bounds(first);
    // The square starts at (100 - 40) / 2 = 30 and ends at 70, with 1.5 pixels of leeway on each
    // side.
    EXPECT_GE(b.x, 30.0f - 1.5f) << name;
    EXPECT_LE(b.z, 70.0f + 1.5f) << name;
    EXPECT_GE(b.y, -1.5f) << name;
    EXPECT_LE(b.w, 41.5f) << name;
  }
  EXPECT_FALSE(gl::IconFromName("Coin").has_value()) << "names are exact";
  EXPECT_FALSE(gl::IconFromName("").has_value());
  const int before = draw->list().VtxBuffer.Size;
  gl::DrawIcon(draw->list(), gl::Icon::Coin, ImVec2(0, 0), ImVec2(40, 40),
               IM_COL32(255, 255, 255, 0));
  EXPECT_EQ(draw->list().VtxBuffer.Size, before) << "an invisible tint draws nothing";
}

TEST_F(UiDrawListTest, IconColoursAreMultipliedByTheTint) {
  const int first = draw->list().VtxBuffer.Size;
  gl::DrawIcon(draw->list(), gl::Icon::Play, ImVec2(0, 0), ImVec2(40, 40),
               IM_COL32(255, 0, 0, 255));
  for (int i = first; i < draw->list().VtxBuffer.Size; ++i) {
    const ImU32 c = draw->list().VtxBuffer[i].col;
    // ImGui's default packing keeps red in the lowest byte and alpha in the highest, so this mask
    // picks green and blue.
    EXPECT_EQ(c & 0x00FFFF00u, 0u) << "green and blue are gone";
  }
}

TEST(UiTexturesTest, SpritesFindTexturesByIdThenName) {
  // The registry is shared by the whole process, so the test empties it before and after.
  UiTextures::Clear();
  auto a = std::make_shared<Texture2D>(2, 2);
  auto b = std::make_shared<Texture2D>(4, 4);
  const int idA = UiTextures::Register("atlas", a);
  const int idB = UiTextures::Register("other", b);
  EXPECT_NE(idA, idB);
  EXPECT_EQ(UiTextures::FindById(idA), a);
  EXPECT_EQ(UiTextures::FindByName("other"), b);

  Sprite byName;
  byName.textureName = "atlas";
  EXPECT_EQ(UiTextures::Find(&byName), a);
  // The copy keeps the name "atlas" and gains the id of "other", so the two point to different
  // textures and show which one is used.
  Sprite byId = byName;
  byId.textureId = idB;
  EXPECT_EQ(UiTextures::Find(&byId), b) << "the id wins over the name";
  Sprite none;
  none.name = "coin";
  EXPECT_EQ(UiTextures::Find(&none), nullptr);
  EXPECT_EQ(UiTextures::Find(nullptr), nullptr);

  auto c = std::make_shared<Texture2D>(1, 1);
  // The id belongs to the name, so sprites that hold the id get the new texture without being
  // changed.
  EXPECT_EQ(UiTextures::Register("atlas", c), idA) << "re-registering keeps the id";
  EXPECT_EQ(UiTextures::FindById(idA), c);
  UiTextures::Unregister("atlas");
  EXPECT_EQ(UiTextures::Find(&byName), nullptr);

  EXPECT_THROW(UiTextures::Register("", c), std::invalid_argument);
  EXPECT_THROW(UiTextures::Register("x", nullptr), std::invalid_argument);
  UiTextures::Clear();
}

TEST(WorldLabelTest, SizesScaleWithTheScreenThatFitsTheReference) {
  // The scale is the smaller of width / 1080 and height / 1920. For 1920 x 1080 these are 1.78 and
  // 0.5625, so the height decides.
  EXPECT_FLOAT_EQ(WorldLabel::PixelScale(1080, 1920), 1.0f);
  EXPECT_FLOAT_EQ(WorldLabel::PixelScale(540, 960), 0.5f);
  EXPECT_FLOAT_EQ(WorldLabel::PixelScale(1920, 1080), 0.5625f) << "landscape: the height limits";
  EXPECT_FLOAT_EQ(WorldLabel::PixelScale(2160, 1920), 1.0f);
}

TEST(ImGuiLayerTest, AMissingFontFallsBackWithAWarningAndOnlyOneLayerOwnsImGui) {
  Debug::SetEcho(false);
  std::vector<std::string> warnings;
  // The connection must stay in a variable to keep listening. It is declared after the vector it
  // fills, so it is destroyed first.
  Connection c = Debug::OnMessage().Connect([&](const LogEntry& e) {
    if (e.type == LogType::Warning) warnings.push_back(e.message);
  });
  ImGuiLayer layer;
  std::string error;
  ImGuiLayer::Settings s;
  // A missing font file is not an error: Create succeeds, warns once with the path, and still has
  // a font to hand out.
  s.fontPath = "/nonexistent/font.ttf";
  ASSERT_TRUE(layer.Create(s, error)) << error;
  EXPECT_FALSE(layer.bundledFont());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("/nonexistent/font.ttf"), std::string::npos);
  EXPECT_NE(layer.FontForPixels(30.0f), nullptr);

  ImGuiLayer second;
  // A refused Create leaves the second layer usable: the same object succeeds once the first has
  // let go.
  EXPECT_FALSE(second.Create({}, error));
  EXPECT_NE(error.find("already"), std::string::npos) << error;
  layer.Destroy();
  EXPECT_TRUE(second.Create({}, error)) << error;
}

}  // namespace
}  // namespace engine::test
