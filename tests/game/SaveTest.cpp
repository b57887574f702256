#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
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

// The record's bytes with the 8-byte date word `from` (found once) replaced by `to`.
std::vector<uint8_t> WithDateWord(std::vector<uint8_t> bytes, uint64_t from, uint64_t to) {
  for (std::size_t at = 0; at + 8 <= bytes.size(); ++at) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t{bytes[at + i]} << (8 * i);
    if (v != from) continue;
    for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<uint8_t>(to >> (8 * i));
    return bytes;
  }
  ADD_FAILURE() << "date word not found";
  return bytes;
}

void WriteBytes(const std::vector<uint8_t>& bytes) {
  std::ofstream out(SaveLoadManager::SavePath(), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A date past 9999-12-31T23:59:59.9999999 is no date .NET can read; the file is set aside
// like any other unreadable one, with the member named in the report.
TEST_F(SaveTest, ADateTicksPastTheMaximumSetsTheFileAside) {
  const Save original = FullRecord();
  const uint64_t word = original.DailyQuestTime.ToBinaryRaw();
  const auto bytes = WithDateWord(SaveCodec::Encode(original), word,
                                  (word & ~((uint64_t{1} << 62) - 1)) | ((uint64_t{1} << 62) - 1));
  WriteBytes(bytes);
  LoadAtStartup();
  EXPECT_TRUE(Logged("Using Default"));
  EXPECT_FALSE(SaveLoadManager::Exists());
  bool named = false;
  for (auto& l : lines_)
    named = named || (l.message.find("not a save record") != std::string::npos &&
                      l.message.find("'DailyQuestTime'") != std::string::npos);
  EXPECT_TRUE(named);
  int setAside = 0;
  for (auto& e : std::filesystem::directory_iterator(dir_))
    if (e.path().filename().string().rfind("save.dat.unreadable-", 0) == 0) {
      ++setAside;
      std::ifstream in(e.path(), std::ios::binary);
      std::vector<uint8_t> kept((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(kept, bytes);
    }
  EXPECT_EQ(setAside, 1);
}

// A local time in the hour that repeats when daylight saving ends carries kind 3 in the
// file. The game takes it as the local time it is and writes the same bytes back.
TEST_F(SaveTest, ALocalTimeInTheRepeatedHourIsWrittenBackAsItWasRead) {
  Save original = FullRecord();
  // 01:30 on the night New York's clocks go back from 02:00 to 01:00.
  original.map_00_refresh = DateTime(2026, 11, 1, 1, 30, 0, DateTimeKind::Local);
  const uint64_t local = original.map_00_refresh.ToBinaryRaw();
  ASSERT_EQ(local >> 62, 2u);
  const uint64_t ambiguous = local | (uint64_t{3} << 62);
  const auto bytes = WithDateWord(SaveCodec::Encode(original), local, ambiguous);
  WriteBytes(bytes);

  std::optional<Save> back;
  ASSERT_TRUE(SaveLoadManager::Load(back));
  EXPECT_EQ(back->map_00_refresh.Kind(), DateTimeKind::Local);
  EXPECT_EQ(back->map_00_refresh, original.map_00_refresh);
  EXPECT_FALSE(*back == original);  // the record tells the two local times apart
  EXPECT_EQ(SaveCodec::Encode(*back), bytes);

  LoadAtStartup();
  EXPECT_EQ(MapManager::map_00_refresh, original.map_00_refresh);
  EXPECT_EQ(MapManager::map_00_refresh.ToBinaryRaw(), ambiguous);
  EXPECT_EQ(GameData::ToRecord().map_00_refresh.ToBinaryRaw(), ambiguous);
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

// The save folder's files and what a load reports about them, for the tests of the
// backup below.
struct SaveBackupTest : SaveTest {
  std::filesystem::path SaveFile() const { return SaveLoadManager::SavePath(); }
  std::filesystem::path BackupFile() const { return SaveLoadManager::BackupPath(); }
  static std::vector<uint8_t> Bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
  }
  static void Put(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  static Save Decoded(const std::filesystem::path& p) { return SaveCodec::Decode(Bytes(p)); }
  static Save WithBalance(int32_t balance) {
    Save s = FullRecord();
    s.Balance = balance;
    return s;
  }
  // Names in `folder` that start with `prefix`.
  static int CountNamed(const std::filesystem::path& folder, const std::string& prefix) {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(folder))
      n += e.path().filename().string().rfind(prefix, 0) == 0;
    return n;
  }
  // Empties the data folder and the log, for the next case of a table.
  void StartOver() {
    for (auto& e : std::filesystem::directory_iterator(dir_)) {
      ::chmod(e.path().c_str(), 0700);
      std::filesystem::remove_all(e.path());
    }
    lines_.clear();
  }
  bool LoggedContaining(engine::LogType type, const std::vector<std::string>& parts) const {
    for (auto& l : lines_) {
      bool all = l.type == type;
      for (const std::string& p : parts) all = all && l.message.find(p) != std::string::npos;
      if (all) return true;
    }
    return false;
  }
};

TEST_F(SaveBackupTest, EachWriteKeepsTheRecordItReplacesAsTheBackup) {
  EXPECT_EQ(BackupFile(), SaveFile().string() + ".bak");
  Write(WithBalance(1));
  EXPECT_FALSE(std::filesystem::exists(BackupFile()));  // nothing to keep yet
  for (int32_t next : {2, 3}) {
    Write(WithBalance(next));
    EXPECT_EQ(Decoded(SaveFile()).Balance, next);
    EXPECT_EQ(Decoded(BackupFile()).Balance, next - 1);
  }
  EXPECT_EQ(CountNamed(dir_, "save.dat"), 2);  // no temporary file left
}

// Whatever is wrong with save.dat, a good backup brings the progress back: the game
// starts from it, says so naming both files, keeps the damaged file aside and writes the
// record back as save.dat.
TEST_F(SaveBackupTest, ADamagedFileWithAGoodBackupStartsFromTheBackup) {
  const Save older = WithBalance(777);
  const std::vector<uint8_t> newer = SaveCodec::Encode(WithBalance(888));
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> damage;
    const char* reason;  // in the set-aside warning; null when nothing is set aside
  } cases[] = {
      {"garbage",
       [](auto& p) {
         Put(p, {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'});
       },
       "not a save record"},
      {"truncated",
       [&](auto& p) {
         Put(p, std::vector<uint8_t>(newer.begin(), newer.begin() + newer.size() / 2));
       },
       "not a save record"},
      {"empty", [](auto& p) { Put(p, {}); }, "not a save record"},
      {"a folder", [](auto& p) { std::filesystem::create_directories(p / "inside"); },
       "Is a directory"},
      {"a FIFO", [](auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "Is a FIFO"},
      {"just over the limit",
       [](auto& p) {
         Put(p, {});
         ASSERT_EQ(::truncate(p.c_str(), SaveLoadManager::kMaxFileBytes + 1), 0);
       },
       "65537 bytes"},
      {"a sparse 4 GiB file",
       [](auto& p) {
         Put(p, {});
         ASSERT_EQ(::truncate(p.c_str(), off_t{4} << 30), 0);
       },
       "4294967296 bytes"},
      // A writer killed between its two renames leaves only the backup.
      {"missing", [](auto&) {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartOver();
    ASSERT_TRUE(engine::WriteFileAtomic(BackupFile(), SaveCodec::Encode(older)).ok());
    c.damage(SaveFile());
    DailyQuestPanel::DailyQuestTime = DateTime(2030, 1, 1);
    LoadAtStartup();
    EXPECT_FALSE(Logged("Using Default"));
    EXPECT_FALSE(Logged("Save does not exists."));
    EXPECT_EQ(gm->Stats.Balance, 777);
    EXPECT_EQ(gm->Stats.shipSizeRank, 7);
    EXPECT_EQ(MapData::PaidAmounts, *older.PaidAmounts);
    EXPECT_EQ(DailyQuestPanel::DailyQuestTime, older.DailyQuestTime);
    EXPECT_TRUE(LoggedContaining(engine::LogType::Warning,
                                 {SaveFile().string() + "'", BackupFile().string() + "'"}));
    if (c.reason) {
      EXPECT_EQ(CountNamed(dir_, "save.dat.unreadable-"), 1);
      EXPECT_TRUE(LoggedContaining(engine::LogType::Warning, {"Set aside", c.reason}));
    }
    // save.dat holds the backup's record again; the backup stays.
    EXPECT_EQ(Decoded(SaveFile()), older);
    EXPECT_EQ(Decoded(BackupFile()), older);
    std::optional<Save> again;
    lines_.clear();
    ASSERT_TRUE(SaveLoadManager::Load(again));
    EXPECT_EQ(again->Balance, 777);
    EXPECT_TRUE(lines_.empty()) << lines_.front().message;  // a plain load from now on
  }
}

// Only when the backup fails too does the game start on defaults, with both files kept
// aside.
TEST_F(SaveBackupTest, WhenTheBackupIsDamagedTooTheGameStartsOnDefaults) {
  struct Case {
    const char* name;
    bool fileThere;
  } cases[] = {{"both damaged", true}, {"no file, damaged backup", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartOver();
    if (c.fileThere) Put(SaveFile(), {'x'});
    Put(BackupFile(), {'y'});
    LoadAtStartup();
    EXPECT_TRUE(Logged("Using Default"));
    EXPECT_EQ(Logged("Save does not exists."), !c.fileThere);
    EXPECT_EQ(CountNamed(dir_, "save.dat.unreadable-"), c.fileThere ? 1 : 0);
    EXPECT_EQ(CountNamed(dir_, "save.dat.bak.unreadable-"), 1);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    EXPECT_FALSE(std::filesystem::exists(BackupFile()));
  }
}

TEST_F(SaveBackupTest, ReadableAndDeleteSaveSeeTheBackup) {
  EXPECT_FALSE(SaveLoadManager::Readable());
  ASSERT_TRUE(engine::WriteFileAtomic(BackupFile(), SaveCodec::Encode(FullRecord())).ok());
  EXPECT_TRUE(SaveLoadManager::Readable());

  // A backup alone is save data: the next start would load it.
  engine::Prefs().SetInt("Quest0_ID", 3);
  std::filesystem::remove(SaveFile());
  SaveLoadManager::DeleteSave();
  EXPECT_TRUE(Logged("Save deleted!"));
  EXPECT_FALSE(std::filesystem::exists(BackupFile()));
  EXPECT_FALSE(engine::Prefs().HasKey("Quest0_ID"));

  Write(WithBalance(1));
  Write(WithBalance(2));
  ASSERT_TRUE(std::filesystem::exists(BackupFile()));
  SaveLoadManager::DeleteSave();
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
  EXPECT_FALSE(std::filesystem::exists(BackupFile()));
  EXPECT_FALSE(SaveLoadManager::Readable());
  LoadAtStartup();
  EXPECT_TRUE(Logged("Using Default"));
}

// A save.dat that links elsewhere stays a link: the record, its backup and the set-aside
// copy of a damaged record all live next to the file it names.
TEST_F(SaveBackupTest, ALinkedSaveIsWrittenThroughToTheFileItNames) {
  const std::filesystem::path elsewhere = dir_ / "elsewhere";
  std::filesystem::create_directories(elsewhere);
  std::filesystem::create_symlink("elsewhere/real.dat", SaveFile());
  Write(WithBalance(1));
  Write(WithBalance(2));
  EXPECT_TRUE(std::filesystem::is_symlink(SaveFile()));
  EXPECT_EQ(Decoded(elsewhere / "real.dat").Balance, 2);
  EXPECT_EQ(Decoded(elsewhere / "real.dat.bak").Balance, 1);
  EXPECT_TRUE(std::filesystem::equivalent(BackupFile(), elsewhere / "real.dat.bak"));
  EXPECT_EQ(CountNamed(dir_, "save.dat"), 1);  // the link alone

  Put(elsewhere / "real.dat", {'x'});
  std::optional<Save> s;
  ASSERT_TRUE(SaveLoadManager::Load(s));
  EXPECT_EQ(s->Balance, 1);
  EXPECT_TRUE(std::filesystem::is_symlink(SaveFile()));
  EXPECT_EQ(CountNamed(elsewhere, "real.dat.unreadable-"), 1);
  EXPECT_EQ(Decoded(SaveFile()).Balance, 1);  // written back through the link

  // Stale temporary files sit next to the file the link names.
  pid_t dead = ::fork();
  ASSERT_GE(dead, 0);
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  Put(elsewhere / ("real.dat.tmp-" + std::to_string(dead) + "-4"), {'p'});
  Put(dir_ / ("save.dat.tmp-" + std::to_string(dead) + "-5"), {'p'});
  EXPECT_EQ(SaveLoadManager::RemoveStaleTemporaries(), 2);
  EXPECT_EQ(CountNamed(elsewhere, "real.dat.tmp-"), 0);
  EXPECT_EQ(CountNamed(dir_, "save.dat.tmp-"), 0);
}

// A link to something that is not a file is never written through (that would replace
// a FIFO or a device with a file); the load moves the link aside, not what it names.
TEST_F(SaveBackupTest, ALinkToAFifoIsNeitherWrittenThroughNorMoved) {
  const std::filesystem::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink(fifo, SaveFile());
  EXPECT_FALSE(SaveLoadManager::WriteRecord(FullRecord()));
  EXPECT_TRUE(LoggedContaining(engine::LogType::Error, {"is not a regular file"}));
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));

  LoadAtStartup();
  EXPECT_TRUE(Logged("Using Default"));
  EXPECT_TRUE(LoggedContaining(engine::LogType::Warning, {"not a save file", "Is a FIFO"}));
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(SaveFile())));
  EXPECT_EQ(CountNamed(dir_, "save.dat.unreadable-"), 1);
  Write(FullRecord());  // saving works again, into a file of its own
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(SaveFile())));
}

// A record the next start would refuse as too big is not written; the file on disk stays.
TEST_F(SaveBackupTest, ARecordOverTheLimitIsNotWritten) {
  Write(FullRecord());
  const std::vector<uint8_t> before = Bytes(SaveFile());
  Save huge = FullRecord();
  huge.PaidAmounts = std::string(SaveLoadManager::kMaxFileBytes, '7');
  EXPECT_FALSE(SaveLoadManager::WriteRecord(huge));
  EXPECT_TRUE(LoggedContaining(engine::LogType::Error, {"over the limit of 65536 bytes"}));
  EXPECT_EQ(Bytes(SaveFile()), before);
  EXPECT_FALSE(std::filesystem::exists(BackupFile()));
}

// A write that fails for want of space keeps both files byte for byte.
TEST_F(SaveBackupTest, AFailedWriteKeepsTheFileAndTheBackup) {
  Write(WithBalance(1));
  Write(WithBalance(2));
  const std::vector<uint8_t> file = Bytes(SaveFile()), backup = Bytes(BackupFile());
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 100;  // bytes: less than a record, as on a full disk
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::_exit(SaveLoadManager::WriteRecord(WithBalance(3)) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write past the size limit reported success";
  EXPECT_EQ(Bytes(SaveFile()), file);
  EXPECT_EQ(Bytes(BackupFile()), backup);
  EXPECT_EQ(CountNamed(dir_, "save.dat"), 2);
}

// A writer killed at any moment, backup rotation included, leaves the newest record: the
// last one it finished writing, or the one it was writing if that got in place. Each
// restart loads it, never the defaults.
TEST_F(SaveBackupTest, KillingAWriterAlwaysLeavesTheNewestRecordLoadable) {
  Save record = FullRecord();
  record.PaidAmounts = std::string(3000, '7');  // a longer record, so writes take longer
  record.Balance = 0;
  Write(record);
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(::testing::Message() << "seed " << seed);
  std::mt19937 rng(seed);
  int32_t newest = 0;
  int killedMidWrite = 0;
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(done[0]);
      Save s = record;
      for (int32_t i = 1;; ++i) {
        s.Balance = newest + i;
        if (!SaveLoadManager::WriteRecord(s)) ::_exit(3);
        ssize_t ignored = ::write(done[1], &i, sizeof i);  // written and in place
        (void)ignored;
      }
    }
    ::close(done[1]);
    ::usleep(200 + rng() % 3000);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
    int32_t finished = 0;
    for (int32_t i; ::read(done[0], &i, sizeof i) == sizeof i;) finished = i;
    ::close(done[0]);

    lines_.clear();
    LoadAtStartup();
    ASSERT_FALSE(Logged("Using Default"));
    const int32_t loaded = gm->Stats.Balance;
    EXPECT_TRUE(loaded == newest + finished || loaded == newest + finished + 1)
        << "loaded " << loaded << ", newest finished " << newest + finished;
    newest = loaded;
    killedMidWrite += SaveLoadManager::RemoveStaleTemporaries();
  }
  EXPECT_GT(killedMidWrite, 0);  // else the rounds proved little
}

}  // namespace
}  // namespace game::test
