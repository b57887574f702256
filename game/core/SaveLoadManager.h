#pragma once

#include <string>

#include "game/core/Save.h"

namespace game {

// The save file: one record in the data folder, rewritten whole at every saving
// trigger. A write goes to a temporary file first and replaces the old one
// atomically, so a crash or a full disk never leaves a broken save; a file that
// exists but cannot be read is set aside (never overwritten) and the game starts on
// defaults.
class SaveLoadManager {
 public:
  // The persistent data path followed by "/save.dat".
  static std::string SavePath();
  static bool Exists();
  // A save file is there and can be read (what the level's parts ask before they take
  // the saved state of the map).
  static bool Readable();
  // Builds the record from the live values and writes it; callers ignore the result.
  static game::Save Save();
  // False (and `save` empty) when there is no readable file.
  static bool Load(std::optional<game::Save>& save);
  // Deletes the file and every key-value entry.
  static void DeleteSave();

  // Raised after every write attempt (the trace and tests listen): the record and
  // whether it reached the disk.
  static inline Event<const game::Save&, bool> OnSaveWritten;

  // Gathers the record from the game data and the balances, as a write would.
  static game::Save Gather();
  // Writes `save` to SavePath() atomically; false (logged) when it failed.
  static bool WriteRecord(const game::Save& save);
};

}  // namespace game
