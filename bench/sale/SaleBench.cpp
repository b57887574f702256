// The cost of a headless frame of the game loop on map 0 while the boat sells a full
// hold of 250 pieces (the unlimited-hold booster's capacity) at the area's bin: the
// pieces leave one a frame, and 250 cash pick-ups come out one a frame and jump to the
// boat. The boat waits beside the bin (each pick-up flies its whole 0.5 s, about 30
// are in the air at once) or sits in it (each is taken as it appears). The same scene
// just before the sale is the baseline. One benchmark iteration is one frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/Session.h"
#include "engine/core/Debug.h"
#include "engine/core/Find.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/AtomicFile.h"
#include "game/boat/TrashController.h"
#include "game/core/Save.h"
#include "game/core/Tags.h"
#include "game/economy/Cash.h"
#include "game/map/Collectible.h"

namespace fs = std::filesystem;

namespace {

constexpr int kHold = 250;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kBeside = 8.0f;   // units from the bin's centre: out of its reach
constexpr int kSaleFrames = 250;  // one cash pick-up a frame

// Map 0 with its first area, a boat of the wide stacking layout holding 250 pieces,
// waiting `kBeside` from the bin.
struct Scene {
  fs::path dir;
  std::unique_ptr<app::Session> session;
  game::TrashController* hold = nullptr;
  engine::Rigidbody* rb = nullptr;
  engine::GameObject* bin = nullptr;

  bool Build(const char* name) {
    dir = fs::temp_directory_path() / ("tt-bench-sale-" + std::to_string(::getpid()) + "-" + name);
    fs::create_directories(dir);
    game::Save s;
    s.Version = TT_BENCH_VERSION;
    s.PaidAmounts = "0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0";
    s.unlocked = 0x01010101;
    s.mapId = 0;
    s.TutorialMode = 0;
    s.shipSizeRank = 5;
    engine::WriteFileAtomic(dir / "save.dat", game::SaveCodec::Encode(s));
    app::Options o;
    o.headless = true;
    o.dataDir = dir.string();
    session = std::make_unique<app::Session>(o);
    std::string error;
    if (!session->Setup(error)) return false;
    for (int i = 0; i < 90; ++i) session->Frame(kDt);  // start-up; the pieces rise
    hold = engine::FindObjectOfType<game::TrashController>();
    bin = engine::GameObject::FindWithTag(game::Tags::TrashBin);
    if (!hold || !bin) return false;
    rb = hold->GetComponent<engine::Rigidbody>();
    hold->SetCollecterSize(kHold);
    for (game::Collectible* c : engine::FindObjectsOfType<game::Collectible>()) {
      if (hold->trashCounter >= kHold) break;
      if (c->CompareTag(game::Tags::Enemy) && c->trashWeight == 1)
        hold->OnTriggerEnter(c->gameObject()->GetComponent<engine::Collider>());
    }
    Park(kBeside);
    for (int i = 0; i < 30; ++i) Frame(kBeside);  // the pieces settle into their spots
    return hold->trashCounter == kHold;
  }
  void Park(float gap) {
    rb->set_position(bin->transform()->position() + engine::Vector3(0, 0, gap));
    rb->set_velocity(engine::Vector3::zero);
  }
  double Frame(float gap) {
    Park(gap);  // the boat holds still
    auto t0 = std::chrono::steady_clock::now();
    session->Frame(kDt);
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count();
  }
  int InFlight() const {
    int n = 0;
    for (game::Cash* c : engine::FindObjectsOfType<game::Cash>()) n += c->collected ? 0 : 1;
    return n;
  }
  ~Scene() {
    if (session) session->Shutdown();
    session.reset();
    fs::remove_all(dir);
  }
};

void Report(benchmark::State& state, std::vector<double> seconds, int inFlight) {
  std::sort(seconds.begin(), seconds.end());
  if (seconds.empty()) return;
  state.counters["median_us"] = seconds[seconds.size() / 2] * 1e6;
  state.counters["p99_us"] = seconds[seconds.size() * 99 / 100] * 1e6;
  state.counters["in_flight_max"] = inFlight;
}

void BM_FrameBeforeTheSale(benchmark::State& state) {
  engine::Debug::SetEcho(false);
  Scene scene;
  if (!scene.Build("idle")) {
    state.SkipWithError("the scene did not build");
    return;
  }
  std::vector<double> seconds;
  for (auto _ : state) {
    const double s = scene.Frame(kBeside);
    state.SetIterationTime(s);
    seconds.push_back(s);
  }
  Report(state, seconds, scene.InFlight());
}

// range(0): 1 = the boat waits beside the bin, 0 = it sits in the bin.
void BM_FrameOfTheSale(benchmark::State& state) {
  engine::Debug::SetEcho(false);
  const bool beside = state.range(0) == 1;
  Scene scene;
  if (!scene.Build(beside ? "beside" : "in")) {
    state.SkipWithError("the scene did not build");
    return;
  }
  const float gap = beside ? kBeside : 0.0f;
  int sold = 0;
  engine::Connection counting =
      game::TrashController::OnSell.Connect([&sold](game::Collectible*) { ++sold; });
  // Beside the bin the contact is made by hand; in it, the physics makes it.
  if (beside) scene.hold->OnTriggerEnter(scene.bin->GetComponent<engine::Collider>());
  std::vector<double> seconds;
  int inFlight = 0;
  for (auto _ : state) {
    const double s = scene.Frame(gap);
    state.SetIterationTime(s);
    seconds.push_back(s);
    inFlight = std::max(inFlight, scene.InFlight());
  }
  if (sold != kHold || scene.hold->pendingRewards() > 0 || scene.hold->_inEmptyTrash)
    state.SkipWithError("the sale did not run to its end within the frames");
  Report(state, seconds, inFlight);
}

}  // namespace

BENCHMARK(BM_FrameBeforeTheSale)->Iterations(120)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOfTheSale)
    ->ArgName("beside")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(kSaleFrames + 10)  // the pieces, the pick-ups and the save
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
