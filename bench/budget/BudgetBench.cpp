// The performance budget, measured on this machine:
//  - one headless frame at 1, 4 and 7 open areas of map 0 while the autopilot collects
//    and sells (median, 99th percentile, mean; budget for 7 areas: median < 1.5 ms),
//    and at 7 areas again with all three boosters running the whole time (goal: within
//    10 % of the figure without), then with each booster alone; the frame time per
//    piece sold with and without them, and the 7-area frame with the boat lying still
//    (the same play with and without boosters) with none and with all three running,
//  - one save write in a running game (gather, encode, temporary file, rename),
//  - start-up: from starting the process to the main menu (budget < 200 ms headless),
//  - peak memory of a full map: 7 open areas, 3,500 pieces, autopilot playing
//    (budget < 150 MB headless),
//  - the level start: a full map (7 areas) loaded, then its first 300 frames as Play is
//    pressed and the pieces rise (goal: no frame over 4 ms; the median of five runs),
//    with the live objects, and
//    a returning player's start-up next to a new player's (goal: within 2x),
//  - an area opened in play: its frame and the worst of the 120 from it,
//  - the scale table: the 7-area frame with 1x, 2x, 3x and 5x the pieces per area
//    ("_TrashCount" raised by remote config), its median and the cost per piece (goal
//    at 5x: median < 2 ms, per piece within 1.5x of the 1x figure).
// Prints a table, and with --benchmark_out=FILE (as tools/run-bench.sh passes) writes
// the figures as JSON.
//   --startup alone measures only the start-ups (three rounds of seven each, in turns),
//   --area-opening only the area opened in play.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/Session.h"
#include "bench/Sessions.h"
#include "engine/core/Debug.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/AtomicFile.h"
#include "game/boosters/BoosterBase.h"
#include "game/boosters/BoosterManager.h"
#include "game/core/Save.h"
#include "game/core/SaveLoadManager.h"
#include "game/flow/GameManager.h"
#include "game/map/AreaController.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

