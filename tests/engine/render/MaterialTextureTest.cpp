/*
 * Checks that changing one renderer's material leaves the others sharing it alone, how a material
 * answers for properties it lacks, and how a texture tracks the pixels still to be uploaded. The
 * material tests run on the fixture's fresh world and read its problems list, so the check for an
 * empty list has to come before the reads that log on purpose. The texture tests need no world:
 * writes alter the pixels at once, Apply publishes them under a new version, and ChangedSince
 * turns a remembered version into the rectangle to send.
 */
#include <gtest/gtest.h>

#include <array>

#include "RenderFixture.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

namespace engine::test {
namespace {

using MaterialTest = RenderTest;

TEST_F(MaterialTest, RendererMaterialIsACopyMadeOnFirstAccess) {
  auto shared = std::make_shared<Material>("Lit");
  shared->name = "Hull";
  shared->SetFloat("_Fade", 0.25f);
  MeshRenderer* a = MakeBox("A", {});
  MeshRenderer* b = MakeBox("B", {});
  a->set_sharedMaterial(shared);
  b->set_sharedMaterial(shared);

  // Both renderers start on the same pointer. Asking A for material() splits it off: the copy
  // takes over the values, _Fade 0.25 included, and replaces the shared pointer in A alone.
  std::shared_ptr<Material> own = a->material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->name, "Hull (Instance)");
  EXPECT_FLOAT_EQ(own->GetFloat("_Fade"), 0.25f);
  own->set_color(Color::red);
  own->SetFloat("_Fade", 1.0f);
  EXPECT_EQ(shared->color(), Color::white);
  EXPECT_FLOAT_EQ(shared->GetFloat("_Fade"), 0.25f);

  EXPECT_EQ(a->material(), own);  // no second copy
  EXPECT_EQ(a->sharedMaterial(), own);
  EXPECT_EQ(b->sharedMaterial(), shared);

  // own keeps the first copy alive, so a new copy cannot land at its address and the pointer
  // comparison below is conclusive.
  a->set_sharedMaterial(shared);  // back to sharing; the next material() copies again
  EXPECT_NE(a->material(), own);

  MeshRenderer* bare = MakeBox("Bare", {});
  EXPECT_EQ(bare->sharedMaterial(), nullptr);
  EXPECT_EQ(bare->material()->shader, "Lit");
  EXPECT_TRUE(problems.empty());
}

TEST_F(MaterialTest, NamedPropertiesAndTheColourShortcut) {
  Material m("Water");
  EXPECT_TRUE(m.HasProperty("_BaseColor"));
  EXPECT_FALSE(m.HasProperty("_Fade"));
  m.SetColor("_BaseColor", Color::blue);
  EXPECT_EQ(m.color(), Color::blue);
  m.SetFloat("_Fade", 0.5f);
  m.SetTexture("_FoamMap", std::make_shared<Texture2D>(2, 2));
  EXPECT_TRUE(m.HasProperty("_Fade"));
  EXPECT_TRUE(m.HasProperty("_FoamMap"));
  EXPECT_EQ(m.mainTexture(), nullptr);
  EXPECT_TRUE(problems.empty());

  // A missing name does not throw: each getter returns a default, 0 or black, and logs one
  // problem, hence the count of 2.
  EXPECT_FLOAT_EQ(m.GetFloat("_Missing"), 0.0f);
  EXPECT_EQ(m.GetColor("_Missing"), Color::black);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("_Missing"), std::string::npos);
}

// What a backend holding an older copy must send again: the union of the writes of
// every Apply since, or the whole image once the history no longer reaches back.
TEST(Texture2DTest, EachApplyRemembersTheRectangleItsWritesTouched) {
  Texture2D tex(64, 32);
  const uint64_t v0 = tex.version();
  Texture2D::Region r;
  ASSERT_TRUE(tex.ChangedSince(v0, r));
  EXPECT_TRUE(r.empty());

  tex.SetPixels(10, 4, 3, 2, std::vector<Color>(6, Color::white));
  tex.Apply();
  ASSERT_TRUE(tex.ChangedSince(v0, r));
  EXPECT_EQ((std::array<int, 4>{r.x, r.y, r.w, r.h}), (std::array<int, 4>{10, 4, 3, 2}));
  const uint64_t v1 = tex.version();

  tex.SetPixel(-1, 40, Color::red);  // wraps to (63, 8)
  tex.Apply();
  tex.Apply();  // nothing written: adds nothing
  ASSERT_TRUE(tex.ChangedSince(v1, r));
  EXPECT_EQ((std::array<int, 4>{r.x, r.y, r.w, r.h}), (std::array<int, 4>{63, 8, 1, 1}));
  // The union of both writes: x runs from 10 to 64 and y from 4 to 9, ends exclusive, giving width
  // 54 and height 5 although only 7 pixels were written.
  ASSERT_TRUE(tex.ChangedSince(v0, r));
  EXPECT_EQ((std::array<int, 4>{r.x, r.y, r.w, r.h}), (std::array<int, 4>{10, 4, 54, 5}));
  ASSERT_TRUE(tex.ChangedSince(tex.version(), r));
  EXPECT_TRUE(r.empty());

  tex.SetPixels32(std::vector<Color32>(64 * 32));
  tex.Apply();
  ASSERT_TRUE(tex.ChangedSince(tex.version() - 1, r));
  EXPECT_EQ((std::array<int, 4>{r.x, r.y, r.w, r.h}), (std::array<int, 4>{0, 0, 64, 32}));

  const uint64_t old = tex.version();
  // Applies without writes still use up history, so kHistory + 1 of them put old out of reach.
  for (std::size_t i = 0; i <= Texture2D::kHistory; ++i) tex.Apply();
  EXPECT_FALSE(tex.ChangedSince(old, r)) << "older than the history: send it all";
  EXPECT_FALSE(tex.ChangedSince(0, r)) << "never uploaded";
  EXPECT_FALSE(tex.ChangedSince(tex.version() + 1, r)) << "a version from the future";
}

