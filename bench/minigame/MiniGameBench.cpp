// The claw machine's costs on map 0 with one open area: entering (from the call to
// the end of the first frame the mini-game ticks in, the scene's load included) and
// leaving (from the call to the frame the sea is back), and a frame of the machine
// while the claw drops ducks, next to a frame of the sea it replaces. One benchmark
// iteration is one entry, one exit or one frame.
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
#include "game/minigames/ClawMachine.h"
#include "game/minigames/MinigameManager.h"
#include "game/ui/MainMenuUI.h"

namespace fs = std::filesystem;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kClaw = 6;
using Clock = std::chrono::steady_clock;

struct Game {
  fs::path dir;
  std::unique_ptr<app::Session> session;

  bool Start(const char* name) {
    engine::Debug::SetEcho(false);
    dir = fs::temp_directory_path() /
          ("tt-bench-minigame-" + std::to_string(::getpid()) + "-" + name);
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
  // Frames until the machine has started; false when it never does.
  bool Enter() {
    Mgr()->MiniGameScene(kClaw, 10, false);
    for (int i = 0; i < 10; ++i) {
      session->Frame(kDt);
      auto* m = engine::FindObjectOfType<game::MiniGameMachine>();
      if (m && m->started()) return true;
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

void BM_EnterTheClawMachine(benchmark::State& state) {
  Game g;
  if (!g.Start("enter")) return state.SkipWithError("the game did not start");
  std::vector<double> seconds;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const bool in = g.Enter();
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (!in) return state.SkipWithError("the machine did not start");
    state.SetIterationTime(s);
    seconds.push_back(s);
    state.PauseTiming();
    g.Leave();
    g.Frames(5);
    state.ResumeTiming();
  }
  Report(state, seconds);
}

void BM_LeaveTheClawMachine(benchmark::State& state) {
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

// A frame of the sea on map 0: the baseline the machine's frame replaces.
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

// The machine running with the finger held down: a duck dropped every second, ducks
// falling and landing, bills flying to the label. The duck counter is raised so the
// game runs through the whole measurement.
void BM_ClawMachineFrame(benchmark::State& state) {
  Game g;
  if (!g.Start("claw") || !g.Enter()) return state.SkipWithError("the machine did not start");
  auto* ducks = engine::FindObjectOfType<game::DuckUI>();
  auto* machine = engine::FindObjectOfType<game::MiniGameMachine>();
  if (!ducks || !machine) return state.SkipWithError("no machine");
  ducks->duckCount = 1000;
  machine->noTimer = true;
  engine::InputFeed::PointerDown({540, 960});
  engine::InputFeed::PointerUp({540, 960});
  g.Frames(2);
  engine::InputFeed::PointerDown({540, 960});
  g.Frames(60);
  std::vector<double> seconds;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    g.session->Frame(kDt);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    seconds.push_back(s);
  }
  state.counters["ducks_dropped"] = machine->_gameMachineHand->dropped;
  Report(state, seconds);
}

}  // namespace

BENCHMARK(BM_EnterTheClawMachine)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeaveTheClawMachine)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeaFrame)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClawMachineFrame)->Iterations(900)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
