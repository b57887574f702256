#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Session.h"
#include "engine/storage/AtomicFile.h"
#include "game/core/Save.h"

namespace bench {

// A save of a player on map 0 with its first `open` areas open and nothing cleared,
// written into `dir` for a session to start from.
inline game::Save MapZeroSave(int open) {
  game::Save s;
  s.Version = TT_BENCH_VERSION;
  s.PaidAmounts = "0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0";
  s.unlocked = 0x01010100 | ((1 << open) - 1);
  s.mapId = 0;
  s.TutorialMode = 0;
  return s;
}

inline void WriteSave(const std::filesystem::path& dir, const game::Save& s) {
  std::filesystem::create_directories(dir);
  engine::WriteFileAtomic(dir / "save.dat", game::SaveCodec::Encode(s));
}

// A headless session of the game on the data folder `dir`, set up; null (with the
// reason on standard error) when it cannot start.
inline std::unique_ptr<app::Session> StartSession(const std::filesystem::path& dir) {
  app::Options o;
  o.headless = true;
  o.dataDir = dir.string();
  auto session = std::make_unique<app::Session>(o);
  std::string error;
  if (!session->Setup(error)) {
    std::fprintf(stderr, "setup failed: %s\n", error.c_str());
    return nullptr;
  }
  return session;
}

}  // namespace bench