TEST(Texture2DTest, BlocksAreAddressedFromTheLowerLeft) {
  Texture2D tex(4, 3);
  EXPECT_EQ(tex.GetPixel(0, 0), Color::clear);
  const uint64_t v0 = tex.version();
  tex.SetPixels(1, 0, 2, 2, {Color::red, Color::green, Color::blue, Color::white});
  EXPECT_EQ(tex.version(), v0);  // pixels change, the upload waits for Apply
  tex.Apply();
  EXPECT_GT(tex.version(), v0);

  EXPECT_EQ(tex.GetPixel(1, 0), Color::red);
  EXPECT_EQ(tex.GetPixel(2, 0), Color::green);
  EXPECT_EQ(tex.GetPixel(1, 1), Color::blue);
  EXPECT_EQ(tex.GetPixel(2, 1), Color::white);
  EXPECT_EQ(tex.GetPixel(1, 2), Color::clear);
  // Bottom row first in memory, as the upload expects.
  EXPECT_EQ(tex.data()[1], Color32(255, 0, 0, 255));
  // Pixel (x, y) sits at y * width + x: with width 4, (1, 1) is entry 5.
  EXPECT_EQ(tex.data()[4 + 1], Color32(0, 0, 255, 255));
  EXPECT_EQ(tex.GetPixels(1, 0, 2, 2),
            (std::vector<Color>{Color::red, Color::green, Color::blue, Color::white}));

  // The same block as bytes, one row up: what it covers of the first one is replaced.
  const Color32 a(1, 2, 3, 4), b(5, 6, 7, 8), c(9, 10, 11, 12), d(13, 14, 15, 16);
  tex.SetPixels32(2, 1, 2, 2, {a, b, c, d});
  EXPECT_EQ(tex.data()[4 + 1], Color32(0, 0, 255, 255));
  EXPECT_EQ(tex.data()[4 + 2], a);
  EXPECT_EQ(tex.data()[4 + 3], b);
  EXPECT_EQ(tex.data()[8 + 2], c);
  EXPECT_EQ(tex.data()[8 + 3], d);
  EXPECT_EQ(tex.data()[2], Color32(0, 255, 0, 255));

  // Block calls do not wrap as single pixels do: x 3 plus width 2 passes the edge at 4. The number
  // of colours must also match the block exactly, and the constructor refuses a zero side or a
  // pixel count other than width * height.
  EXPECT_THROW(tex.SetPixels(3, 0, 2, 1, {Color::red, Color::red}), std::invalid_argument);
  EXPECT_THROW(tex.SetPixels(0, 0, 2, 2, {Color::red}), std::invalid_argument);
  EXPECT_THROW(tex.SetPixels32(3, 2, 2, 1, {a, b}), std::invalid_argument);
  EXPECT_THROW(tex.SetPixels32(0, 0, 1, 2, {a}), std::invalid_argument);
  EXPECT_THROW(tex.GetPixels(0, 2, 1, 2), std::invalid_argument);
  EXPECT_THROW(Texture2D(0, 4), std::invalid_argument);
  EXPECT_THROW(Texture2D(2, 2, std::vector<Color32>(3)), std::invalid_argument);
}

TEST(Texture2DTest, OutsideCoordinatesFollowTheWrapMode) {
  Texture2D tex(3, 1);
  tex.SetPixels({Color::red, Color::green, Color::blue});
  struct Case {
    TextureWrapMode mode;
    Color left, right;  // at x = -1 and x = 3
  };
  for (const Case& c : {Case{TextureWrapMode::Repeat, Color::blue, Color::red},
                        Case{TextureWrapMode::Clamp, Color::red, Color::blue},
                        Case{TextureWrapMode::Mirror, Color::red, Color::blue}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    tex.wrapMode = c.mode;
    EXPECT_EQ(tex.GetPixel(-1, 0), c.left);
    EXPECT_EQ(tex.GetPixel(3, 0), c.right);
  }
  // One step outside, Mirror and Clamp read the same pixel. Two steps out they part: Mirror
  // reflects both -2 and 4 to 1, green, where Clamp would still give the red and blue ends.
  tex.wrapMode = TextureWrapMode::Mirror;
  EXPECT_EQ(tex.GetPixel(-2, 0), Color::green);
  EXPECT_EQ(tex.GetPixel(4, 0), Color::green);
}

}  // namespace
}  // namespace engine::test
