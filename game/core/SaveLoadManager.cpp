#include "game/core/SaveLoadManager.h"

#include <filesystem>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/GameData.h"

namespace game {

std::string SaveLoadManager::SavePath() {
  return Application::persistentDataPath() + "/save.dat";
}

bool SaveLoadManager::Exists() {
  std::error_code ec;
  return std::filesystem::is_regular_file(SavePath(), ec);
}

bool SaveLoadManager::Readable() {
  std::optional<game::Save> save;
  return Exists() && Load(save);
}

game::Save SaveLoadManager::Gather() {
  return GameData::ToRecord();
}

bool SaveLoadManager::WriteRecord(const game::Save& save) {
  std::vector<uint8_t> bytes;
  try {
    bytes = SaveCodec::Encode(save);
  } catch (const std::exception& e) {
    Debug::LogError(Format("Save could not be written: {0}", e.what()));
    OnSaveWritten.Invoke(save, false);
    return false;
  }
  // The pay spot rewrites the file 25 times a second, so a write does not wait for the
  // disk: the replace is atomic (a crash leaves the old or the new record), and the
  // file system orders the data before the rename.
  engine::FileResult r = engine::WriteFileAtomic(SavePath(), bytes, engine::Durability::Unsynced);
  if (!r) {
    Debug::LogError(Format("Save could not be written, the previous file is kept: {0}", r.error));
    OnSaveWritten.Invoke(save, false);
    return false;
  }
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
  if (!Exists()) {
    Debug::Log("Save does not exists.");
    return false;
  }
  engine::ReadResult r = engine::ReadFileBytes(SavePath());
  if (!r.ok()) {
    if (r.status == engine::ReadStatus::Missing) {
      Debug::Log("Save does not exists.");
    } else {
      engine::SetAsideUnreadable(SavePath(), r.error);
    }
    return false;
  }
  try {
    save = SaveCodec::Decode(r.bytes);
  } catch (const std::exception& e) {
    engine::SetAsideUnreadable(SavePath(), Format("not a save record: {0}", e.what()));
    save.reset();
    return false;
  }
  // Every successful read restores the file's quest date, whoever asked for it.
  gameData.DailyQuestTime = save->DailyQuestTime;
  return true;
}

void SaveLoadManager::DeleteSave() {
  if (!Exists()) {
    Debug::Log("There is no save data!");
    return;
  }
  engine::Prefs().DeleteAll();
  engine::Prefs().Save();
  std::error_code ec;
  std::filesystem::remove(SavePath(), ec);
  if (ec) {
    Debug::LogError(Format("Save could not be deleted: {0}", ec.message()));
    return;
  }
  Debug::Log("Save deleted!");
}

}  // namespace game
