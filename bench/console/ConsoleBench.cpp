// The log window's own costs: a log line taken in while it captures (every line the
// game writes pays it), and the list it draws from, which a shown window rebuilds each
// frame from every line kept (with Collapse on, the repeats folded).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/services/ScreenConsole.h"

namespace {

game::screenConsole* MakeConsole() {
  engine::Debug::SetEcho(false);
  engine::World::Get().Reset(true);
  return engine::GameObject::Create("Console")->AddComponent<game::screenConsole>();
}

void BM_ConsoleCapture(benchmark::State& state) {
  game::screenConsole* console = MakeConsole();
  const std::string line = "Level_Start_Level_Level 0";
  for (auto _ : state) {
    engine::Debug::Log(line);
    if (console->logs.size() >= 100000) console->Clear();
  }
  engine::World::Get().Reset(true);
}
BENCHMARK(BM_ConsoleCapture)->Unit(benchmark::kNanosecond);

// range(0): lines kept; range(1): Collapse on. Half the lines repeat the one before.
void BM_ConsoleShownLogs(benchmark::State& state) {
  game::screenConsole* console = MakeConsole();
  for (int i = 0; i < state.range(0); ++i)
    engine::Debug::Log(i % 2 == 0 ? "isDipping" : "line " + std::to_string(i / 4));
  console->collapse = state.range(1) != 0;
  for (auto _ : state) {
    auto shown = console->ShownLogs();
    benchmark::DoNotOptimize(shown.data());
  }
  engine::World::Get().Reset(true);
}
BENCHMARK(BM_ConsoleShownLogs)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
