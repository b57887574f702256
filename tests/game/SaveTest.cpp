#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "GameFixture.h"
#include "game/core/CurrencyManager.h"
#include "game/core/SaveLoadManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"

namespace game::test {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

Save FullRecord() {
  Save s;
  s.Version = engine::Application::version();
  s.LevelId = 4;
  s.Balance = 1234;
  s.BalanceCoin = 56;
  s.AudioMode = 0;
  s.VibrationMode = 1;
  s.TutorialMode = 0;
  s.shipRank = 3;
  s.shipSpeedRank = 5;
  s.shipSizeRank = 7;
  s.PaidAmounts = "10 0 0 0 0 0\n0 0 0 0 0 0\n0 120 0 0 0 0\n0 0 0 0 0 0";
  s.cleared = 0x00030001;
  s.unlocked = 0x01070103;
  s.unlockedMapId = 2;
  s.mapId = 2;
  s.map_00_refresh = DateTime(2026, 12, 23, 9, 59, 1, DateTimeKind::Local);
  s.map_01_refresh = DateTime::MinValue;
  s.map_02_refresh = DateTime(2026, 12, 24, 0, 0, 0, DateTimeKind::Local);
  s.map_03_refresh = DateTime::MinValue;
  s.DailyQuestTime = DateTime(2026, 12, 23, 0, 0, 0, DateTimeKind::Local);
  return s;
}

struct SaveTest : GameTest {
  GameManager* gm = nullptr;
  void Write(const Save& s) { ASSERT_TRUE(SaveLoadManager::WriteRecord(s)); }
  // The start-up load as the game manager runs it.
  void LoadAtStartup() {
    gm = GameManager::Instance();
    gm->LoadPlayerStats();
  }
};

TEST_F(SaveTest, TheSameVersionBringsEveryMemberBack) {
  const Save original = FullRecord();
  Write(original);
  std::optional<Save> back;
  ASSERT_TRUE(SaveLoadManager::Load(back));
  EXPECT_EQ(*back, original);

  LoadAtStartup();
  EXPECT_EQ(MapData::PaidAmounts, *original.PaidAmounts);
  EXPECT_EQ(MapData::area_cleared_bitmask, original.cleared);
  EXPECT_EQ(MapData::area_unlocked_bitmask, original.unlocked);
  EXPECT_EQ(MapData::mapId, 2);
  EXPECT_EQ(MapData::unlockedMapId, 2);
  EXPECT_EQ(MapManager::map_00_refresh, original.map_00_refresh);
  EXPECT_EQ(MapManager::map_02_refresh, original.map_02_refresh);
  EXPECT_EQ(DailyQuestPanel::DailyQuestTime, original.DailyQuestTime);
  EXPECT_EQ(gm->Stats.Balance, 1234);
  EXPECT_EQ(gm->Stats.shipSizeRank, 7);
  EXPECT_EQ(gm->Stats.shipSpeedRank, 5);
  EXPECT_FALSE(Logged("Using Default"));

  // Written again from the live values, the record is the same.
  CurrencyManager::Instance()->balance = 1234;
  CurrencyManager::Instance()->balance_coin = 56;
  gm->AudioMode = 0;
  gm->VibrationMode = 1;
  LevelManager::Instance()->LevelIndex = 4;
  PlayerShip::shipRank = 3;
  PlayerShip::shipSpeedRank = 5;
  PlayerShip::shipSizeRank = 7;
  MapManager::map_01_refresh = original.map_01_refresh;
  MapManager::map_03_refresh = original.map_03_refresh;
  EXPECT_EQ(SaveLoadManager::Gather(), original);
}

TEST_F(SaveTest, AnotherVersionIsMigrated) {
  struct Case {
    const char* name;
    std::optional<std::string> version;
    int32_t unlocked;
    int32_t unlockedMapId;
    int32_t expectUnlocked;
    int32_t expectMapId;
  } cases[] = {
      {"older version", std::string("0.0.1"), 0x00000003, 0, 0x01010103, 0},
      {"no version", std::nullopt, 0x00000003, 1, 0x01010103, 1},
      {"four areas of map 2", std::string("x"), 0x000F0000, 1, 0x010F0101, 3},
      {"three areas of map 2", std::string("x"), 0x00070000, 1, 0x01070101, 1},
      {"case differs", std::string("0.1.0-RC"), 0, 2, 0x01010101, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapData::ResetToInitial();
    MapData::PaidAmounts = "1 2 3 4 5 6\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0";
    Save s = FullRecord();
    s.Version = c.version;
    s.unlocked = c.unlocked;
    s.unlockedMapId = c.unlockedMapId;
    Write(s);
    LoadAtStartup();
    EXPECT_EQ(MapData::area_unlocked_bitmask, c.expectUnlocked);
    EXPECT_EQ(MapData::unlockedMapId, c.expectMapId);
    EXPECT_EQ(MapData::area_cleared_bitmask, s.cleared);
    // Paid amounts are not taken: the model keeps what it had.
    EXPECT_EQ(MapData::PaidAmounts, "1 2 3 4 5 6\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0");
    EXPECT_EQ(MapManager::map_00_refresh, DateTime::MinValue);
    EXPECT_EQ(MapManager::map_02_refresh, DateTime::MinValue);
    EXPECT_EQ(DailyQuestPanel::DailyQuestTime, DateTime(2026, 12, 23));  // tomorrow, midnight
    EXPECT_EQ(gm->Stats.Balance, 1234);
    EXPECT_EQ(gm->Stats.shipRank, 3);
    EXPECT_EQ(gm->Stats.AudioMode, 0);
  }
}

// The game data's mapping and the file's schema must list the same members in the same
// order: a member added to the record but not to the mapping would be written as a
// default and lost on the next start.
TEST_F(SaveTest, TheGameDataMapsEveryRecordMemberInFileOrder) {
  std::vector<std::string> schema;
  for (const auto& m : SaveCodec::Schema().members) schema.push_back(m.name);
  EXPECT_EQ(GameData::RecordMembers(), schema);
}

// A new game's values come back after any change, including the pieces that the
// tuning and the player record copy in.
TEST_F(SaveTest, ResetBringsBackANewGame) {
  Write(FullRecord());
  LoadAtStartup();
  gameData.cashValue = 2;
  gameData.ranks.shipSizeRank = 9;
  gameData.LevelIndex = 4;
  GameData::Reset();
  const Save fresh = GameData::ToRecord();
  EXPECT_EQ(fresh.PaidAmounts, std::string(GameData::kInitialPaidAmounts));
  EXPECT_EQ(fresh.unlocked, 0x01010101);
  EXPECT_EQ(fresh.mapId, -1);
  EXPECT_EQ(fresh.shipSizeRank, 0);
  EXPECT_EQ(fresh.LevelId, 0);
  EXPECT_EQ(fresh.map_00_refresh, DateTime::MinValue);
  EXPECT_EQ(fresh.DailyQuestTime, DateTime::MinValue);
  EXPECT_EQ(gameData.Stats.Balance, 0);
  EXPECT_EQ(gameData.cashValue, 6);
  EXPECT_EQ(gameData.VibrationMode, 1);
}

TEST_F(SaveTest, EveryLoadRestoresTheDailyQuestTimeOfTheFile) {
  Write(FullRecord());
  DailyQuestPanel::DailyQuestTime = DateTime(2030, 1, 1);
  std::optional<Save> s;
  ASSERT_TRUE(SaveLoadManager::Load(s));
  EXPECT_EQ(DailyQuestPanel::DailyQuestTime, FullRecord().DailyQuestTime);
}

TEST_F(SaveTest, DeleteSaveWithAndWithoutAFile) {
  engine::Prefs().SetInt("Quest0_ID", 3);
  SaveLoadManager::DeleteSave();
  EXPECT_TRUE(Logged("There is no save data!"));
  EXPECT_TRUE(engine::Prefs().HasKey("Quest0_ID"));  // nothing deleted
  Write(FullRecord());
  SaveLoadManager::DeleteSave();
  EXPECT_TRUE(Logged("Save deleted!"));
  EXPECT_FALSE(SaveLoadManager::Exists());
  EXPECT_FALSE(engine::Prefs().HasKey("Quest0_ID"));
}

TEST_F(SaveTest, AnUnreadableFileIsSetAsideAndTheGameStartsOnDefaults) {
  { std::ofstream(SaveLoadManager::SavePath(), std::ios::binary) << "not a save at all"; }
  LoadAtStartup();
  EXPECT_TRUE(Logged("Using Default"));
  EXPECT_FALSE(SaveLoadManager::Exists());
  int setAside = 0;
  for (auto& e : std::filesystem::directory_iterator(dir_))
    if (e.path().filename().string().rfind("save.dat.unreadable-", 0) == 0) {
      ++setAside;
      std::ifstream in(e.path());
      std::string bytes((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(bytes, "not a save at all");  // the player's bytes are kept
    }
  EXPECT_EQ(setAside, 1);
}

TEST_F(SaveTest, AFailedWriteLogsAndKeepsThePreviousFile) {
  if (::geteuid() == 0) {
    // Root ignores folder permissions; make the target a folder instead so the
    // replace step fails.
    std::filesystem::path sub = dir_ / "blocked";
    std::filesystem::create_directories(sub / "save.dat");
    engine::Application::set_persistentDataPath(sub.string());
    EXPECT_FALSE(SaveLoadManager::WriteRecord(FullRecord()));
    EXPECT_TRUE(std::filesystem::is_directory(sub / "save.dat"));
  } else {
    Write(FullRecord());
    ::chmod(dir_.c_str(), 0500);
    Save other = FullRecord();
    other.Balance = 1;
    EXPECT_FALSE(SaveLoadManager::WriteRecord(other));
    ::chmod(dir_.c_str(), 0700);
    std::optional<Save> s;
    ASSERT_TRUE(SaveLoadManager::Load(s));
    EXPECT_EQ(s->Balance, 1234);
  }
  bool error = false;
  for (auto& l : lines_) error = error || l.type == engine::LogType::Error;
  EXPECT_TRUE(error);
}

// A process killed at any moment of a write leaves the old record or the new one.
TEST_F(SaveTest, KillingAWriterMidWriteAlwaysLeavesALoadableRecord) {
  Save a = FullRecord();
  Save b = FullRecord();
  b.Balance = 99;
  b.PaidAmounts = std::string(3000, '7');  // a longer record, so writes take longer
  Write(a);
  std::mt19937 rng(7);
  for (int round = 0; round < 60; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) SaveLoadManager::WriteRecord(i % 2 ? a : b);
    }
    ::usleep(200 + rng() % 3000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::optional<Save> s;
    ASSERT_TRUE(SaveLoadManager::Load(s)) << "round " << round;
    EXPECT_TRUE(*s == a || *s == b) << "round " << round;
  }
}

}  // namespace
}  // namespace game::test
