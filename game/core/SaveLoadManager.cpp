#include "game/core/SaveLoadManager.h"

#include <sys/stat.h>

#include <filesystem>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/GameData.h"

namespace game {

namespace {

namespace fs = std::filesystem;

// Where the save lives: the entry in the data folder and the file it leads to (the
// same unless the entry is a link), with that file's backup next to it.
struct SaveFiles {
  fs::path entry;
  fs::path file;
  fs::path backup;
};

SaveFiles Locate() {
  SaveFiles f;
  f.entry = SaveLoadManager::SavePath();
  std::string error;
  f.file = engine::ResolveFileLinks(f.entry, error);
  // A link loop: the entry itself is what a read refuses and a load sets aside.
  if (f.file.empty()) f.file = f.entry;
  f.backup = f.file;
  f.backup += ".bak";
  return f;
}

bool IsRegularFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// One file read as a record.
struct Attempt {
  enum { Missing, Record, Unusable } found = Missing;
  engine::ReadFailure failure = engine::ReadFailure::None;
  game::Save save;
  std::vector<uint8_t> bytes;
  std::string reason;  // why an Unusable file is not a record
};

Attempt ReadRecord(const fs::path& path) {
  Attempt a;
  engine::ReadResult r = engine::ReadFileBytes(path, SaveLoadManager::kMaxFileBytes);
  if (r.status == engine::ReadStatus::Missing) return a;
  a.found = Attempt::Unusable;
  a.failure = r.failure;
  if (!r.ok()) {
    const bool notASave =
        r.failure == engine::ReadFailure::NotAFile || r.failure == engine::ReadFailure::TooLarge;
    a.reason = notASave ? Format("not a save file: {0}", r.error) : r.error;
    return a;
  }
  try {
    a.save = SaveCodec::Decode(r.bytes);
  } catch (const std::exception& e) {
    a.reason = Format("not a save record: {0}", e.what());
    return a;
  }
  a.found = Attempt::Record;
  a.bytes = std::move(r.bytes);
  return a;
}

}  // namespace

std::string SaveLoadManager::SavePath() {
  return Application::persistentDataPath() + "/save.dat";
}

std::string SaveLoadManager::BackupPath() {
  return Locate().backup.string();
}

bool SaveLoadManager::Exists() {
  return IsRegularFile(SavePath());
}

bool SaveLoadManager::Readable() {
  std::optional<game::Save> save;
  return (Exists() || IsRegularFile(Locate().backup)) && Load(save);
}

game::Save SaveLoadManager::Gather() {
  return GameData::ToRecord();
}

bool SaveLoadManager::WriteRecord(const game::Save& save) {
  auto fail = [&save](const std::string& why) {
    Debug::LogError(Format("Save could not be written, the previous file is kept: {0}", why));
    OnSaveWritten.Invoke(save, false);
    return false;
  };
  std::vector<uint8_t> bytes;
  try {
    bytes = SaveCodec::Encode(save);
  } catch (const std::exception& e) {
    Debug::LogError(Format("Save could not be written: {0}", e.what()));
    OnSaveWritten.Invoke(save, false);
    return false;
  }
  // A file the next start would refuse is not written at all.
  if (bytes.size() > kMaxFileBytes)
    return fail(Format("the record is {0} bytes, over the limit of {1} bytes", bytes.size(),
                       kMaxFileBytes));
  const SaveFiles f = Locate();
  // Through a link, a rename would put the record where a device or folder was.
  struct stat st {};
  if (::stat(f.file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return fail(Format("'{0}' is not a regular file", f.file.string()));
  // The pay spot rewrites the file 25 times a second, so a write does not wait for the
  // disk: the replace is atomic (a crash leaves the old or the new record), and the
  // file system orders the data before the rename. The record replaced becomes the
  // backup by one more rename, no sync.
  engine::FileResult r =
      engine::WriteFileAtomicWithBackup(f.file, f.backup, bytes, engine::Durability::Unsynced);
  if (!r) return fail(r.error);
  OnSaveWritten.Invoke(save, true);
  return true;
}

game::Save SaveLoadManager::Save() {
  game::Save s = Gather();
  WriteRecord(s);
  return s;
}

bool SaveLoadManager::Load(std::optional<game::Save>& save) {
  save.reset();
  SaveFiles f = Locate();
  Attempt main = ReadRecord(f.file);
  if (main.found == Attempt::Unusable) {
    // A folder or device reached through a link is not ours to move: the link is.
    const bool notAFile = main.failure == engine::ReadFailure::NotAFile;
    engine::SetAsideUnreadable(notAFile ? f.entry : f.file, main.reason);
    if (notAFile && f.entry != f.file) f = Locate();
  }
  if (main.found != Attempt::Record) {
    Attempt backup = ReadRecord(f.backup);
    if (backup.found != Attempt::Record) {
      if (main.found == Attempt::Missing) Debug::Log("Save does not exists.");
      if (backup.found == Attempt::Unusable) engine::SetAsideUnreadable(f.backup, backup.reason);
      return false;
    }
    Debug::LogWarning(Format(
        "Save '{0}' {1}; loaded the previous record from '{2}'", f.file.string(),
        main.found == Attempt::Missing ? "is missing" : "could not be read", f.backup.string()));
    // Written back, so the next load finds the file and later writes keep this record as
    // their backup.
    engine::FileResult r = engine::WriteFileAtomic(f.file, backup.bytes);
    if (!r) Debug::LogWarning(Format("Save could not be restored from its backup: {0}", r.error));
    main = std::move(backup);
  }
  save = std::move(main.save);
  // Every successful read restores the file's quest date, whoever asked for it.
  gameData.DailyQuestTime = save->DailyQuestTime;
  return true;
}

void SaveLoadManager::DeleteSave() {
  const SaveFiles f = Locate();
  if (!IsRegularFile(f.file) && !IsRegularFile(f.backup)) {
    Debug::Log("There is no save data!");
    return;
  }
  engine::Prefs().DeleteAll();
  engine::Prefs().Save();
  // The backup first: a crash in between must not leave it to bring the save back.
  // Through a link, the link stays and the next write recreates the file it names.
  for (const fs::path& p : {f.backup, f.file}) {
    std::error_code ec;
    fs::remove(p, ec);
    if (ec) {
      Debug::LogError(Format("Save could not be deleted: '{0}': {1}", p.string(), ec.message()));
      return;
    }
  }
  Debug::Log("Save deleted!");
}

int SaveLoadManager::RemoveStaleTemporaries() {
  const SaveFiles f = Locate();
  int removed = engine::RemoveStaleTemporaries(f.file);
  if (f.entry != f.file) removed += engine::RemoveStaleTemporaries(f.entry);
  return removed;
}

}  // namespace game
