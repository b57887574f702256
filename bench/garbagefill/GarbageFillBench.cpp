// The garbage fill's costs on map 0 with one open area: entering (from the call to the
// end of the first frame the mini-game ticks in, the scene's load and its 72 pieces
// included), leaving (from the call to the frame the sea is back), and a frame of the
// yard while trucks are filled and sent off (pieces sucked from the heap, shot through
// the air and tumbling in the bed, bills flying to the label). One benchmark iteration
// is one entry, one exit or one frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "bench/Sessions.h"
#include "engine/core/Debug.h"
#include "engine/core/Find.h"
#include "engine/input/InputFeed.h"
#include "game/flow/UIManager.h"
#include "game/minigames/GarbageBox.h"
#include "game/minigames/GarbeFillMiniGame.h"
#include "game/minigames/MinigameManager.h"
#include "game/ui/MainMenuUI.h"

namespace fs = std::filesystem;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kGarbageFill = 4;
constexpr int kSendAt = 22;  // pieces in the truck when the finger lifts
using Clock = std::chrono::steady_clock;

struct Game {
  fs::path dir;
  std::unique_ptr<app::Session> session;

  bool Start(const char* name) {
    engine::Debug::SetEcho(false);
    dir = fs::temp_directory_path() /
          ("tt-bench-garbagefill-" + std::to_string(::getpid()) + "-" + name);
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
    for (int i = 0; i < n; ++i) session->Frame(kDt);
  }
  static game::MinigameManager* Mgr() { return game::MinigameManager::Instance(); }
  // Frames until the yard has started; false when it never does.
  bool Enter() {
    Mgr()->MiniGameScene(kGarbageFill, 10, false);
    for (int i = 0; i < 10; ++i) {
      session->Frame(kDt);
      auto* g = engine::FindObjectOfType<game::GarbeFillMiniGame>();
      if (g && g->started()) return true;
    }
    return false;
  }
  bool Leave() {
    Mgr()->MainScene();
    for (int i = 0; i < 10; ++i) {
      session->Frame(kDt);
      if (!Mgr()->mainSwitchedOff() && !Mgr()->miniGameLoaded()) return true;
    }
    return false;
  }
  ~Game() {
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

void BM_EnterTheGarbageFill(benchmark::State& state) {
  Game g;
  if (!g.Start("enter")) return state.SkipWithError("the game did not start");
  std::vector<double> seconds;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const bool in = g.Enter();
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (!in) return state.SkipWithError("the garbage fill did not start");
    state.SetIterationTime(s);
    seconds.push_back(s);
    state.PauseTiming();
    g.Leave();
    g.Frames(5);
    state.ResumeTiming();
  }
  Report(state, seconds);
}

void BM_LeaveTheGarbageFill(benchmark::State& state) {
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

// The yard running without a countdown: the finger held while a truck loads and
// lifted at kSendAt pieces, so trucks keep filling, leaving and coming back.
void BM_GarbageFillFrame(benchmark::State& state) {
  Game g;
  if (!g.Start("frame") || !g.Enter()) return state.SkipWithError("the yard did not start");
  auto* fill = engine::FindObjectOfType<game::GarbeFillMiniGame>();
  game::GarbageBox* box = fill ? fill->_garbageBox.get() : nullptr;
  if (!box) return state.SkipWithError("no garbage box");
  fill->noTimer = true;
  engine::InputFeed::PointerDown({540, 960});
  engine::InputFeed::PointerUp({540, 960});
  g.Frames(70);  // pumping is allowed a second after the start
  bool down = false;
  std::vector<double> seconds;
  for (auto _ : state) {
    if (!down && box->_started && box->tempTrashCount < kSendAt) {
      engine::InputFeed::PointerDown({540, 960});
      down = true;
    } else if (down && box->tempTrashCount >= kSendAt) {
      engine::InputFeed::PointerUp({540, 960});
      down = false;
    }
    const auto t0 = Clock::now();
    g.session->Frame(kDt);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    seconds.push_back(s);
  }
  state.counters["pieces_pumped"] = box->piecesPumped;
  state.counters["trucks_sent"] = box->trucksSent;
  Report(state, seconds);
}

// A frame of the sea on map 0: the baseline the yard's frame replaces.
void BM_SeaFrame(benchmark::State& state) {
  Game g;
  if (!g.Start("sea")) return state.SkipWithError("the game did not start");
  std::vector<double> seconds;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    g.session->Frame(kDt);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    seconds.push_back(s);
  }
  Report(state, seconds);
}

}  // namespace

BENCHMARK(BM_EnterTheGarbageFill)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeaveTheGarbageFill)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeaFrame)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GarbageFillFrame)->Iterations(900)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
