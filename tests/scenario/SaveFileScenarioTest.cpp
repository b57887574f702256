#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "ScenarioSupport.h"

namespace scenario {
namespace {

using nlohmann::json;

// The game running in the background with `args`, its output going to `log`.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& log) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    std::vector<std::string> all = {TT_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(TT_EXE, argv.data());
    ::_exit(127);
  }
  return pid;
}

// Kills the game; false when it had already stopped by itself.
bool Kill(pid_t pid) {
  ::kill(pid, SIGKILL);
  int status = 0;
  return ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status);
}

// Kills a game left running when a test stops early.
struct KillOnExit {
  pid_t pid;
  ~KillOnExit() {
    if (pid > 0) Kill(pid);
  }
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

int CountNamed(const fs::path& folder, const std::string& prefix) {
  int n = 0;
  for (auto& e : fs::directory_iterator(folder))
    n += e.path().filename().string().rfind(prefix, 0) == 0;
  return n;
}

class SaveFileScenarioTest : public ScenarioTest {
 protected:
  fs::path Folder(const std::string& name = "data") const { return dir / name; }
  fs::path Backup() const { return Folder() / "save.dat.bak"; }
  // Writes `record` to `file` through the save inspector.
  void WriteRecord(const fs::path& file, const json& record) {
    fs::create_directories(file.parent_path());
    const fs::path input = dir / "record.json";
    std::ofstream(input) << record.dump();
    RunResult r = RunGame("save write '" + file.string() + "'", input.string());
    ASSERT_EQ(r.status, 0) << r.out;
  }
  // The record in `file`, or null when the inspector finds none there.
  json Dumped(const fs::path& file) {
    const fs::path out = dir / "dumped.json";
    RunResult r = RunGame("save dump '" + file.string() + "' > '" + out.string() + "'");
    return r.status == 0 ? json::parse(std::ifstream(out)) : json();
  }
  // Starts the game on the data folder, dumps it on the main menu and quits: the dump
  // and everything the game printed.
  std::pair<json, std::string> Restart() {
    const fs::path script = dir / "restart.jsonl";
    std::ofstream(script) << R"({"t": 0.5, "do": "dump"})"
                          << "\n";
    const fs::path trace = dir / "restart-trace.jsonl";
    RunResult r = RunGame("--headless --seconds 0.6 --script '" + script.string() + "' --trace '" +
                          trace.string() + "' --data-dir '" + Folder().string() + "'");
    EXPECT_EQ(r.status, 0) << r.out;
    for (const json& l : ReadTrace(trace))
      if (l["event"] == "dump") return {l, r.out};
    ADD_FAILURE() << "no dump\n" << r.out;
    return {json(), r.out};
  }
};

// Whatever is wrong with save.dat, a good save.dat.bak gives the game the backup's
// progress, with a warning that names both files, and the damaged file is kept aside.
TEST_F(SaveFileScenarioTest, ADamagedSaveWithAGoodBackupStartsFromTheBackupsProgress) {
  json record = BaseSaveRecord();
  record["Balance"] = 4321;
  record["shipSizeRank"] = 2;
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
  } cases[] = {
      {"garbage", [](const fs::path& p) { std::ofstream(p) << "not a save at all"; }},
      {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a sparse 4 GiB file",
       [](const fs::path& p) {
         std::ofstream(p).close();
         ASSERT_EQ(::truncate(p.c_str(), off_t{4} << 30), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Folder());
    WriteRecord(Backup(), record);
    c.damage(Folder() / "save.dat");
    auto [dump, out] = Restart();
    EXPECT_EQ(out.find("Using Default"), std::string::npos) << out;
    EXPECT_NE(out.find((Folder() / "save.dat").string() + "'"), std::string::npos) << out;
    EXPECT_NE(out.find(Backup().string() + "'"), std::string::npos) << out;
    EXPECT_EQ(dump["cash"], 4321);
    EXPECT_EQ(dump["player"]["shipSizeRank"], 2);
    EXPECT_EQ(CountNamed(Folder(), "save.dat.unreadable-"), 1);
    EXPECT_EQ(Dumped(Folder() / "save.dat")["Balance"], 4321);
  }
}

// The save inspector reads only a regular file of a save's size: a device, a FIFO, a
// folder or a huge file is refused at once with exit status 2.
TEST_F(SaveFileScenarioTest, TheSaveInspectorRefusesWhatIsNotASaveFile) {
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path huge = dir / "huge.dat";
  std::ofstream(huge).close();
  ASSERT_EQ(::truncate(huge.c_str(), off_t{4} << 30), 0);
  struct Case {
    fs::path file;
    std::string mention;
  } cases[] = {
      {"/dev/null", "Is a character device"},
      {fifo, "Is a FIFO"},
      {dir, "Is a directory"},
      {huge, "4294967296 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    RunResult r = RunGame("save dump '" + c.file.string() + "'");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find(c.file.string() + " is not a save file"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.mention), std::string::npos) << r.out;
  }
}

// While one game runs on a data folder, a second is refused with the first one's pid;
// other folders, and the save tools, are not held up. Once the first is gone, however
// it went, the folder is free again.
TEST_F(SaveFileScenarioTest, ASecondGameOnTheSameDataFolderIsRefusedAndNamesTheFirst) {
  WriteRecord(Folder() / "save.dat", BaseSaveRecord());
  const pid_t first = Spawn({"--headless", "--seconds", "3600", "--data-dir", Folder().string()},
                            dir / "first.log");
  ASSERT_GT(first, 0);
  KillOnExit guard{first};
  // The lock file names its holder as soon as the game holds it.
  const fs::path lock = Folder() / "tidytides.lock";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (ReadAll(lock) != std::to_string(first) + "\n" &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(ReadAll(lock), std::to_string(first) + "\n") << ReadAll(dir / "first.log");

  RunResult second = RunGame("--headless --seconds 1 --data-dir '" + Folder().string() + "'");
  EXPECT_EQ(second.status, 2) << second.out;
  EXPECT_NE(second.out.find("in use"), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("process " + std::to_string(first)), std::string::npos) << second.out;

  RunResult elsewhere =
      RunGame("--headless --seconds 1 --data-dir '" + Folder("other").string() + "'");
  EXPECT_EQ(elsewhere.status, 0) << elsewhere.out;
  EXPECT_EQ(Dumped(Folder() / "save.dat")["Balance"], 0);  // the tools take no lock

  EXPECT_TRUE(Kill(first));
  guard.pid = 0;
  RunResult after = RunGame("--headless --seconds 1 --data-dir '" + Folder().string() + "'");
  EXPECT_EQ(after.status, 0) << after.out;
}

// A game killed 50 times at random moments while it plays and saves: after each kill
// save.dat, or in the moment between a write's two renames save.dat.bak, holds a record,
// the next start loads that newest record, never the defaults, and it clears away the
// temporary file a killed write left.
TEST_F(SaveFileScenarioTest, AGameKilledFiftyTimesAlwaysRestartsFromTheNewestRecord) {
  // Rich, with the first area clean and the next one priced out of reach: the autopilot
  // stays on its pay zone, and every payment rewrites the file.
  json record = BaseSaveRecord();
  record["Balance"] = 5000000;
  record["cleared"] = 1;
  fs::create_directories(Folder());
  std::ofstream(Folder() / "remote-config.json")
      << R"({"_AreaCosts": "100000000,100000000,100000000,100000000,100000000,100000000"})";
  WriteRecord(Folder() / "save.dat", record);
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(::testing::Message() << "seed " << seed);
  std::mt19937 rng(seed);
  int fromBackup = 0, changed = 0;
  json previous = Dumped(Folder() / "save.dat");
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    const pid_t writer =
        Spawn({"--headless", "--autoplay", "--seconds", "3600", "--data-dir", Folder().string()},
              dir / "writer.log");
    ASSERT_GT(writer, 0);
    KillOnExit guard{writer};
    std::this_thread::sleep_for(std::chrono::milliseconds(200 + rng() % 1000));
    guard.pid = 0;
    ASSERT_TRUE(Kill(writer)) << "the game stopped by itself\n" << ReadAll(dir / "writer.log");

    json newest = Dumped(Folder() / "save.dat");
    if (newest.is_null()) {
      newest = Dumped(Backup());
      ++fromBackup;
    }
    ASSERT_FALSE(newest.is_null()) << "neither save.dat nor save.dat.bak holds a record";
    changed += newest != previous;
    previous = newest;
    auto [dump, out] = Restart();
    ASSERT_EQ(out.find("Using Default"), std::string::npos) << out;
    EXPECT_EQ(dump["cash"], newest["Balance"]);
    for (const char* member :
         {"Balance", "BalanceCoin", "shipRank", "shipSpeedRank", "shipSizeRank", "LevelId"})
      EXPECT_EQ(dump["player"][member], newest[member]) << member;
    EXPECT_EQ(CountNamed(Folder(), "save.dat.tmp-"), 0);
  }
  // The games did play and save between the kills, or the rounds proved nothing.
  EXPECT_GT(changed, 0);
  // Not asserted, a kill seldom lands between the renames; printed to show the run.
  std::cout << "rounds with a newer record: " << changed
            << ", restarts that needed the backup: " << fromBackup << " of 50\n";
}

}  // namespace
}  // namespace scenario
