// What recording costs a frame (one with a pointer move, one without input) and how
// long a ten-minute replay file takes to read, with its size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/Replay.h"
#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"

namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60.0f;

void BM_RecordFrameWithInput(benchmark::State& state) {
  engine::Debug::SetEcho(false);
  app::Recorder r;
  r.Begin({});
  float x = 0;
  for (auto _ : state) {
    engine::InputFeed::PointerMove({x += 0.37f, 500.25f});
    r.FrameStart(kDt, 1080, 1920, 1.0f);
    r.FrameEnd();
    engine::Input::BeginFrame();  // the frame takes the event
  }
  r.Stop();
}
BENCHMARK(BM_RecordFrameWithInput)->Iterations(200000)->Unit(benchmark::kNanosecond);

void BM_RecordIdleFrame(benchmark::State& state) {
  app::Recorder r;
  r.Begin({});
  for (auto _ : state) {
    r.FrameStart(kDt, 1080, 1920, 1.0f);
    r.FrameEnd();
  }
  r.Stop();
}
BENCHMARK(BM_RecordIdleFrame)->Iterations(1000000)->Unit(benchmark::kNanosecond);

// Ten minutes at 60 frames a second with a drag on every other frame: about what the
// autopilot feeds.
void BM_LoadTenMinuteReplay(benchmark::State& state) {
  engine::Debug::SetEcho(false);
  const fs::path file =
      fs::temp_directory_path() / ("tt-bench-replay-" + std::to_string(::getpid()) + ".jsonl");
  {
    app::Recorder r;
    r.Begin({});
    std::string error;
    r.Attach(file.string(), error);
    for (int i = 0; i < 36000; ++i) {
      if (i % 2 == 0) engine::InputFeed::PointerMove({540.0f + static_cast<float>(i % 97), 400.5f});
      r.FrameStart(kDt, 1080, 1920, 1.0f);
      r.FrameEnd();
      engine::Input::BeginFrame();
    }
    r.Close(nlohmann::json::object());
    r.Stop();
  }
  for (auto _ : state) {
    app::ReplayFile replay;
    std::string error;
    bool ok = app::LoadReplay(file.string(), replay, error);
    benchmark::DoNotOptimize(ok);
  }
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(file));
  fs::remove(file);
}
BENCHMARK(BM_LoadTenMinuteReplay)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
