#include <array>
#include <cmath>

#include "../GameFixture.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "game/core/LevelLayout.h"
#include "game/map/AreaController.h"
#include "game/map/FilthManager.h"
#include "game/map/FilthMask.h"
#include "game/map/Progress.h"

namespace game::test {
namespace {

using engine::Material;
using engine::Texture2D;

// A level root with its areas where the level file puts them, the mask and the water.
struct FilthTest : GameTest {
  FilthManager* filth = nullptr;
  std::shared_ptr<Texture2D> mask;
  std::shared_ptr<Material> water;

  void Make(int mapId, int32_t unlockedBits, int32_t clearedBits) {
    MapData::mapId = mapId;
    const int shift = 8 * (mapId < 0 ? 0 : mapId);
    MapData::area_unlocked_bitmask = unlockedBits << shift;
    MapData::area_cleared_bitmask = clearedBits << shift;
    auto* level = GameObject::Create("Level");
    auto* areas = level->AddComponent<AreaController>();
    const LevelLayout* layout = MapLayout(mapId);
    ASSERT_NE(layout, nullptr);
    for (const AreaLayout& a : layout->areas) {
      GameObject* area = GameObject::Create("Area", level->transform());
      area->transform()->set_position(a.center);
      areas->areas.push_back(area);
    }
    filth = level->AddComponent<FilthManager>();
    mask = std::make_shared<Texture2D>(FilthManager::kMaskSize, FilthManager::kMaskSize);
    water = std::make_shared<Material>("Water");
    filth->_filtyMask = mask;
    filth->waterMaterial = water;
    filth->Init();
  }
  std::vector<engine::Color> BlockAt(int x, int y) const {
    return mask->GetPixels(x, y, FilthManager::_width, FilthManager::_width);
  }
  // The disc as the mask's eight bits a channel hold it.
  std::vector<engine::Color> Disc(float m = 1.0f) const {
    std::vector<engine::Color> out;
    for (const engine::Color& c : filth->disc()) out.push_back(engine::Color32(c * m));
    return out;
  }
  float MaskSum() const {
    double sum = 0;
    for (const engine::Color32& c : mask->GetPixels32()) sum += c.r;
    return static_cast<float>(sum);
  }
};

TEST_F(FilthTest, EveryAreaHasItsBlockFromTheSinglePrecisionOffsets) {
  struct Case {
    int map, area, x, y;
  };
  // Rows 4 to 7 of map 0 and areas 3 and 6 of map 3 lean on offsets one step below 0.4
  // and -0.35; numbers beyond the table take the middle block.
  const Case cases[] = {
      {0, 1, 335, 394},  {0, 2, 474, 394}, {0, 3, 614, 394},  {0, 4, 614, 533},  {0, 5, 474, 533},
      {0, 6, 335, 533},  {0, 7, 195, 533}, {1, 1, 307, 571},  {1, 2, 447, 571},  {1, 3, 586, 571},
      {1, 4, 586, 432},  {1, 5, 586, 292}, {1, 6, 447, 292},  {1, 7, 447, 432},  {2, 1, 642, 348},
      {2, 2, 502, 348},  {2, 3, 363, 348}, {2, 4, 223, 348},  {2, 5, 223, 487},  {2, 6, 363, 487},
      {2, 7, 502, 487},  {3, 1, 393, 569}, {3, 2, 533, 569},  {3, 3, 533, 429},  {3, 4, 533, 289},
      {3, 5, 393, 289},  {3, 6, 393, 429}, {-1, 1, 413, 478}, {-1, 2, 339, 478}, {3, 7, 463, 478},
      {-1, 3, 463, 478}, {0, 0, 463, 478}, {0, 8, 463, 478},  {4, 1, 463, 478},
  };
  for (const Case& c : cases) {
    const FilthManager::Block b = FilthManager::BlockOf(c.map, c.area);
    EXPECT_EQ((std::array<int, 2>{b.x, b.y}), (std::array<int, 2>{c.x, c.y}))
        << "map " << c.map << " area " << c.area;
  }
}

TEST_F(FilthTest, TheDiscIsSoftRaggedAndCleanOutsideItsRadius) {
  Make(0, 0b1, 0);
  const std::vector<engine::Color>& disc = filth->disc();
  ASSERT_EQ(disc.size(), 140u * 140u);
  const engine::Color middle = disc[70 * 140 + 70];
  EXPECT_GT(middle.r, 0.85f);
  EXPECT_EQ(middle.r, middle.a) << "alpha follows the value";
  EXPECT_EQ(disc[0].r, 0.0f);  // a corner lies beyond the radius
  EXPECT_EQ(disc[139 * 140 + 139].r, 0.0f);
  // The noise moves the edge: along one radius the edge is not where a round disc's is.
  int ragged = 0;
  for (int e = 0; e < 140; ++e) {
    int last = -1;
    for (int c = 0; c < 140; ++c)
      if (disc[static_cast<std::size_t>(e) * 140 + c].r > 0) last = c;
    const float dy = static_cast<float>(e) - 66.5f;
    const float round = dy * dy < 66.5f * 66.5f ? 66.5f + std::sqrt(66.5f * 66.5f - dy * dy) : -1;
    if (last >= 0 && std::fabs(static_cast<float>(last) - round) > 1.5f) ++ragged;
  }
  EXPECT_GT(ragged, 10);
}

TEST_F(FilthTest, ALevelPaintsOnlyItsOpenDirtyAreasAndFadesInWhenAnyIsDirty) {
  Make(0, 0b111, 0b001);  // areas 0 to 2 open, area 0 clean
  EXPECT_EQ(filth->areaCount(), 7);
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(filth->Painted(n), n == 2 || n == 3) << "area " << n;
  EXPECT_EQ(BlockAt(614, 394), Disc()) << "area 3 at full strength";
  EXPECT_FLOAT_EQ(water->GetFloat("_Fade"), 1.0f);
}

TEST_F(FilthTest, WithEveryOpenAreaCleanNothingIsPaintedAndTheStainIsOff) {
  Make(0, 0b111, 0b111);
  EXPECT_EQ(MaskSum(), 0.0f);
  EXPECT_FLOAT_EQ(water->GetFloat("_Fade"), 0.0f);

  // Opening the next area paints its disc and brings the stain back.
  AreaController::OnAreaUnlock.Invoke(3);
  EXPECT_EQ(BlockAt(614, 533), Disc());
  EXPECT_TRUE(filth->Painted(4));
  EXPECT_FLOAT_EQ(water->GetFloat("_Fade"), 1.0f);
}

TEST_F(FilthTest, ClearingAnAreaFadesItsBlockToNothingInTenStepsTwoFramesApart) {
  Make(2, 0b11, 0);
  const std::vector<engine::Color> before = BlockAt(502, 348);
  const float full = filth->Strength(1);
  ASSERT_GT(full, 0.3f);
  Progress::OnAreaCleared.Invoke(1);
  std::vector<float> steps = {filth->Strength(1)};  // the first step paints at once
  for (int frame = 0; frame < 24; ++frame) {
    RunFrames(1);
    const float s = filth->Strength(1);
    if (s != steps.back()) {
      steps.push_back(s);
      EXPECT_EQ(frame % 2, 1) << "a new step at frame " << frame;
    }
  }
  ASSERT_EQ(steps.size(), 10u) << "full strength for the first step, then nine more";
  EXPECT_FLOAT_EQ(steps.front(), full);
  for (std::size_t i = 1; i < steps.size(); ++i) {
    EXPECT_LT(steps[i], steps[i - 1]);
    EXPECT_NEAR(steps[i], full * (1.0f - static_cast<float>(i) / 9.0f), 0.01f);
  }
  EXPECT_EQ(steps.back(), 0.0f);
  EXPECT_FALSE(filth->Painted(1));
  EXPECT_FALSE(filth->fading());
  EXPECT_EQ(BlockAt(502, 348), before) << "the neighbour keeps its disc";
}

// A mini-game switches the level off a few frames into a fade: the block must not keep
// what was left of the disc, nor the level count as fading from then on.
TEST_F(FilthTest, AFadeCutShortBySwitchingTheLevelOffEndsClean) {
  Make(0, 0b11, 0b01);
  ASSERT_TRUE(filth->Painted(2));
  Progress::OnAreaCleared.Invoke(2);
  RunFrames(5);
  ASSERT_GT(filth->Strength(2), 0.0f) << "still fading";
  filth->gameObject()->SetActive(false);
  RunFrames(3);
  filth->gameObject()->SetActive(true);
  RunFrames(30);
  EXPECT_EQ(filth->Strength(2), 0.0f);
  EXPECT_FALSE(filth->Painted(2));
  EXPECT_FALSE(filth->fading());
}

// After a refresh the open areas can be cleared in any order; the stain follows each
// area's own cleared bit, not the count of cleared areas.
TEST_F(FilthTest, AreasClearedOutOfOrderKeepTheirStainOffAndTheOthersOn) {
  Make(0, 0b111, 0b100);  // areas 0 to 2 open, only area 2 clean
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(filth->Painted(n), n == 1 || n == 2) << "area " << n;
  EXPECT_FLOAT_EQ(water->GetFloat("_Fade"), 1.0f);
}

TEST_F(FilthTest, TheTutorialPaintsItsFirstDiscAndLeavesTheFadeAlone) {
  Make(-1, 0b1, 0);
  EXPECT_EQ(BlockAt(413, 478), Disc());
  EXPECT_FALSE(filth->Painted(2));
  EXPECT_FALSE(water->HasProperty("_Fade"));
}

TEST_F(FilthTest, ABlockReplacesEveryPixelUnderItsSquareIncludingANeighboursDisc) {
  // Map 0's first two blocks share the column x = 474, where area 1's disc is clean.
  Make(0, 0b10, 0);
  mask->SetPixels(474, 394, 140, 140, std::vector<engine::Color>(140 * 140, engine::Color::white));
  AreaController::OnAreaUnlock.Invoke(0);
  const std::vector<engine::Color> block = BlockAt(335, 394);
  EXPECT_EQ(block, Disc()) << "area 1's square, its shared column too";
  for (int e = 0; e < 140; ++e) {
    EXPECT_EQ(mask->GetPixel(474, 394 + e), block[static_cast<std::size_t>(e) * 140 + 139]);
    EXPECT_EQ(mask->GetPixel(475, 394 + e), engine::Color::white) << "beyond it untouched";
  }
  EXPECT_EQ(mask->GetPixel(474, 394 + 70).r, 0.0f);
}

TEST_F(FilthTest, EachStainSitsOverItsAreaOnTheWater) {
  struct Case {
    int map;
    float tolerance;  // pixels of the mask between an area's centre and its disc's middle
  };
  // Maps 0 to 2 lie on the mask's grid within a metre; map 3's areas are not on a grid.
  for (const Case c : {Case{0, 3.0f}, Case{1, 3.0f}, Case{2, 3.0f}, Case{-1, 1.0f}}) {
    Make(c.map, 0b1, 0);
    const LevelLayout* layout = MapLayout(c.map);
    ASSERT_TRUE(water->HasProperty("_MaskU") && water->HasProperty("_MaskV"));
    EXPECT_EQ(water->GetTexture("_MaskTex"), mask);
    const engine::Color u = water->GetColor("_MaskU"), v = water->GetColor("_MaskV");
    for (std::size_t k = 0; k < layout->areas.size(); ++k) {
      const engine::Vector3 p = layout->areas[k].center;
      const float px = (u.r * p.x + u.g * p.z + u.b) * 1024.0f;
      const float py = (v.r * p.x + v.g * p.z + v.b) * 1024.0f;
      const FilthManager::Block b = FilthManager::BlockOf(c.map, static_cast<int>(k) + 1);
      EXPECT_NEAR(px, static_cast<float>(b.x) + 67.0f, c.tolerance)
          << "map " << c.map << " area " << k;
      EXPECT_NEAR(py, static_cast<float>(b.y) + 67.0f, c.tolerance)
          << "map " << c.map << " area " << k;
    }
  }
}

TEST_F(FilthTest, MapZerosMaskMapIsTheOneItsLevelFileImplies) {
  const LevelLayout* layout = MapLayout(0);
  ASSERT_NE(layout, nullptr);
  std::vector<engine::Vector2> centres;
  for (const AreaLayout& a : layout->areas) centres.push_back({a.center.x, a.center.z});
  const std::optional<MaskMap> m = FitMaskMap(0, centres);
  ASSERT_TRUE(m);
  EXPECT_NEAR(m->origin.x, -41.95f, 0.05f);
  EXPECT_NEAR(m->origin.y, -50.41f, 0.05f);
  EXPECT_NEAR(m->axisX.x, -46.57f, 0.05f);
  EXPECT_NEAR(m->axisX.y, -21.41f, 0.05f);
  EXPECT_NEAR(m->axisY.x, 20.76f, 0.05f);
  EXPECT_NEAR(m->axisY.y, -47.12f, 0.05f);
  EXPECT_FALSE(FitMaskMap(0, {centres[0]})) << "one area fixes no map";
}

TEST_F(FilthTest, WithoutAMaskTheLevelSaysSoAndPaintsNothing) {
  MapData::mapId = 0;
  auto* level = GameObject::Create("Level");
  filth = level->AddComponent<FilthManager>();
  filth->Init();
  EXPECT_TRUE(
      Logged("FilthManager: the level 'Level' has no 1024 x 1024 filth mask; the sea "
             "shows no stains"));
  AreaController::OnAreaUnlock.Invoke(1);
  Progress::OnAreaCleared.Invoke(1);
  RunFrames(30);
  EXPECT_EQ(filth->Strength(1), 0.0f);
}

}  // namespace
}  // namespace game::test
