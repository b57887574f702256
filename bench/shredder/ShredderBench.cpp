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
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

#include "bench/Sessions.h"
#include "engine/core/Debug.h"
#include "engine/core/Find.h"
#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"
#include "game/flow/UIManager.h"
#include "game/minigames/MinigameManager.h"
#include "game/minigames/Shredder.h"
#include "game/ui/MainMenuUI.h"

namespace fs = std::filesystem;

namespace {

constexpr int kShredder = 5;
using Clock = std::chrono::steady_clock;

struct Game {
  fs::path dir;
  std::unique_ptr<app::Session> session;
  float dt = 1.0f / 60.0f;

  bool Start(const char* name) {
    engine::Debug::SetEcho(false);
    dir = fs::temp_directory_path() /
          ("tt-bench-shredder-" + std::to_string(::getpid()) + "-" + name);
    game::Save s = bench::MapZeroSave(1);
    s.BalanceCoin = 1000000;
    bench::WriteSave(dir, s);
    session = bench::StartSession(dir);
    if (!session) return false;
    Frames(30);
    auto* menu = dynamic_cast<game::MainMenuUI*>(game::UIManager::Instance()->MainMenuUI.get());
    if (!menu) return false;
    menu->PlayButton->onClick.Invoke();
    Frames(120);
    return true;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) session->Frame(dt);
  }
  static game::MinigameManager* Mgr() { return game::MinigameManager::Instance(); }
  static game::ShredderMiniGame* Shredder() {
    return engine::FindObjectOfType<game::ShredderMiniGame>();
  }
  bool Enter() {
    Mgr()->MiniGameScene(kShredder, 10, false);
    for (int i = 0; i < 10; ++i) {
      session->Frame(dt);
      auto* g = Shredder();
      if (g && g->started()) return true;
    }
    return false;
  }
  bool Leave() {
    Mgr()->MainScene();
    for (int i = 0; i < 10; ++i) {
      session->Frame(dt);
      if (!Mgr()->mainSwitchedOff() && !Mgr()->miniGameLoaded()) return true;
    }
    return false;
  }
  // Enters, taps to start and runs the countdown out of the way.
  game::ShredHand* EnterAndStart() {
    if (!Enter()) return nullptr;
    game::ShredderMiniGame* g = Shredder();
    g->noTimer = true;
    engine::InputFeed::PointerDown({540, 960});
    engine::InputFeed::PointerUp({540, 960});
    Frames(2);
    return g->_shredHand.get();
  }
  // Game seconds until `done` (at most `limit`), or -1.
  double Until(const std::function<bool()>& done, double limit = 20.0) {
    const double t0 = engine::Time::timeAsDouble();
    while (engine::Time::timeAsDouble() - t0 < limit) {
      if (done()) return engine::Time::timeAsDouble() - t0;
      session->Frame(dt);
    }
    return -1.0;
  }
  ~Game() {
    engine::InputFeed::PointerUp({540, 960});
    if (session) session->Shutdown();
    session.reset();
    fs::remove_all(dir);
  }
};

void Report(benchmark::State& state, std::vector<double> seconds) {
  std::sort(seconds.begin(), seconds.end());
  if (seconds.empty()) return;
  state.counters["median_us"] = seconds[seconds.size() / 2] * 1e6;
  state.counters["p99_us"] = seconds[seconds.size() * 99 / 100] * 1e6;
}

void BM_EnterTheShredder(benchmark::State& state) {
  Game g;
  if (!g.Start("enter")) return state.SkipWithError("the game did not start");
  std::vector<double> seconds;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const bool in = g.Enter();
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (!in) return state.SkipWithError("the shredder did not start");
    state.SetIterationTime(s);
    seconds.push_back(s);
    state.PauseTiming();
    g.Leave();
    g.Frames(5);
    state.ResumeTiming();
  }
  Report(state, seconds);
}

void BM_LeaveTheShredder(benchmark::State& state) {
  Game g;
  if (!g.Start("leave")) return state.SkipWithError("the game did not start");
  std::vector<double> seconds;
  for (auto _ : state) {
    state.PauseTiming();
    g.Enter();
    g.Frames(5);
    state.ResumeTiming();
    const auto t0 = Clock::now();
    const bool out = g.Leave();
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (!out) return state.SkipWithError("the sea did not come back");
    state.SetIterationTime(s);
    seconds.push_back(s);
  }
  Report(state, seconds);
}

// The finger held down the whole time: each object goes in whole, the hand is hurt,
// retreats and comes back with the next.
void BM_ShredderFrame(benchmark::State& state) {
  Game g;
  if (!g.Start("frame")) return state.SkipWithError("the game did not start");
  game::ShredHand* hand = g.EnterAndStart();
  if (!hand) return state.SkipWithError("the shredder did not start");
  engine::InputFeed::PointerDown({540, 960});
  g.Frames(60);
  std::vector<double> seconds;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    g.session->Frame(g.dt);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    seconds.push_back(s);
  }
  state.counters["segments_paid"] = hand->segmentsPaid;
  state.counters["hits"] = hand->hits;
  Report(state, seconds);
}

void BM_ShredderFeelAtFps(benchmark::State& state) {
  Game g;
  g.dt = 1.0f / static_cast<float>(state.range(0));
  if (!g.Start("feel")) return state.SkipWithError("the game did not start");
  game::ShredHand* hand = g.EnterAndStart();
  if (!hand) return state.SkipWithError("the shredder did not start");
  double toHit = 0, retreat = 0, release = 0, back = 0;
  int rounds = 0;
  for (auto _ : state) {
    // Held from a fresh object to the hit, then up; the retreat to the next object.
    engine::InputFeed::PointerDown({540, 960});
    toHit += g.Until([&] { return hand->_failedOnce; });
    engine::InputFeed::PointerUp({540, 960});
    retreat += g.Until([&] { return !hand->_failedOnce; });
    // Two segments in, lifted: the let-go two seconds after the second, the way back.
    engine::InputFeed::PointerDown({540, 960});
    g.Until([&] {
      const game::ShredObject* o = hand->holding();
      return o && o->_shrededSegmentCount >= game::ShredObject::kQuitSegment;
    });
    engine::InputFeed::PointerUp({540, 960});
    release += g.Until([&] { return hand->_winOnce; });
    back += g.Until([&] { return !hand->_winOnce; });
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
