// The frame of a full map as the player sees it: map 0 with all seven areas open, the
// autopilot sailing, drawn offscreen at 540 x 960 (4x MSAA) through the follow camera.
// Three ways: "plain" builds no scenery and turns the effects off (the sea as it was
// before the shores), "effects_off" builds the scenery but the player's switch hides it,
// "effects_on" draws it all. With Mesa's software renderer (the offscreen SDL driver
// without a GPU) the figures measure its rasteriser.
//
// On a busy machine the software rasteriser's worker threads wait for cores and the
// real time says little: LP_NUM_THREADS=0 rasterises on the calling thread, so the
// CPU column is the frame's whole cost.
//
// TT_BENCH_SCREENSHOT=<prefix> also writes each variant's last frame to
// <prefix>-<variant>.png.
//
// The counters give the pieces' blob shadows and the particles in the last frame; after
// the runs a line gives each variant's mean frame over the plain one (the effects drawn
// should stay within 1.5 times the plain sea).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../Sessions.h"
#include "app/Autopilot.h"
#include "engine/app/OffscreenRenderer.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace {

namespace fs = std::filesystem;
using engine::RenderSettings;

enum Variant { kPlain, kEffectsOff, kEffectsOn };
const char* kNames[] = {"plain", "effects_off", "effects_on"};
double meanFrameMs[3] = {0, 0, 0};  // each variant's drawn frame, for the ratios at the end

// Blob shadows in the frame just drawn: the quads of the one shadow mesh, if it draws.
int Shadows() {
  engine::GameObject* go = engine::GameObject::Find("PieceShadows");
  auto* r = go ? go->GetComponent<engine::MeshRenderer>() : nullptr;
  if (!r || !r->isActiveAndEnabled() || !r->mesh()) return 0;
  return static_cast<int>(r->mesh()->vertices().size() / 4);
}

void BM_FullMapFrame(benchmark::State& state) {
  const auto variant = static_cast<Variant>(state.range(0));
  engine::OffscreenSettings s;
  s.width = 540;
  s.height = 960;
  engine::OffscreenRenderer shot;
  std::string error;
  if (!shot.Open(s, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const fs::path dir = fs::temp_directory_path() /
                       ("tt-bench-look-" + std::to_string(::getpid()) + "-" + kNames[variant]);
  fs::remove_all(dir);
  bench::WriteSave(dir, bench::MapZeroSave(7));
  // Without the renderer flag the level builds as a headless run does: no scenery.
  if (variant == kPlain) RenderSettings::set_rendering(false);
  RenderSettings::set_effects(variant == kEffectsOn);
  std::unique_ptr<app::Session> session = bench::StartSession(dir);
  RenderSettings::set_rendering(true);
  if (!session) {
    state.SkipWithError("the game did not start");
    return;
  }
  auto pilot = std::make_unique<app::Autopilot>(nullptr, nullptr);
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < 300; ++i) {
    pilot->Step();
    session->Frame(dt);
  }
  // Some Prefs value may have set the switch while the game started.
  RenderSettings::set_effects(variant == kEffectsOn);
  shot.Render();
  shot.Finish();
  using Clock = std::chrono::steady_clock;
  Clock::duration drawing{};
  long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    pilot->Step();
    session->Frame(dt);
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    shot.Render();
    shot.Finish();
    drawing += Clock::now() - start;
    ++frames;
  }
  if (frames > 0)
    meanFrameMs[variant] =
        std::chrono::duration<double, std::milli>(drawing).count() / static_cast<double>(frames);
  state.counters["instances"] = shot.stats().instances;
  state.counters["drawCalls"] = shot.stats().drawCalls;
  state.counters["particles"] = shot.stats().particles;
  state.counters["shadows"] = Shadows();
  state.SetLabel(kNames[variant]);
  if (const char* prefix = std::getenv("TT_BENCH_SCREENSHOT"); prefix && *prefix) {
    const std::string file = std::string(prefix) + "-" + kNames[variant] + ".png";
    if (!shot.RenderToPng(file, error)) std::fprintf(stderr, "%s\n", error.c_str());
  }
  session->Shutdown();
  pilot.reset();
  session.reset();
  shot.Close();
  RenderSettings::set_effects(true);
  fs::remove_all(dir);
}
BENCHMARK(BM_FullMapFrame)
    ->Arg(kPlain)
    ->Arg(kEffectsOff)
    ->Arg(kEffectsOn)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  engine::Debug::SetEcho(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  if (meanFrameMs[kPlain] > 0)
    for (int v : {kEffectsOff, kEffectsOn})
      if (meanFrameMs[v] > 0)
        std::printf("%s over plain: %.1f / %.1f ms = %.2fx (goal: at most 1.5x)\n", kNames[v],
                    meanFrameMs[v], meanFrameMs[kPlain], meanFrameMs[v] / meanFrameMs[kPlain]);
  benchmark::Shutdown();
  return 0;
}
