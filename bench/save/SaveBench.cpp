// One save write (gather the record, encode it, write a temporary file, replace the
// old one) and one load. The pay spot rewrites the file 25 times a second, so a write
// must stay far below a millisecond.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "game/core/SaveLoadManager.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path dir;
  Folder() {
    dir = fs::temp_directory_path() / ("tt-bench-save-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::Application::set_persistentDataPath(dir.string());
    engine::Debug::SetEcho(false);
  }
  ~Folder() { fs::remove_all(dir); }
};

void BM_SaveWrite(benchmark::State& state) {
  Folder folder;
  for (auto _ : state) {
    game::Save s = game::SaveLoadManager::Save();
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_SaveLoad(benchmark::State& state) {
  Folder folder;
  game::SaveLoadManager::Save();
  for (auto _ : state) {
    std::optional<game::Save> s;
    bool ok = game::SaveLoadManager::Load(s);
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_SaveLoad)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
