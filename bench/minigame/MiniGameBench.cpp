// The claw machine's costs on map 0 with one open area: entering (from the call to
// the end of the first frame the mini-game ticks in, the scene's load included) and
// leaving (from the call to the frame the sea is back), and a frame of the machine
// while the claw drops ducks, next to a frame of the sea it replaces. One benchmark
// iteration is one entry, one exit or one frame.
#include "bench/MiniGameBench.h"

#include <benchmark/benchmark.h>

#include "engine/core/Find.h"
#include "engine/input/InputFeed.h"
#include "game/minigames/ClawMachine.h"

namespace {

const bench::MiniGameBenchSetup kClaw{
    "minigame", 6, 1, bench::MiniGameStarted<game::MiniGameMachine>, "the machine did not start"};

void BM_EnterTheClawMachine(benchmark::State& state) {
  bench::TimeEntering(state, kClaw);
}

void BM_LeaveTheClawMachine(benchmark::State& state) {
  bench::TimeLeaving(state, kClaw);
}

// A frame of the sea on map 0: the baseline the machine's frame replaces.
void BM_SeaFrame(benchmark::State& state) {
  bench::TimeSeaFrames(state, kClaw);
}

// The machine running with the finger held down: a duck dropped every second, ducks
// falling and landing, bills flying to the label. The duck counter is raised so the
// game runs through the whole measurement.
void BM_ClawMachineFrame(benchmark::State& state) {
  bench::MiniGameRun g(kClaw);
  if (!g.Start("claw") || !g.Enter()) return state.SkipWithError("the machine did not start");
  auto* ducks = engine::FindObjectOfType<game::DuckUI>();
  auto* machine = engine::FindObjectOfType<game::MiniGameMachine>();
  if (!ducks || !machine) return state.SkipWithError("no machine");
  ducks->duckCount = 1000;
  machine->noTimer = true;
  g.TapToStart();
  engine::InputFeed::PointerDown(bench::kScreenMiddle);
  g.Frames(60);
  const auto seconds = bench::TimeFrames(state, g);
  state.counters["ducks_dropped"] = machine->_gameMachineHand->dropped;
  bench::Report(state, seconds);
}

}  // namespace

BENCHMARK(BM_EnterTheClawMachine)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeaveTheClawMachine)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeaFrame)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClawMachineFrame)->Iterations(900)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
