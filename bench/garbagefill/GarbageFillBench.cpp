// The garbage fill's costs on map 0 with one open area: entering (from the call to the
// end of the first frame the mini-game ticks in, the scene's load and its 72 pieces
// included), leaving (from the call to the frame the sea is back), and a frame of the
// yard while trucks are filled and sent off (pieces sucked from the heap, shot through
// the air and tumbling in the bed, bills flying to the label). One benchmark iteration
// is one entry, one exit or one frame.
#include <benchmark/benchmark.h>

#include "bench/MiniGameBench.h"
#include "engine/core/Find.h"
#include "engine/input/InputFeed.h"
#include "game/minigames/GarbageBox.h"
#include "game/minigames/GarbeFillMiniGame.h"

namespace {

constexpr int kSendAt = 22;  // pieces in the truck when the finger lifts

const bench::MiniGameBenchSetup kGarbageFill{"garbagefill", 4, 1,
                                             bench::MiniGameStarted<game::GarbeFillMiniGame>,
                                             "the garbage fill did not start"};

void BM_EnterTheGarbageFill(benchmark::State& state) {
  bench::TimeEntering(state, kGarbageFill);
}

void BM_LeaveTheGarbageFill(benchmark::State& state) {
  bench::TimeLeaving(state, kGarbageFill);
}

// The yard running without a countdown: the finger held while a truck loads and
// lifted at kSendAt pieces, so trucks keep filling, leaving and coming back.
void BM_GarbageFillFrame(benchmark::State& state) {
  bench::MiniGameRun g(kGarbageFill);
  if (!g.Start("frame") || !g.Enter()) return state.SkipWithError("the yard did not start");
  auto* fill = engine::FindObjectOfType<game::GarbeFillMiniGame>();
  game::GarbageBox* box = fill ? fill->_garbageBox.get() : nullptr;
  if (!box) return state.SkipWithError("no garbage box");
  fill->noTimer = true;
  g.TapToStart();
  g.Frames(68);  // pumping is allowed a second after the start
  bool down = false;
  const auto seconds = bench::TimeFrames(state, g, [&] {
    if (!down && box->_started && box->tempTrashCount < kSendAt) {
      engine::InputFeed::PointerDown(bench::kScreenMiddle);
      down = true;
    } else if (down && box->tempTrashCount >= kSendAt) {
      engine::InputFeed::PointerUp(bench::kScreenMiddle);
      down = false;
    }
  });
  state.counters["pieces_pumped"] = box->piecesPumped;
  state.counters["trucks_sent"] = box->trucksSent;
  bench::Report(state, seconds);
}

// A frame of the sea on map 0: the baseline the yard's frame replaces.
void BM_SeaFrame(benchmark::State& state) {
  bench::TimeSeaFrames(state, kGarbageFill);
}

}  // namespace

BENCHMARK(BM_EnterTheGarbageFill)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeaveTheGarbageFill)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeaFrame)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GarbageFillFrame)->Iterations(900)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
