// One frame of a scene with 1,500 running tweens (moves, scales, value tweens and a
// few looping sequences), against the same scene with none.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

constexpr int kMoves = 600;
constexpr int kScales = 400;
constexpr int kValues = 300;
constexpr int kSequences = 40;  // of 5 tweens each: 200
constexpr float kFrame = 1.0f / 60.0f;

// The value tweens add into this and the benchmark reads it after its loop, so the work of their
// callbacks counts as used.
float g_sink = 0.0f;

// Objects for every tween; with `tweens` also the 1,500 tweens, all looping forever.
void BuildScene(bool tweens) {
  Debug::SetEcho(false);
  World::Get().Reset(true);
  Tweens::SetCapacity(1500, 50);
  std::vector<Transform*> objects;
  // Both scenes get the same 1,040 objects (600 + 400 + 40), so the two benchmarks differ by their
  // tweens and not by their object count. The value tweens need no object.
  for (int i = 0; i < kMoves + kScales + kSequences; ++i)
    objects.push_back(GameObject::Create("o")->transform());
  if (!tweens) return;
  // Seven lengths from 0.5 to 2.0 seconds (i = 3 gives 1.25) spread the loop turns over many
  // frames instead of letting them all fall in one.
  auto duration = [](int i) { return 0.5f + static_cast<float>(i % 7) * 0.25f; };
  // Runs on through the loops below: moves take objects 0 to 599, scales 600 to 999 and sequences
  // 1000 to 1039, so none of them share an object.
  int o = 0;
  for (int i = 0; i < kMoves; ++i, ++o)
    DOMove(objects[o], Vector3(static_cast<float>(i), 3, 0), duration(i))
        .SetLoops(-1, LoopType::Yoyo)
        .SetEase(Ease::InOutSine);
  for (int i = 0; i < kScales; ++i, ++o)
    DOScale(objects[o], 1.5f, duration(i)).SetLoops(-1, LoopType::Yoyo);
  for (int i = 0; i < kValues; ++i)
    Tweens::To(0.0f, 1.0f, duration(i), [](float v) { g_sink += v; }).SetLoops(-1, LoopType::Yoyo);
  for (int i = 0; i < kSequences; ++i, ++o) {
    Transform* t = objects[o];
    // Join runs the turn beside the move before it, so one pass lasts 0.4 + 0.2 + 0.5 + 0.3 = 1.4
    // seconds.
    Tweens::CreateSequence()
        .Append(DOLocalMove(t, Vector3(0, 1, 0), 0.4f))
        .Join(DORotate(t, Vector3(0, 180, 0), 0.4f))
        .Append(DOScale(t, 1.2f, 0.2f))
        .Append(DOJump(t, Vector3(2, 0, 0), 1.0f, 1, 0.5f))
        .Append(DOPunchScale(t, Vector3(0.2f, 0.2f, 0.2f), 0.3f))
        .SetLoops(-1);
  }
  for (int i = 0; i < 10; ++i) World::Get().Tick(kFrame);  // everything started
}

void BM_FrameWith1500Tweens(benchmark::State& state) {
  BuildScene(true);
  for (auto _ : state) World::Get().Tick(kFrame);
  state.counters["tweens"] = static_cast<double>(Tweens::ActiveCount() - kSequences);
  benchmark::DoNotOptimize(g_sink);
  World::Get().Reset(true);
}
BENCHMARK(BM_FrameWith1500Tweens)->Unit(benchmark::kMicrosecond);

void BM_FrameWithoutTweens(benchmark::State& state) {
  BuildScene(false);
  for (auto _ : state) World::Get().Tick(kFrame);
  World::Get().Reset(true);
}
BENCHMARK(BM_FrameWithoutTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
