// The wreck crusher's costs on map 0 with two open areas: entering (from the call to
// the end of the first frame the game ticks in, the scene's build and load included),
// leaving (from the call to the frame the sea is back), and a frame of the yard while
// the press slams on the scrap the belt brings, bills flying to the label. One
// benchmark iteration is one entry, one exit or one frame.
#include <benchmark/benchmark.h>

#include "bench/MiniGameBench.h"
#include "engine/core/Find.h"
#include "engine/input/InputFeed.h"
#include "game/minigames/WreckMiniGame.h"

namespace {

const bench::MiniGameBenchSetup kCrusher{
    "crusher", 3, 2, bench::MiniGameStarted<game::WreckMiniGame>, "the crusher did not start"};

void BM_EnterTheWreckCrusher(benchmark::State& state) {
  bench::TimeEntering(state, kCrusher);
}

void BM_LeaveTheWreckCrusher(benchmark::State& state) {
  bench::TimeLeaving(state, kCrusher);
}

// A frame of the sea on map 0 with two open areas: the baseline the yard replaces.
void BM_SeaFrameTwoAreas(benchmark::State& state) {
  bench::TimeSeaFrames(state, kCrusher);
}

// The yard running with the finger held: items made at random pauses, riding the belt
// and crushed under the press, bills flying to the label. Without a countdown, so the
// game runs through the whole measurement.
void BM_WreckCrusherFrame(benchmark::State& state) {
  bench::MiniGameRun g(kCrusher);
  if (!g.Start("crusher") || !g.Enter()) return state.SkipWithError("the crusher did not start");
  auto* wreck = engine::FindObjectOfType<game::WreckMiniGame>();
  if (!wreck) return state.SkipWithError("no crusher");
  wreck->noTimer = true;
  g.TapToStart();
  engine::InputFeed::PointerDown(bench::kScreenMiddle);
  g.Frames(120);
  const auto seconds = bench::TimeFrames(state, g);
  if (auto* head = wreck->_crusher->crusherHead->GetComponent<game::CrusherHead>())
    state.counters["items_crushed"] = head->crushedItems;
  bench::Report(state, seconds);
}

}  // namespace

BENCHMARK(BM_EnterTheWreckCrusher)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeaveTheWreckCrusher)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeaFrameTwoAreas)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WreckCrusherFrame)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
