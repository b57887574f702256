#pragma once

// What the mini-game benchmarks share: a session sailing on map 0 with money to spend,
// entering one mini-game and leaving it, and the timed loops for an entry, an exit
// and a frame, whose figures every one of them reports the same way.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/Sessions.h"
#include "engine/core/Debug.h"
#include "engine/core/Find.h"
#include "engine/input/InputFeed.h"
#include "game/flow/UIManager.h"
#include "game/minigames/MinigameManager.h"
#include "game/ui/MainMenuUI.h"

namespace bench {

using Clock = std::chrono::steady_clock;

// Where the benches tap and hold the finger.
inline constexpr engine::Vector2 kScreenMiddle{540, 960};

// True once the mini-game of type `MiniGame` is in the scene and has started.
template <class MiniGame>
bool MiniGameStarted() {
  auto* g = engine::FindObjectOfType<MiniGame>();
  return g && g->started();
}

// One bench's mini-game: `name` goes into the data folders' names, `miniGame` is the
// number MinigameManager::MiniGameScene takes, `openAreas` the areas the save opens,
// `started` tells when the entry is done, `notStarted` is the error when it never is.
struct MiniGameBenchSetup {
  const char* name;
  int miniGame;
  int openAreas;
  bool (*started)();
  const char* notStarted;
};

// A headless session on its own data folder, at sea after the main menu's play button,
// that enters the bench's mini-game and leaves it. Shutting down releases the pointer
// and removes the folder.
class MiniGameRun {
 public:
  explicit MiniGameRun(const MiniGameBenchSetup& setup) : setup_(setup) {}
  MiniGameRun(const MiniGameRun&) = delete;
  MiniGameRun& operator=(const MiniGameRun&) = delete;
  ~MiniGameRun() {
    engine::InputFeed::PointerUp(kScreenMiddle);
    if (session) session->Shutdown();
    session.reset();
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }

  std::filesystem::path dir;
  std::unique_ptr<app::Session> session;
  float dt = 1.0f / 60.0f;  // the frame step; set it before Start

  // `run` tells this run's folder from the others of the same bench.
  bool Start(const char* run) {
    engine::Debug::SetEcho(false);
    dir = std::filesystem::temp_directory_path() /
          (std::string("tt-bench-") + setup_.name + "-" + std::to_string(::getpid()) + "-" + run);
    game::Save s = MapZeroSave(setup_.openAreas);
    s.BalanceCoin = 1000000;
    WriteSave(dir, s);
    session = StartSession(dir);
    if (!session) return false;
    Frames(30);
    auto* menu = dynamic_cast<game::MainMenuUI*>(game::UIManager::Instance()->MainMenuUI.get());
    if (!menu) return false;
    menu->PlayButton->onClick.Invoke();
    Frames(120);
    return true;
  }
  void Frame() { session->Frame(dt); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  static game::MinigameManager* Mgr() { return game::MinigameManager::Instance(); }
  // Frames until the mini-game has started; false when it never does.
  bool Enter() {
    Mgr()->MiniGameScene(setup_.miniGame, 10, false);
    for (int i = 0; i < 10; ++i) {
      Frame();
      if (setup_.started()) return true;
    }
    return false;
  }
  // Frames until the sea is back; false when it never is.
  bool Leave() {
    Mgr()->MainScene();
    for (int i = 0; i < 10; ++i) {
      Frame();
      if (!Mgr()->mainSwitchedOff() && !Mgr()->miniGameLoaded()) return true;
    }
    return false;
  }
  // The first tap, which starts the game, and the two frames it takes to land.
  void TapToStart() {
    engine::InputFeed::PointerDown(kScreenMiddle);
    engine::InputFeed::PointerUp(kScreenMiddle);
    Frames(2);
  }

 private:
  MiniGameBenchSetup setup_;
};

// The median and 99th percentile of the timed iterations, in microseconds.
inline void Report(benchmark::State& state, std::vector<double> seconds) {
  std::sort(seconds.begin(), seconds.end());
  if (seconds.empty()) return;
  state.counters["median_us"] = seconds[seconds.size() / 2] * 1e6;
  state.counters["p99_us"] = seconds[seconds.size() * 99 / 100] * 1e6;
}

// Each iteration one frame, timed on its own; `before` runs untimed ahead of each.
// Returns the frames' times for Report.
template <class Before>
std::vector<double> TimeFrames(benchmark::State& state, MiniGameRun& g, Before&& before) {
  std::vector<double> seconds;
  for (auto _ : state) {
    before();
    const auto t0 = Clock::now();
    g.Frame();
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    seconds.push_back(s);
  }
  return seconds;
}

inline std::vector<double> TimeFrames(benchmark::State& state, MiniGameRun& g) {
  return TimeFrames(state, g, [] {});
}

// Each iteration one entry, from the call to the end of the first frame the mini-game
// has started in; the way back to the sea between them is not timed.
inline void TimeEntering(benchmark::State& state, const MiniGameBenchSetup& setup) {
  MiniGameRun g(setup);
  if (!g.Start("enter")) return state.SkipWithError("the game did not start");
  std::vector<double> seconds;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const bool in = g.Enter();
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (!in) return state.SkipWithError(setup.notStarted);
    state.SetIterationTime(s);
    seconds.push_back(s);
    state.PauseTiming();
    g.Leave();
    g.Frames(5);
    state.ResumeTiming();
  }
  Report(state, seconds);
}

// Each iteration one exit, from the call to the frame the sea is back; the entry
// before it is not timed.
inline void TimeLeaving(benchmark::State& state, const MiniGameBenchSetup& setup) {
  MiniGameRun g(setup);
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

// Each iteration one frame of the sea with the bench's areas open: the baseline its
// mini-game's frame replaces.
inline void TimeSeaFrames(benchmark::State& state, const MiniGameBenchSetup& setup) {
  MiniGameRun g(setup);
  if (!g.Start("sea")) return state.SkipWithError("the game did not start");
  Report(state, TimeFrames(state, g));
}

}  // namespace bench
