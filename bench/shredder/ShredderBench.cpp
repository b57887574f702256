// The shredder's costs on map 0 with one open area: entering (from the call to the end
// of the first frame the game ticks in, the scene's load included), leaving (from the
// call to the frame the sea is back), and a frame of the shredder with the finger held
// down, so objects go in segment by segment, bills fly and the hand is hurt again and
// again. One benchmark iteration is one entry, one exit or one frame.
//
// Its feel at 30, 60 and 144 frames a second, in game seconds (counters, no wall time):
// from a new object in the hand to the hurt hand with the finger held, the slow retreat
// that follows, and the fast return after a let-go; the hand's moves take a fraction of
// the way per frame, so they differ a little with the frame rate.
#include <benchmark/benchmark.h>

#include <functional>

#include "bench/MiniGameBench.h"
#include "engine/core/Find.h"
#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"
#include "game/minigames/Shredder.h"

namespace {

const bench::MiniGameBenchSetup kShredder{
    "shredder", 5, 1, bench::MiniGameStarted<game::ShredderMiniGame>, "the shredder did not start"};

// Enters, taps to start and runs the countdown out of the way; the hand, or null when
// the shredder never started.
game::ShredHand* EnterAndStart(bench::MiniGameRun& g) {
  if (!g.Enter()) return nullptr;
  auto* shredder = engine::FindObjectOfType<game::ShredderMiniGame>();
  shredder->noTimer = true;
  g.TapToStart();
  return shredder->_shredHand.get();
}

// Game seconds until `done` (at most `limit`), or -1.
double Until(bench::MiniGameRun& g, const std::function<bool()>& done, double limit = 20.0) {
  const double t0 = engine::Time::timeAsDouble();
  while (engine::Time::timeAsDouble() - t0 < limit) {
    if (done()) return engine::Time::timeAsDouble() - t0;
    g.Frame();
  }
  return -1.0;
}

void BM_EnterTheShredder(benchmark::State& state) {
  bench::TimeEntering(state, kShredder);
}

void BM_LeaveTheShredder(benchmark::State& state) {
  bench::TimeLeaving(state, kShredder);
}

// The finger held down the whole time: each object goes in whole, the hand is hurt,
// retreats and comes back with the next.
void BM_ShredderFrame(benchmark::State& state) {
  bench::MiniGameRun g(kShredder);
  if (!g.Start("frame")) return state.SkipWithError("the game did not start");
  game::ShredHand* hand = EnterAndStart(g);
  if (!hand) return state.SkipWithError("the shredder did not start");
  engine::InputFeed::PointerDown(bench::kScreenMiddle);
  g.Frames(60);
  const auto seconds = bench::TimeFrames(state, g);
  state.counters["segments_paid"] = hand->segmentsPaid;
  state.counters["hits"] = hand->hits;
  bench::Report(state, seconds);
}

void BM_ShredderFeelAtFps(benchmark::State& state) {
  bench::MiniGameRun g(kShredder);
  g.dt = 1.0f / static_cast<float>(state.range(0));
  if (!g.Start("feel")) return state.SkipWithError("the game did not start");
  game::ShredHand* hand = EnterAndStart(g);
  if (!hand) return state.SkipWithError("the shredder did not start");
  double toHit = 0, retreat = 0, release = 0, back = 0;
  int rounds = 0;
  for (auto _ : state) {
    // Held from a fresh object to the hit, then up; the retreat to the next object.
    engine::InputFeed::PointerDown(bench::kScreenMiddle);
    toHit += Until(g, [&] { return hand->_failedOnce; });
    engine::InputFeed::PointerUp(bench::kScreenMiddle);
    retreat += Until(g, [&] { return !hand->_failedOnce; });
    // Two segments in, lifted: the let-go two seconds after the second, the way back.
    engine::InputFeed::PointerDown(bench::kScreenMiddle);
    Until(g, [&] {
      const game::ShredObject* o = hand->holding();
      return o && o->_shrededSegmentCount >= game::ShredObject::kQuitSegment;
    });
    engine::InputFeed::PointerUp(bench::kScreenMiddle);
    release += Until(g, [&] { return hand->_winOnce; });
    back += Until(g, [&] { return !hand->_winOnce; });
    ++rounds;
  }
  state.counters["hold_to_hit_s"] = toHit / rounds;
  state.counters["retreat_s"] = retreat / rounds;
  state.counters["second_segment_to_letgo_s"] = release / rounds;
  state.counters["return_s"] = back / rounds;
}

}  // namespace

BENCHMARK(BM_EnterTheShredder)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeaveTheShredder)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShredderFrame)->Iterations(900)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShredderFeelAtFps)->Arg(30)->Arg(60)->Arg(144)->Iterations(3);

BENCHMARK_MAIN();
