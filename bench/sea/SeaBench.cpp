// The cost of one headless frame of the game loop (updates, routines, tweens, physics)
// on map 0 with 1 to 7 open areas of 500 pieces each, while the boat sails through
// them. Prints the median and 99th percentile per area count.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/Session.h"
#include "bench/Sessions.h"
#include "engine/core/Debug.h"
#include "engine/core/Find.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/AtomicFile.h"
#include "game/boat/PlayerShip.h"
#include "game/core/Save.h"
#include "game/core/Tags.h"

namespace fs = std::filesystem;

int main() {
  engine::Debug::SetEcho(false);
  const fs::path root = fs::temp_directory_path() / ("tt-bench-sea-" + std::to_string(::getpid()));
  std::printf("open areas | pieces | median frame (ms) | p99 frame (ms)\n");
  for (int open = 1; open <= 7; ++open) {
    const fs::path dir = root / std::to_string(open);
    bench::WriteSave(dir, bench::MapZeroSave(open));

    std::unique_ptr<app::Session> started = bench::StartSession(dir);
    if (!started) return 1;
    app::Session& session = *started;
    for (int i = 0; i < 90; ++i) session.Frame(1.0f / 60.0f);  // start-up, pieces rise
    auto* ship = engine::FindObjectOfType<game::PlayerShip>();
    auto* rb = ship ? ship->GetComponent<engine::Rigidbody>() : nullptr;
    std::vector<double> ms;
    int pieces = 0;
    for (engine::GameObject* go : engine::World::Get().allGameObjects())
      if (go && go->CompareTag(game::Tags::Enemy)) ++pieces;
    for (int f = 0; f < 900; ++f) {
      // Sail back and forth across the open areas at full speed.
      if (rb) {
        const float phase = static_cast<float>(f % 600) / 600.0f;
        const engine::Vector3 dir =
            phase < 0.5f ? engine::Vector3(-0.9f, 0, -0.43f) : engine::Vector3(0.9f, 0, 0.43f);
        rb->set_velocity(dir * 8.3f);
      }
      auto t0 = std::chrono::steady_clock::now();
      session.Frame(1.0f / 60.0f);
      auto t1 = std::chrono::steady_clock::now();
      ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    session.Shutdown();
    std::sort(ms.begin(), ms.end());
    std::printf("%10d | %6d | %17.3f | %14.3f\n", open, pieces, ms[ms.size() / 2],
                ms[ms.size() * 99 / 100]);
  }
  fs::remove_all(root);
  return 0;
}
