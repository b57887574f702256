#pragma once

#include <cstddef>
#include <string>

#include "game/core/Save.h"

namespace game {

// The save file: one record in the data folder, rewritten whole at every saving
// trigger. A write goes to a temporary file first and replaces the old one
// atomically, so a crash or a full disk never leaves a broken save. The record it
// replaces is kept as "save.dat.bak". A file that exists but cannot be read is set
// aside (never overwritten) and the backup is loaded; only when that fails too does
// the game start on defaults.
//
// When save.dat is a symbolic link, the file it leads to is the save: writes replace
// that file (its backup and temporaries sit next to it) and the link stays.
class SaveLoadManager {
 public:
  // Larger files are refused unread (a record is a few hundred bytes, a few KiB with a
  // long PaidAmounts), and so are larger records before they are written.
  static constexpr std::size_t kMaxFileBytes = 64 * 1024;

  // The persistent data path followed by "/save.dat".
  static std::string SavePath();
  // The previous record: the file SavePath() leads to, followed by ".bak".
  static std::string BackupPath();
  static bool Exists();
  // A save file or its backup is there and can be read (what the level's parts ask
  // before they take the saved state of the map).
  static bool Readable();
  // Builds the record from the live values and writes it; callers ignore the result.
  static game::Save Save();
  // False (and `save` empty) when neither the file nor its backup holds a record. A
  // record taken from the backup is written back as the file.
  static bool Load(std::optional<game::Save>& save);
  // Deletes the file, its backup and every key-value entry.
  static void DeleteSave();
  // Removes the temporary files of writers that were killed midway. For the start-up,
  // before the first write; returns how many were removed.
  static int RemoveStaleTemporaries();

  // Raised after every write attempt (the trace and tests listen): the record and
  // whether it reached the disk.
  static inline Event<const game::Save&, bool> OnSaveWritten;

  // Gathers the record from the game data and the balances, as a write would.
  static game::Save Gather();
  // Writes `save` to SavePath() atomically; false (logged) when it failed.
  static bool WriteRecord(const game::Save& save);
};

}  // namespace game