namespace {

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Spread {
  double median = 0, p99 = 0, mean = 0;
  json Json() const { return {{"median_ms", median}, {"p99_ms", p99}, {"mean_ms", mean}}; }
};

Spread SpreadOf(std::vector<double> v) {
  Spread s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  s.median = v[v.size() / 2];
  s.p99 = v[std::min(v.size() - 1, v.size() * 99 / 100)];
  s.mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
  return s;
}

// A save on map 0 with the first `open` areas open and nothing cleared, a boat with a
// few upgrades so that it fills up and sells at a steady pace.
void WriteSave(const fs::path& dir, int open) {
  game::Save s = bench::MapZeroSave(open);
  s.shipRank = 6;
  s.shipSizeRank = 3;
  s.shipSpeedRank = 3;
  bench::WriteSave(dir, s);
}

// Which boosters run through the measured frames: bit i for booster i.
constexpr unsigned kAllBoosters = (1u << game::BoosterManager::kBoosterCount) - 1;

struct FrameFigures {
  int open = 0;
  unsigned boosters = 0;
  Spread frame;
  Spread save;
  long long sold = 0;
  double pilotWorstMs = 0;  // the autopilot's slowest step: one with its look at the level
};

// Starts every booster of `which` that is not running, through the booster manager, as
// a video would pay for it.
void KeepBoostersRunning(unsigned which) {
  game::BoosterManager* m = game::BoosterManager::Registered();
  for (int i = 0; m && i < game::BoosterManager::kBoosterCount; ++i)
    if (game::BoosterBase* b = m->Booster(i); b && (which >> i & 1u) && !b->activated)
      b->ActivateBooster(true);
}

// In-process: the game from the save, Play pressed by the autopilot, 5 s to settle, then
// 60 s of frames measured; then save writes in the running game. `boosters`: those
// run through the measured frames (started again outside them when one ends).
// `steer` false: the autopilot only presses Play, and the boat lies still through the
// measured frames (the same work with and without boosters, but theirs).
bool MeasureFrames(const fs::path& root, int open, unsigned boosters, FrameFigures& out,
                   int trashPerArea = 0, int frames = 3600, bool steer = true) {
  const fs::path dir = root / ("frames-" + std::to_string(open) + "-boosters-" +
                               std::to_string(boosters) + "-trash-" + std::to_string(trashPerArea));
  WriteSave(dir, open);
  if (trashPerArea > 0)
    std::ofstream(dir / "remote-config.json") << json{{"_TrashCount", trashPerArea}}.dump() << "\n";
  std::unique_ptr<app::Session> started = bench::StartSession(dir);
  if (!started) return false;
  app::Session& session = *started;
  // The player's input is not the game's cost: the autopilot decides outside the
  // measured frame, as a thumb on the screen would.
  auto pilot = std::make_unique<app::Autopilot>(nullptr, nullptr);
  const float dt = 1.0f / 60.0f;
  auto playing = [] {
    game::GameManager* gm = game::GameManager::Registered();
    return gm && gm->CurrentGameState() == game::GameState::PLAY;
  };
  for (int i = 0; i < 300; ++i) {
    if (steer || !playing()) pilot->Step();
    session.Frame(dt);
  }
  const long long soldBefore = pilot->piecesSold();
  std::vector<double> ms;
  ms.reserve(static_cast<std::size_t>(frames));
  for (int f = 0; f < frames; ++f) {
    const auto p0 = Clock::now();
    if (steer) pilot->Step();
    out.pilotWorstMs = std::max(out.pilotWorstMs, Ms(Clock::now() - p0));
    if (boosters) KeepBoostersRunning(boosters);
    const auto t0 = Clock::now();
    session.Frame(dt);
    ms.push_back(Ms(Clock::now() - t0));
  }
  out.open = open;
  out.boosters = boosters;
  out.frame = SpreadOf(ms);
  out.sold = pilot->piecesSold() - soldBefore;
  pilot.reset();
  std::vector<double> saves;
  for (int i = 0; i < 400; ++i) {
    const auto t0 = Clock::now();
    game::SaveLoadManager::Save();
    saves.push_back(Ms(Clock::now() - t0));
  }
  out.save = SpreadOf(saves);
  session.Shutdown();
  return true;
}

std::size_t LiveObjects() {
  std::size_t n = 0;
  for (engine::GameObject* go : engine::World::Get().allGameObjects()) n += go != nullptr;
  return n;
}

struct LevelStart {
  double loadMs = 0;  // set-up and frames up to the main menu: the loading screen's time
  int loadFrames = 0;
  double worstMs = 0, p99Ms = 0, totalMs = 0;
  std::size_t objects = 0;
  std::vector<double> frameMs;  // each of the 300 frames
};

// A returning player's full map: the session set up from a save with 7 open areas and
// its frames up to the main menu (the loading screen, the level built behind it), then
// the first 300 frames after, the autopilot pressing Play and sailing out (its
// decisions outside the measured frames).
bool MeasureLevelStart(const fs::path& root, LevelStart& out) {
  const fs::path dir = root / "level-start";
  WriteSave(dir, 7);
  const auto t0 = Clock::now();
  std::unique_ptr<app::Session> started = bench::StartSession(dir);
  if (!started) return false;
  app::Session& session = *started;
  auto inMenu = [] {
    game::GameManager* gm = game::GameManager::Registered();
    return gm && gm->CurrentGameState() == game::GameState::MAIN_MENU;
  };
  while (!inMenu() && out.loadFrames < 1200) {
    session.Frame(1.0f / 60.0f);
    ++out.loadFrames;
  }
  out.loadMs = Ms(Clock::now() - t0);
  if (!inMenu()) {
    std::fprintf(stderr, "the full map never reached the main menu\n");
    return false;
  }
  auto pilot = std::make_unique<app::Autopilot>(nullptr, nullptr);
  std::vector<double> ms;
  for (int f = 0; f < 300; ++f) {
    pilot->Step();
    const auto f0 = Clock::now();
    session.Frame(1.0f / 60.0f);
    ms.push_back(Ms(Clock::now() - f0));
  }
  out.worstMs = *std::max_element(ms.begin(), ms.end());
  out.p99Ms = SpreadOf(ms).p99;
  out.totalMs = std::accumulate(ms.begin(), ms.end(), 0.0);
  out.objects = LiveObjects();
  out.frameMs = ms;
  pilot.reset();
  session.Shutdown();
  return true;
}

// An area opened in play: a save with the first six areas of map 0 open, Play pressed and
// 5 s sailed, then the seventh opened as its paid price opens it, inside the frame that is
// measured, and the 120 frames from that one on. The worst of them, median of `runs`.
struct AreaOpening {
  double openingFrameMs = 0, worstMs = 0;
};
bool MeasureAreaOpening(const fs::path& root, int runs, AreaOpening& out) {
  std::vector<AreaOpening> all;
  for (int run = 0; run < runs; ++run) {
    const fs::path dir = root / ("area-opening-" + std::to_string(run));
    WriteSave(dir, 6);
    std::unique_ptr<app::Session> started = bench::StartSession(dir);
    if (!started) return false;
    app::Session& session = *started;
    auto pilot = std::make_unique<app::Autopilot>(nullptr, nullptr);
    for (int i = 0; i < 300; ++i) {
      pilot->Step();
      session.Frame(1.0f / 60.0f);
    }
    game::AreaController* areas = engine::FindObjectOfType<game::AreaController>();
    if (!areas || areas->areas.size() < 7) {
      std::fprintf(stderr, "map 0 has no seventh area to open\n");
      return false;
    }
    AreaOpening one;
    for (int f = 0; f < 120; ++f) {
      pilot->Step();
      const auto t0 = Clock::now();
      if (f == 0) areas->Unlock(6);
      session.Frame(1.0f / 60.0f);
      const double ms = Ms(Clock::now() - t0);
      if (f == 0) one.openingFrameMs = ms;
      one.worstMs = std::max(one.worstMs, ms);
    }
    all.push_back(one);
    pilot.reset();
    session.Shutdown();
  }
  std::sort(all.begin(), all.end(),
            [](const AreaOpening& a, const AreaOpening& b) { return a.worstMs < b.worstMs; });
  out = all[all.size() / 2];
  return true;
}

// Starts the executable headless and returns the wall time until it prints the main
// menu's state line, or a negative value when it never does.
double StartupMs(const fs::path& dataDir) {
  int pipeFd[2];
  if (::pipe(pipeFd) != 0) return -1;
  const auto t0 = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFd[1], STDOUT_FILENO);
    ::dup2(pipeFd[1], STDERR_FILENO);
    ::close(pipeFd[0]);
    ::close(pipeFd[1]);
    const std::string data = dataDir.string();
    ::execl(TT_EXE, TT_EXE, "--headless", "--seconds", "2", "--data-dir", data.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeFd[1]);
  std::string seen;
  char buf[4096];
  double at = -1;
  ssize_t n;
  while ((n = ::read(pipeFd[0], buf, sizeof buf)) > 0) {
    seen.append(buf, static_cast<std::size_t>(n));
    if (seen.find("MAIN_MENU") != std::string::npos) {
      at = Ms(Clock::now() - t0);
      break;
    }
  }
  ::kill(pid, SIGKILL);
  ::close(pipeFd[0]);
  ::waitpid(pid, nullptr, 0);
  return at;
}

