#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "../GameFixture.h"
#include "content/Levels.h"
#include "content/Scenery.h"
#include "content/SceneryProps.h"
#include "engine/app/OffscreenRenderer.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/PngFile.h"
#include "game/core/LevelLayout.h"

namespace game::test {
namespace {

using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::Vector3;

constexpr int kSide = 320;  // pixels of the square picture

struct Probe {
  std::string name;
  Color average;
  Color32 water, land;
};

// Each level drawn from straight above its sea by the offscreen renderer; skipped where
// no GL context can be had. Set TT_KEEP_RENDERS to a folder to keep the pictures.
struct SceneryTest : GameTest {
  engine::OffscreenRenderer shot;

  void SetUp() override {
    GameTest::SetUp();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Screen::Reset();
    engine::RenderSettings::Reset();
    engine::OffscreenSettings s;
    s.width = s.height = kSide;
    std::string error;
    if (!shot.Open(s, error)) GTEST_SKIP() << "no OpenGL context to render with: " << error;
  }
  void TearDown() override {
    shot.Close();
    engine::RenderSettings::Reset();
    engine::RenderSettings::set_effects(true);
    engine::Screen::Reset();
    GameTest::TearDown();
  }

  Probe Render(int mapId, const engine::Prefab& level) {
    engine::World::Get().Reset(true);
    MapData::mapId = mapId;
    const LevelLayout* layout = MapLayout(mapId);
    EXPECT_NE(layout, nullptr);
    const content::Coastline coast(*layout);
    const engine::Vector2 mid = (coast.min() + coast.max()) * 0.5f;
    const float half = std::max(coast.max().x - coast.min().x, coast.max().y - coast.min().y) / 2;
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<engine::Light>();
    sun->transform()->set_rotation(engine::Quaternion::Euler(50, -30, 0));
    GameObject* cam = GameObject::Create("Main Camera");
    cam->set_tag(engine::Camera::kMainCameraTag);
    // A 60 degree view from this high shows the whole sea and a rim of land around it.
    cam->transform()->SetPositionAndRotation({mid.x, half * 2.1f, mid.y},
                                             engine::Quaternion::Euler(90, 0, 0));
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->farClipPlane = half * 4.0f;
    engine::Instantiate(level);
    // Fog would wash the picture from this height towards the sky colour.
    engine::RenderSettings::set_fog(false);
    RunFrames(1);
    shot.Render();
    const engine::PixelImage image = shot.ReadPixels();
    if (const char* keep = std::getenv("TT_KEEP_RENDERS"); keep && *keep) {
      std::string error;
      engine::WritePng(std::string(keep) + "/scenery-" + layout->name + ".png", image, error);
    }
    Probe p;
    p.name = layout->name;
    double sum[3] = {0, 0, 0};
    for (const Color32& c : image.pixels) sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
    const double n = 255.0 * static_cast<double>(image.pixels.size());
    p.average = Color(float(sum[0] / n), float(sum[1] / n), float(sum[2] / n), 1);
    const auto at = [&](Vector3 world) {
      const Vector3 s = camera->WorldToScreenPoint(world);
      return image.At(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    // Open water: the middle of the second area, still locked and empty; land: far out
    // beyond the sea's box.
    p.water = at(layout->areas[1].center);
    p.land = at({coast.min().x - 40.0f, 0, mid.y});
    EXPECT_GT(coast.DistanceToSea(coast.min().x - 40.0f, mid.y), 20.0f) << p.name;
    EXPECT_LT(coast.DistanceToSea(layout->areas[1].center.x, layout->areas[1].center.z), -20.0f)
        << p.name;
    return p;
  }
};

bool Bluish(Color32 c) {
  return c.b > c.r + 15;
}

// How far apart two colours are in hue and saturation, whatever the light.
float Tint(Color a, Color b) {
  const float sa = a.r + a.g + a.b + 1e-4f, sb = b.r + b.g + b.b + 1e-4f;
  return std::abs(a.r / sa - b.r / sb) + std::abs(a.g / sa - b.g / sb) +
         std::abs(a.b / sa - b.b / sb);
}

// The pixel is nearer in tint to the first colour than to every one of the others.
bool Looks(Color32 pixel, Color like, std::initializer_list<Color> unlike) {
  const Color c(pixel.r / 255.0f, pixel.g / 255.0f, pixel.b / 255.0f, 1.0f);
  for (const Color& u : unlike)
    if (Tint(c, like) >= Tint(c, u)) return false;
  return true;
}

TEST_F(SceneryTest, EachMapIsItsOwnPlaceWithLandAroundItsSea) {
  std::vector<Probe> probes;
  for (int map = 0; map < 4; ++map) probes.push_back(Render(map, content::MapLevels()[map]));
  probes.push_back(Render(-1, content::TutorialLevel()));
  if (HasFatalFailure()) return;
  for (const Probe& p : probes) {
    const content::SceneryLook look = content::SceneryLookOf(p.name, p.name == "Tutorial");
    using C = content::SceneryColor;
    EXPECT_TRUE(Looks(p.water, look.water, {look[C::Land], look[C::High]}))
        << p.name << ": the second area's water is " << p.water;
    EXPECT_TRUE(Looks(p.land, look[C::Land], {look.water}) ||
                Looks(p.land, look[C::High], {look.water}))
        << p.name << ": the land beyond the sea is " << p.land;
  }
  // No two maps look alike: their average colours lie well apart.
  for (std::size_t i = 0; i < probes.size(); ++i)
    for (std::size_t j = i + 1; j < probes.size(); ++j) {
      const Color a = probes[i].average, b = probes[j].average;
      const float d = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
      EXPECT_GT(d, 0.06f) << probes[i].name << " and " << probes[j].name << " average " << a
                          << " and " << b;
    }
}

TEST_F(SceneryTest, AMapsPictureShowsItsSeaInItsLandAndIsPaintedOnce) {
  using C = content::SceneryColor;
  const auto rgb = [](Color c) {
    return Color32(static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255),
                   static_cast<uint8_t>(c.b * 255), 255);
  };
  for (int map = -1; map < 4; ++map) {
    const LevelLayout* layout = MapLayout(map);
    ASSERT_NE(layout, nullptr);
    const content::SceneryLook look = content::SceneryLookOf(layout->name, layout->tutorial);
    const auto picture = content::MapPicture(map, 200, 90);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(content::MapPicture(map, 200, 90), picture) << "painted again";
    ASSERT_EQ(picture->width(), 200);
    // Sea and land both take a good part of it, and a corner is land.
    int sea = 0, land = 0;
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 200; ++x) {
        const Color32 c = rgb(picture->GetPixel(x, y));
        if (Looks(c, look.water, {look[C::Land], look[C::High]}) ||
            Looks(c, look.shallow, {look[C::Land], look[C::High]}))
          ++sea;
        if (Looks(c, look[C::Land], {look.water}) || Looks(c, look[C::High], {look.water})) ++land;
      }
    EXPECT_GT(sea, 200 * 90 / 8) << layout->name;
    EXPECT_GT(land, 200 * 90 / 10) << layout->name;
    const Color32 corner = rgb(picture->GetPixel(0, 0));
    EXPECT_TRUE(Looks(corner, look[C::Land], {look.water}) ||
                Looks(corner, look[C::High], {look.water}))
        << layout->name << ": the corner is " << corner;
  }
  EXPECT_EQ(content::MapPicture(7, 200, 90), nullptr);
}

TEST_F(SceneryTest, TheEffectsSwitchHidesTheSceneryAndHeadlessBuildsNone) {
  const engine::Prefab& map0 = content::MapLevels()[0];
  const Probe on = Render(0, map0);
  engine::RenderSettings::set_effects(false);
  RunFrames(1);
  shot.Render();
  const engine::PixelImage off = shot.ReadPixels();
  const auto scenery = [] {
    int live = 0;
    for (engine::MeshRenderer* r : engine::FindObjectsOfType<engine::MeshRenderer>(true))
      if (r->gameObject()->name() == "Shore") live += r->isActiveAndEnabled() ? 1 : 0;
    return live;
  };
  EXPECT_EQ(scenery(), 0);
  EXPECT_TRUE(Bluish(off.pixels[0])) << "with the effects off the land is gone: " << off.pixels[0];
  EXPECT_FALSE(Bluish(on.land));

  engine::RenderSettings::set_effects(true);
  RunFrames(1);
  EXPECT_GT(scenery(), 0);
  // The frame budget's reduction hides it as the switch does.
  engine::RenderSettings::set_reduced(true);
  RunFrames(1);
  EXPECT_EQ(scenery(), 0);
  engine::RenderSettings::set_reduced(false);
  RunFrames(1);
  EXPECT_GT(scenery(), 0);
  // Without a renderer a level gets no scenery at all.
  shot.Close();
  ASSERT_FALSE(engine::RenderSettings::rendering());
  engine::World::Get().Reset(true);
  engine::Instantiate(map0);
  EXPECT_EQ(engine::FindObjectsOfType<engine::MeshRenderer>(true).size() > 0, true);
  for (engine::MeshRenderer* r : engine::FindObjectsOfType<engine::MeshRenderer>(true))
    EXPECT_NE(r->gameObject()->name(), "Shore");
}

}  // namespace
}  // namespace game::test
