// The filth mask's costs: one fade step (painting a 140 x 140 block into the 1024 x 1024
// mask) on the CPU, its upload (the changed block against the whole mask), and the
// frame of a sea whose stain is fading against one whose stain stands still. Drawn
// offscreen; with Mesa's software renderer the frame figures measure its rasteriser.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/app/OffscreenRenderer.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "game/core/GameData.h"
#include "game/core/MapData.h"
#include "game/map/AreaController.h"
#include "game/map/FilthManager.h"
#include "game/map/Progress.h"

namespace {

using namespace engine;

constexpr float kDt = 1.0f / 60.0f;

// Map 0 with its first three areas open and dirty, the water and its mask under a
// camera high over them.
game::FilthManager* BuildSea() {
  World::Get().Reset(true);
  RenderSettings::Reset();
  game::GameData::Reset();
  game::MapData::mapId = 0;
  game::MapData::area_unlocked_bitmask = 0x01010107;
  game::MapData::area_cleared_bitmask = 0;

  GameObject::Create("Sun")->AddComponent<Light>();
  GameObject* cam = GameObject::Create("Main Camera");
  cam->set_tag("MainCamera");
  cam->transform()->SetPositionAndRotation({-55, 120, -100}, Quaternion::Euler(60, 0, 0));
  cam->AddComponent<Camera>()->farClipPlane = 400.0f;

  auto water = std::make_shared<Material>("Water");
  water->set_color(Color(0.15f, 0.5f, 0.85f, 1));
  GameObject* plane = GameObject::Create("Water");
  plane->transform()->set_localScale({600, 1, 600});
  auto* r = plane->AddComponent<MeshRenderer>();
  r->set_mesh(MeshKind::Plane);
  r->set_sharedMaterial(water);

  GameObject* level = GameObject::Create("Level");
  auto* areas = level->AddComponent<game::AreaController>();
  const Vector3 centres[] = {{-11.7f, 0, -1.95f}, {-58.2f, 0, -24},      {-104.5f, 0, -45.6f},
                             {-84.1f, 0, -92},    {-37.47f, 0, -71.27f}, {9.5f, 0, -49.3f},
                             {55.7f, 0, -28.5f}};
  for (const Vector3& c : centres) {
    GameObject* a = GameObject::Create("Area", level->transform());
    a->transform()->set_position(c);
    areas->areas.push_back(a);
  }
  auto* filth = level->AddComponent<game::FilthManager>();
  auto mask =
      std::make_shared<Texture2D>(game::FilthManager::kMaskSize, game::FilthManager::kMaskSize);
  mask->wrapMode = TextureWrapMode::Clamp;
  filth->_filtyMask = mask;
  filth->waterMaterial = water;
  filth->Init();
  return filth;
}

bool Open(OffscreenRenderer& shot, benchmark::State& state) {
  OffscreenSettings s;
  s.width = 540;
  s.height = 960;
  std::string error;
  if (shot.Open(s, error)) return true;
  state.SkipWithError(error.c_str());
  return false;
}

// One fade step on the CPU: the disc scaled and written over its block.
void BM_PaintStep(benchmark::State& state) {
  game::FilthManager* filth = BuildSea();
  int area = 0;
  for (auto _ : state) {
    filth->AreaUnlocked(area);
    area = (area + 1) % 3;
  }
  World::Get().Reset(true);
}
BENCHMARK(BM_PaintStep)->Unit(benchmark::kMicrosecond);

// The step's upload: the block alone (0) against the whole mask (1), with the frame
// drawing the sea around it.
void BM_PaintAndUpload(benchmark::State& state) {
  OffscreenRenderer shot;
  if (!Open(shot, state)) return;
  game::FilthManager* filth = BuildSea();
  World::Get().Tick(kDt);
  shot.Render();
  shot.Finish();
  const bool whole = state.range(0) == 1;
  long long pixels = 0;
  int area = 0;
  for (auto _ : state) {
    filth->AreaUnlocked(area);
    area = (area + 1) % 3;
    if (whole) filth->_filtyMask->SetPixels32(filth->_filtyMask->GetPixels32());
    if (whole) filth->_filtyMask->Apply();
    shot.Render();
    shot.Finish();
    pixels += shot.stats().scenePixelsUploaded;
  }
  state.counters["pixelsPerStep"] =
      benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kAvgIterations);
  World::Get().Reset(true);
}
BENCHMARK(BM_PaintAndUpload)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frames of the sea: still (0), or with an area's stain fading, started again as soon
// as it has gone (1).
void BM_Frame(benchmark::State& state) {
  OffscreenRenderer shot;
  if (!Open(shot, state)) return;
  game::FilthManager* filth = BuildSea();
  World::Get().Tick(kDt);
  shot.Render();
  shot.Finish();
  const bool fading = state.range(0) == 1;
  int area = 1;
  for (auto _ : state) {
    if (fading && !filth->fading()) {
      filth->AreaUnlocked(area - 1);
      game::Progress::OnAreaCleared.Invoke(area);
      area = area % 3 + 1;
    }
    World::Get().Tick(kDt);
    shot.Render();
    shot.Finish();
  }
  World::Get().Reset(true);
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  engine::Debug::SetEcho(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
