// Frame time of the GL renderer offscreen: 4,000 instanced boxes over a water plane
// with a few widgets and labels, drawn into a framebuffer and waited for. Run it on
// real hardware for a figure that means something: with Mesa's software renderer (what
// the offscreen SDL driver gives without a GPU) it measures the CPU rasteriser.
//
// TT_BENCH_SCREENSHOT=<file.png> also writes the benchmark scene to that file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/OffscreenRenderer.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/WaterProperties.h"
#include "engine/render/gl/WorldLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// BuildScene puts 80 crates in a row, so this fills 50 rows; a larger count adds rows farther from
// the camera.
constexpr int kBoxes = 4000;

// Min and max anchors are the same point, so the widget doesn't stretch with its parent: size is
// its own size and position is its offset from that anchor. The cast relies on CreateWith having
// made the object's transform a RectTransform.
RectTransform* Widget(const char* name, Transform* parent, Vector2 anchor, Vector2 position,
                      Vector2 size) {
  auto* rt =
      static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name, parent)->transform());
  RectLayout l;
  l.anchorMin = l.anchorMax = anchor;
  l.anchoredPosition = position;
  l.sizeDelta = size;
  rt->SetLayout(l);
  return rt;
}

// A harbour of 4,000 crates in 80 x 50 rows over the water, seen from above and behind.
void BuildScene() {
  // The benchmark body runs several times in one process, so each build starts from an emptied
  // world and default render settings.
  World::Get().Reset(true);
  RenderSettings::Reset();
  // A fixed seed gives each run the same crate angles and tints. An extra random draw added before
  // or inside the crate loop would shift the values that follow it.
  Random::InitState(7);
  RenderSettings::set_fog(true);
  RenderSettings::SetFogDistances(40.0f, 140.0f);
  // The same colour as the camera's background, so distant crates fade into it. Crates lie about
  // 38 to 115 units from the camera, within reach of the fog and well inside the far plane of 300.
  RenderSettings::set_fogColor(Color(0.72f, 0.85f, 0.95f));

  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->set_rotation(Quaternion::Euler(50.0f, -30.0f, 0.0f));
  sun->AddComponent<Light>()->intensity = 0.9f;

  GameObject* cam = GameObject::Create("Main Camera");
  cam->set_tag("MainCamera");
  cam->transform()->SetPositionAndRotation({0.0f, 28.0f, -36.0f},
                                           Quaternion::Euler(35.0f, 0.0f, 0.0f));
  Camera* camera = cam->AddComponent<Camera>();
  camera->backgroundColor = Color(0.72f, 0.85f, 0.95f);
  camera->farClipPlane = 300.0f;

  GameObject* water = GameObject::Create("Water");
  water->transform()->set_localScale({20.0f, 1.0f, 20.0f});
  auto* wr = water->AddComponent<MeshRenderer>();
  wr->set_mesh(MeshKind::Plane);
  auto wm = std::make_shared<Material>("Water");
  wm->set_color(Color(0.12f, 0.45f, 0.75f));
  // The mask is black but for a white disc around texel (40, 30) with a radius of about 8.9
  // texels. The disc stays clear of the borders, so clamping repeats only black beyond the edges.
  auto mask = std::make_shared<Texture2D>(64, 64);
  mask->wrapMode = TextureWrapMode::Clamp;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float dx = x - 40.0f, dy = y - 30.0f;
      mask->SetPixel(x, y, dx * dx + dy * dy < 80.0f ? Color::white : Color::black);
    }
  mask->Apply();
  wm->SetTexture(water::kMaskTex, mask);
  wm->SetFloat(water::kMaskMinX, -40.0f);
  wm->SetFloat(water::kMaskMinZ, -20.0f);
  wm->SetFloat(water::kMaskSizeX, 80.0f);
  wm->SetFloat(water::kMaskSizeZ, 80.0f);
  wr->set_sharedMaterial(wm);

  // One material is shared by all the crates and the tint goes into instanceColor, which lets them
  // be drawn as instances; a material for each crate would defeat that.
  auto crate = std::make_shared<Material>("Lit");
  crate->set_color(Color(0.95f, 0.75f, 0.45f));
  for (int i = 0; i < kBoxes; ++i) {
    GameObject* go = GameObject::Create("Crate");
    // The remainder picks the column and the quotient the row: i = 85 gives column 5, row 1, so x
    // = -35 and z = -8.4. Columns are 1 unit apart and a crate's diagonal is about 0.85, so turned
    // neighbours don't touch.
    const float x = -40.0f + (i % 80) * 1.0f, z = -10.0f + (i / 80) * 1.6f;
    go->transform()->SetPositionAndRotation(
        {x, 0.35f, z}, Quaternion::Euler(0.0f, Random::Range(0.0f, 90.0f), 0.0f));
    go->transform()->set_localScale({0.6f, 0.7f, 0.6f});
    auto* r = go->AddComponent<MeshRenderer>();
    r->set_sharedMaterial(crate);
    r->instanceColor = Color::HSVToRGB(Random::Range(0.0f, 1.0f), 0.35f, 1.0f);
  }

  for (int i = 0; i < 6; ++i) {
    GameObject* go = GameObject::Create("Price");
    go->transform()->set_position({-20.0f + i * 8.0f, 2.0f, 0.0f + i * 6.0f});
    auto* label = go->AddComponent<WorldLabel>();
    // The six labels read 25 to 150 in steps of 25.
    label->text = std::to_string((i + 1) * 25);
    label->icon = "cash";
    label->backgroundColor = Color(0.0f, 0.0f, 0.0f, 0.45f);
  }

  GameObject* canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
  canvasGo->AddComponent<Canvas>();
  canvasGo->AddComponent<CanvasScaler>()->referenceResolution = Vector2(1080.0f, 1920.0f);
  Transform* root = canvasGo->transform();
  auto* bar = Widget("Bar", root, {0.5f, 1.0f}, {0.0f, -90.0f}, {900.0f, 120.0f})
                  ->gameObject()
                  ->AddComponent<Image>();
  bar->color = Color(0.0f, 0.0f, 0.0f, 0.5f);
  auto* cash = Widget("Cash", root, {0.5f, 1.0f}, {-360.0f, -90.0f}, {90.0f, 90.0f})
                   ->gameObject()
                   ->AddComponent<Image>();
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "cash";
  cash->sprite = sprite;
  auto* text = Widget("Amount", root, {0.5f, 1.0f}, {40.0f, -90.0f}, {600.0f, 100.0f})
                   ->gameObject()
                   ->AddComponent<Text>();
  text->text = "12,345";
  text->fontSize = 70;
  text->color = Color::white;
  text->alignment = TextAnchor::MiddleLeft;
}