// Seven start-ups, each from a fresh data folder: a new player's (openAreas 0) or one
// with a save of that many open areas. False when one never reached the main menu.
bool StartupRuns(const fs::path& dir, int openAreas, std::vector<double>& ms) {
  for (int i = 0; i < 7; ++i) {
    fs::remove_all(dir);
    if (openAreas > 0)
      WriteSave(dir, openAreas);
    else
      fs::create_directories(dir);
    const double one = StartupMs(dir);
    if (one < 0) {
      std::fprintf(stderr, "the game never reached the main menu\n");
      return false;
    }
    ms.push_back(one);
  }
  return true;
}

// Peak resident memory (MB) of the executable playing a full map for 20 s.
double PeakMemoryMb(const fs::path& dataDir) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    const std::string data = dataDir.string();
    ::execl(TT_EXE, TT_EXE, "--headless", "--autoplay", "--seconds", "20", "--data-dir",
            data.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

json Machine() {
  json m;
  m["cores"] = ::sysconf(_SC_NPROCESSORS_ONLN);
  std::ifstream cpu("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpu, line))
    if (line.rfind("model name", 0) == 0) {
      m["cpu"] = line.substr(line.find(':') + 2);
      break;
    }
  std::ifstream mem("/proc/meminfo");
  if (std::getline(mem, line)) m["memory"] = line.substr(line.find(':') + 1);
#if defined(__VERSION__)
  m["compiler"] = __VERSION__;
#endif
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outFile;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--benchmark_out=", 0) == 0) outFile = a.substr(std::strlen("--benchmark_out="));
  }
  engine::Debug::SetEcho(false);
  const fs::path root =
      fs::temp_directory_path() / ("tt-bench-budget-" + std::to_string(::getpid()));
  // --frames OPEN BOOSTERS [still]: only the frame figure of that many open areas with
  // those boosters (a bit mask) running, for a profile of one case.
  for (int i = 1; i + 2 < argc; ++i) {
    if (std::string(argv[i]) != "--frames") continue;
    FrameFigures f;
    // A further "still": the boat lies still through the measured frames.
    const bool still = i + 3 < argc && std::string(argv[i + 3]) == "still";
    if (!MeasureFrames(root, std::atoi(argv[i + 1]), static_cast<unsigned>(std::atoi(argv[i + 2])),
                       f, 0, 3600, !still))
      return 1;
    std::printf("%d areas, boosters %s: median %.3f ms, p99 %.3f ms, mean %.3f ms, %lld sold\n",
                f.open, argv[i + 2], f.frame.median, f.frame.p99, f.frame.mean, f.sold);
    fs::remove_all(root);
    return 0;
  }
  // --startup: only the start-ups, a new player's and a returning one's, in turns.
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) != "--startup") continue;
    std::vector<double> fresh, back;
    for (int round = 0; round < 3; ++round)
      if (!StartupRuns(root / "startup", 0, fresh) ||
          !StartupRuns(root / "startup-returning", 7, back))
        return 1;
    const double a = SpreadOf(fresh).median, b = SpreadOf(back).median;
    std::printf("start-up: new player %.1f ms, returning %.1f ms (median of %zu), %.2fx\n", a, b,
                fresh.size(), a > 0 ? b / a : 0.0);
    fs::remove_all(root);
    return 0;
  }
  // --area-opening: only the frames of an area opened in play.
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) != "--area-opening") continue;
    AreaOpening opening;
    if (!MeasureAreaOpening(root, 5, opening)) return 1;
    std::printf("area opened in play: its frame %.2f ms, worst of the 120 from it %.2f ms\n",
                opening.openingFrameMs, opening.worstMs);
    fs::remove_all(root);
    return 0;
  }
  // --level-start: only the level start, its frames in groups of 30 (worst and mean each).
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) != "--level-start") continue;
    LevelStart ls;
    if (!MeasureLevelStart(root, ls)) return 1;
    std::printf(
        "level start: loading %.1f ms in %d frames; worst %.2f ms, p99 %.2f ms, total %.1f ms\n",
        ls.loadMs, ls.loadFrames, ls.worstMs, ls.p99Ms, ls.totalMs);
    for (std::size_t g = 0; g < ls.frameMs.size(); g += 30) {
      const auto first = ls.frameMs.begin() + static_cast<std::ptrdiff_t>(g);
      const auto last =
          ls.frameMs.begin() + static_cast<std::ptrdiff_t>(std::min(g + 30, ls.frameMs.size()));
      std::printf("  frames %3zu-%3zu: worst %6.2f ms, mean %6.2f ms\n", g, g + 29,
                  *std::max_element(first, last),
                  std::accumulate(first, last, 0.0) / static_cast<double>(last - first));
    }
    for (std::size_t f = 0; f < ls.frameMs.size(); ++f)
      if (ls.frameMs[f] > 4.0) std::printf("  frame %zu: %.2f ms\n", f, ls.frameMs[f]);
    fs::remove_all(root);
    return 0;
  }
  json result;
  result["machine"] = Machine();

  std::printf("open areas | median frame | p99 frame | mean frame | pieces sold in 60 s\n");
  json frames = json::array();
  Spread save;
  Spread plain7, boosted7;
  long long plain7Sold = 0, boosted7Sold = 0;
  for (auto [open, boosters] :
       {std::pair{1, 0u}, {4, 0u}, {7, 0u}, {7, kAllBoosters}, {7, 1u}, {7, 2u}, {7, 4u}}) {
    FrameFigures f;
    if (!MeasureFrames(root, open, boosters, f)) return 1;
    const int running = std::popcount(boosters);
    std::string label;
    if (boosters == kAllBoosters)
      label = " + " + std::to_string(running) + " boosters";
    else if (boosters)
      label = " + booster " + std::to_string(std::countr_zero(boosters));
    std::printf("%10d%s | %9.3f ms | %6.3f ms | %7.3f ms | %lld\n", open, label.c_str(),
                f.frame.median, f.frame.p99, f.frame.mean, f.sold);
    json j = f.frame.Json();
    j["open_areas"] = open;
    j["boosters_running"] = running;
    if (running == 1) j["booster"] = std::countr_zero(boosters);
    j["pieces_sold"] = f.sold;
    frames.push_back(j);
    if (open == 7 && !boosters) {
      save = f.save, plain7 = f.frame, plain7Sold = f.sold;
      std::printf(
          "%*s   (the autopilot's slowest step, with its look at the level: %.3f ms, goal "
          "under 1 ms)\n",
          10, "", f.pilotWorstMs);
      result["autopilot_look_ms_7_areas"] = f.pilotWorstMs;
    }
    if (open == 7 && boosters == kAllBoosters) boosted7 = f.frame, boosted7Sold = f.sold;
    if (open == 7 && running == 1 && plain7.median > 0)
      std::printf("%*s   (booster %d alone: median %+.1f %%)\n", 10, "", std::countr_zero(boosters),
                  (f.frame.median / plain7.median - 1.0) * 100.0);
  }
  result["frame"] = frames;
  const double boosterCost =
      plain7.median > 0 ? (boosted7.median / plain7.median - 1.0) * 100.0 : 0.0;
  std::printf("boosters at 7 areas: median %+.1f %% (goal within 10 %%)\n", boosterCost);
  result["booster_cost_percent_7_areas"] = boosterCost;
  // What the boosters buy is more play: the frame per piece sold, and the boosters' own
  // cost where the play is the same (the boat lying still).
  if (plain7Sold > 0 && boosted7Sold > 0) {
    const double perPlain = plain7.median * 1000.0 * 3600.0 / static_cast<double>(plain7Sold);
    const double perBoosted = boosted7.median * 1000.0 * 3600.0 / static_cast<double>(boosted7Sold);
    std::printf(
        "frame time per piece sold at 7 areas: %.2f us without boosters, %.2f us with all three "
        "(%+.1f %%)\n",
        perPlain, perBoosted, (perBoosted / perPlain - 1.0) * 100.0);
    result["frame_us_per_piece_sold_7_areas"] = {{"none", perPlain}, {"all", perBoosted}};
  }
  FrameFigures idle, idleBoosted;
  if (!MeasureFrames(root, 7, 0, idle, 0, 3600, false) ||
      !MeasureFrames(root, 7, kAllBoosters, idleBoosted, 0, 3600, false))
    return 1;
  const double idleCost =
      idle.frame.median > 0 ? (idleBoosted.frame.median / idle.frame.median - 1.0) * 100.0 : 0.0;
  std::printf(
      "boat lying still at 7 areas: median %.3f ms without boosters, %.3f ms with all three "
      "(%+.1f %%)\n",
      idle.frame.median, idleBoosted.frame.median, idleCost);
  result["booster_cost_percent_7_areas_still"] = idleCost;
  result["frame_7_areas_still"] = {{"none", idle.frame.Json()}, {"all", idleBoosted.frame.Json()}};
  result["frame_budget_ms_7_areas"] = 1.5;
  std::printf("save write (7 open areas): median %.3f ms, p99 %.3f ms\n", save.median, save.p99);
  result["save_write"] = save.Json();

  std::vector<double> starts, returning;
  if (!StartupRuns(root / "startup", 0, starts)) return 1;
  const Spread start = SpreadOf(starts);
  std::printf("start-up to the main menu (new player, 7 runs): median %.1f ms, max %.1f ms\n",
              start.median, *std::max_element(starts.begin(), starts.end()));
  result["startup"] = {{"median_ms", start.median},
                       {"max_ms", *std::max_element(starts.begin(), starts.end())},
                       {"budget_ms", 200}};

  // A returning player: the save of a full map.
  if (!StartupRuns(root / "startup-returning", 7, returning)) return 1;
  const Spread ret = SpreadOf(returning);
  std::printf(
      "start-up to the main menu (returning player, full map, 7 runs): median %.1f ms, max "
      "%.1f ms, %.2fx a new player's (goal within 2x)\n",
      ret.median, *std::max_element(returning.begin(), returning.end()),
      start.median > 0 ? ret.median / start.median : 0.0);
  result["startup_returning"] = {
      {"median_ms", ret.median},
      {"max_ms", *std::max_element(returning.begin(), returning.end())},
      {"ratio_to_new_player", start.median > 0 ? ret.median / start.median : 0.0},
      {"goal_ratio", 2}};

  const fs::path full = root / "memory";
  WriteSave(full, 7);
  const double mb = PeakMemoryMb(full);
  if (mb < 0) {
    std::fprintf(stderr, "the full-map run failed\n");
    return 1;
  }
  std::printf("peak memory, full map (7 areas, autoplay 20 s): %.1f MB\n", mb);
  result["peak_memory"] = {{"mb", mb}, {"budget_mb", 150}};

  // After the memory figure: a forked child counts the pages of this process as well.
  // Five level starts, each in a fresh session: one run's worst frame is at the mercy of
  // whatever else the machine does, so the run with the median worst frame is reported,
  // with the spread of the worst frames.
  constexpr int kLevelStarts = 5;
  std::vector<LevelStart> starts5(kLevelStarts);
  for (LevelStart& one : starts5)
    if (!MeasureLevelStart(root, one)) return 1;
  std::sort(starts5.begin(), starts5.end(),
            [](const LevelStart& a, const LevelStart& b) { return a.worstMs < b.worstMs; });
  const LevelStart& ls = starts5[kLevelStarts / 2];
  std::printf(
      "level start (7 areas, median of %d): loading %.1f ms in %d frames, then 300 frames: worst "
      "%.2f ms (%.2f to %.2f over the runs), p99 %.2f ms, total %.1f ms (goal: none over 4 ms); "
      "%zu live objects\n",
      kLevelStarts, ls.loadMs, ls.loadFrames, ls.worstMs, starts5.front().worstMs,
      starts5.back().worstMs, ls.p99Ms, ls.totalMs, ls.objects);
  result["level_start"] = {{"load_ms", ls.loadMs},
                           {"load_frames", ls.loadFrames},
                           {"worst_ms", ls.worstMs},
                           {"worst_ms_range", {starts5.front().worstMs, starts5.back().worstMs}},
                           {"runs", kLevelStarts},
                           {"p99_ms", ls.p99Ms},
                           {"total_ms", ls.totalMs},
                           {"frames", 300},
                           {"goal_worst_ms", 4},
                           {"live_objects", ls.objects}};

  AreaOpening opening;
  if (!MeasureAreaOpening(root, kLevelStarts, opening)) return 1;
  std::printf(
      "an area opened in play (the 7th of map 0, median of %d): its frame %.2f ms, worst of the "
      "120 from it %.2f ms\n",
      kLevelStarts, opening.openingFrameMs, opening.worstMs);
  result["area_opening"] = {{"frame_ms", opening.openingFrameMs},
                            {"worst_ms", opening.worstMs},
                            {"frames", 120},
                            {"runs", kLevelStarts}};

  // The scale table: 20 s of frames at each size, after the 5 s to settle.
  std::printf("scale (7 areas) | pieces | median frame | p99 frame | per piece\n");
  json scale = json::array();
  double perPiece1 = 0;
  for (int k : {1, 2, 3, 5}) {
    const int perArea = 500 * k;
    FrameFigures f;
    if (!MeasureFrames(root, 7, 0, f, perArea, 1200)) return 1;
    const int pieces = perArea * 7;
    const double perPieceUs = f.frame.median * 1000.0 / pieces;
    if (k == 1) perPiece1 = perPieceUs;
    std::printf("%14dx | %6d | %9.3f ms | %6.3f ms | %.4f us (%.2fx) | autopilot look %.3f ms\n", k,
                pieces, f.frame.median, f.frame.p99, perPieceUs,
                perPiece1 > 0 ? perPieceUs / perPiece1 : 0.0, f.pilotWorstMs);
    json j = f.frame.Json();
    j["scale"] = k;
    j["pieces"] = pieces;
    j["per_piece_us"] = perPieceUs;
    j["per_piece_ratio"] = perPiece1 > 0 ? perPieceUs / perPiece1 : 0.0;
    j["autopilot_look_ms"] = f.pilotWorstMs;
    scale.push_back(j);
  }
  result["scale"] = scale;

  fs::remove_all(root);
  if (!outFile.empty()) {
    std::ofstream(outFile) << result.dump(2) << "\n";
    std::printf("figures written to %s\n", outFile.c_str());
  }
  return 0;
}
