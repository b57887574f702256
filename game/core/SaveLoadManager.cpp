#include "game/core/SaveLoadManager.h"

#include <filesystem>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/KeyValueStore.h"
#include "game/boat/PlayerShip.h"
#include "game/core/CurrencyManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/map/MapData.h"
#include "game/map/MapManager.h"
#include "game/quests/DailyQuestPanel.h"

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
  game::Save s;
  GameManager* gm = GameManager::Instance();
  s.Version = Application::version();
  s.LevelId = LevelManager::Instance()->LevelIndex;
  s.Balance = CurrencyManager::Instance()->Balance();
  s.BalanceCoin = CurrencyManager::Instance()->BalanceCoin();
  s.AudioMode = gm->AudioMode;
  s.VibrationMode = gm->VibrationMode;
  s.TutorialMode = gm->Stats.TutorialMode;
  s.shipRank = PlayerShip::shipRank;
  s.shipSpeedRank = PlayerShip::shipSpeedRank;
  s.shipSizeRank = PlayerShip::shipSizeRank;
  s.PaidAmounts = MapData::PaidAmounts;
  s.cleared = MapData::area_cleared_bitmask;
  s.unlocked = MapData::area_unlocked_bitmask;
  s.unlockedMapId = MapData::unlockedMapId;
  s.mapId = MapData::mapId;
  s.map_00_refresh = MapManager::map_00_refresh;
  s.map_01_refresh = MapManager::map_01_refresh;
  s.map_02_refresh = MapManager::map_02_refresh;
  s.map_03_refresh = MapManager::map_03_refresh;
  s.DailyQuestTime = DailyQuestPanel::DailyQuestTime;
  return s;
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
  DailyQuestPanel::DailyQuestTime = save->DailyQuestTime;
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