// The ranges are width, height and MSAA samples, in the order of the Args below. The world is
// ticked once before timing and not again, so the loop draws a still scene and measures rendering
// alone.
void BM_Frame(benchmark::State& state) {
  OffscreenSettings s;
  s.width = static_cast<int>(state.range(0));
  s.height = static_cast<int>(state.range(1));
  s.msaaSamples = static_cast<int>(state.range(2));
  OffscreenRenderer shot;
  std::string error;
  if (!shot.Open(s, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  BuildScene();
  World::Get().Tick(1.0f / 60.0f);
  shot.Render();  // first uploads out of the way
  shot.Finish();
  for (auto _ : state) {
    shot.Render();
    // Waiting inside the loop counts the drawing itself; without it the time would mostly cover
    // handing commands to the driver.
    shot.Finish();
  }
  state.counters["instances"] = shot.stats().instances;
  state.counters["drawCalls"] = shot.stats().drawCalls;
  state.SetLabel(shot.rendererDescription());
  // An empty variable counts as unset. The picture is taken after the timed loop and after the
  // counters are read, so it affects neither, and a failed write is only printed. All sizes share
  // one path, so filter the benchmarks to choose the one pictured.
  if (const char* file = std::getenv("TT_BENCH_SCREENSHOT"); file && *file) {
    if (!shot.RenderToPng(file, error)) std::fprintf(stderr, "%s\n", error.c_str());
  }
  // The renderer is still open here, since shot is destroyed only when the function returns.
  World::Get().Reset(true);
}
// width, height, MSAA samples
BENCHMARK(BM_Frame)
    ->Args({1280, 720, 4})
    ->Args({1280, 720, 0})
    ->Args({540, 960, 4})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  engine::Debug::SetEcho(false);
  benchmark::Initialize(&argc, argv);
  // Initialize removes the flags it knows from argv, so whatever is left is a mistyped option and
  // ends the program with 1 before anything runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
