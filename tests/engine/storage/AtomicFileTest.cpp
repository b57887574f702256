#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <thread>

#include "engine/storage/AtomicFile.h"
#include "tests/engine/storage/StorageTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::ReadText;
using test::TempDir;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class AtomicFileTest : public ::testing::Test {
 protected:
  TempDir dir_;
  fs::path target_ = dir_ / "data.bin";
};

TEST_F(AtomicFileTest, WritesReplaceTheWholeFileAndLeaveNothingElse) {
  // Longer, shorter and empty contents: a replacement must never keep a tail of the old one.
  const std::string binary("a\0b\xff\n", 5);
  for (const std::string& content :
       {std::string("first version, fairly long"), binary, std::string("x"), std::string()}) {
    FileResult r = WriteFileAtomic(target_, content);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(ReadText(target_), content);
    EXPECT_THAT(dir_.Names(), ElementsAre("data.bin"));
  }
}

TEST_F(AtomicFileTest, ReplacementKeepsThePermissionsOfTheOldFile) {
  ASSERT_TRUE(WriteFileAtomic(target_, "old").ok());
  ASSERT_EQ(::chmod(target_.c_str(), 0600), 0);
  ASSERT_TRUE(WriteFileAtomic(target_, "new").ok());
  struct stat st {};
  ASSERT_EQ(::stat(target_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AtomicFileTest, WriteIntoMissingFolderNamesThePathAndReason) {
  fs::path path = dir_ / "no-such-folder" / "data.bin";
  FileResult r = WriteFileAtomic(path, "content");
  EXPECT_FALSE(r.ok());
  EXPECT_THAT(r.error, HasSubstr(path.string()));
  EXPECT_THAT(r.error, HasSubstr(std::strerror(ENOENT)));
  EXPECT_THAT(dir_.Names(), ElementsAre());
}

// Runs the write in a child process, so resource limits and a change of user stay
// there, and returns the error it reported.
struct ChildWrite {
  bool failed = false;  // the write reported an error, as it should
  std::string error;
};

ChildWrite WriteInChild(const std::function<void()>& prepare, const fs::path& path,
                        const std::string& content) {
  ChildWrite result;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) {
    ADD_FAILURE() << "pipe failed";
    return result;
  }
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    prepare();
    FileResult r = WriteFileAtomic(path, content);
    ssize_t ignored = ::write(pipeFds[1], r.error.data(), r.error.size());
    (void)ignored;
    ::_exit(r.ok() ? 1 : 0);
  }
  ::close(pipeFds[1]);
  char buffer[512];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
    result.error.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
    ADD_FAILURE() << "the writing child did not finish normally";
    return result;
  }
  result.failed = WEXITSTATUS(status) == 0;
  return result;
}

TEST_F(AtomicFileTest, WriteIntoReadOnlyFolderKeepsTheOldFile) {
  ASSERT_TRUE(WriteFileAtomic(target_, "old").ok());
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0555), 0);
  // Root ignores folder permissions, so the child gives up root first.
  ChildWrite w = WriteInChild(
      [] {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
          ::_exit(2);
        }
      },
      target_, "new");
  ::chmod(dir_.path().c_str(), 0700);
  EXPECT_TRUE(w.failed) << "the write into a read-only folder reported success";
  EXPECT_THAT(w.error, HasSubstr(target_.string()));
  EXPECT_THAT(w.error, HasSubstr(std::strerror(EACCES)));
  EXPECT_EQ(ReadText(target_), "old");
  EXPECT_THAT(dir_.Names(), ElementsAre("data.bin"));
}

// A file-size limit makes write() stop short and then fail, as a full disk does.
TEST_F(AtomicFileTest, ShortWriteRemovesTheTemporaryAndKeepsTheOldFile) {
  ASSERT_TRUE(WriteFileAtomic(target_, "old content").ok());
  ChildWrite w = WriteInChild(
      [] {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 10000;
        ::setrlimit(RLIMIT_FSIZE, &limit);
      },
      target_, std::string(64 * 1024, 'n'));
  EXPECT_TRUE(w.failed) << "the write past the size limit reported success";
  EXPECT_THAT(w.error, HasSubstr(target_.string()));
  EXPECT_THAT(w.error, HasSubstr(std::strerror(EFBIG)));
  EXPECT_EQ(ReadText(target_), "old content");
  EXPECT_THAT(dir_.Names(), ElementsAre("data.bin"));
}

TEST_F(AtomicFileTest, FailedRenameRemovesTheTemporary) {
  // A non-empty folder in the way cannot be replaced by a file.
  fs::create_directory(target_);
  ASSERT_TRUE(WriteFileAtomic(target_ / "inside", "keep").ok());
  FileResult r = WriteFileAtomic(target_, "content");
  EXPECT_FALSE(r.ok());
  EXPECT_THAT(r.error, HasSubstr(target_.string()));
  EXPECT_THAT(r.error, HasSubstr(std::strerror(EISDIR)));
  EXPECT_THAT(dir_.Names(), ElementsAre("data.bin"));
  EXPECT_EQ(ReadText(target_ / "inside"), "keep");
}

// Two 64 KiB contents that differ in every byte, so any mix of them is detected.
std::string Pattern(char kind) {
  std::string s(64 * 1024, '\0');
  std::mt19937 gen(kind == 'A' ? 1 : 2);
  for (std::size_t i = 0; i < s.size(); ++i) {
    auto b = static_cast<unsigned char>(gen() % 128);
    s[i] = static_cast<char>(kind == 'A' ? b : b | 0x80);
  }
  s.replace(0, 8, kind == 'A' ? "VERSIONA" : "VERSIONB");
  return s;
}

TEST_F(AtomicFileTest, KillDuringRewriteAlwaysLeavesOneCompleteVersion) {
  const std::string a = Pattern('A');
  const std::string b = Pattern('B');
  ASSERT_TRUE(WriteFileAtomic(target_, a).ok());

  // Kill times range over a few rewrites, whatever this machine's fsync costs.
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(WriteFileAtomic(target_, i % 2 ? a : b).ok());
  auto perWrite = std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::steady_clock::now() - start) /
                  10;
  const auto maxDelay =
      std::clamp(perWrite * 4, std::chrono::microseconds(200), std::chrono::microseconds(20000));
  ASSERT_TRUE(WriteFileAtomic(target_, a).ok());

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(::testing::Message() << "seed " << seed);
  std::mt19937 gen(seed);
  std::uniform_int_distribution<long> delay(0, maxDelay.count());

  int sawA = 0, sawB = 0, killedMidWrite = 0;
  for (int iteration = 0; iteration < 200; ++iteration) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(ready[0]);
      ssize_t ignored = ::write(ready[1], "r", 1);
      (void)ignored;
      for (unsigned long n = 0;; ++n) {
        if (!WriteFileAtomic(target_, n % 2 ? a : b).ok()) ::_exit(3);
      }
    }
    ::close(ready[1]);
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(gen)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

    std::string now = ReadText(target_);
    ASSERT_TRUE(now == a || now == b)
        << "iteration " << iteration << ": file holds " << now.size() << " bytes of neither";
    (now == a ? sawA : sawB)++;
    for (const std::string& name : dir_.Names()) {
      if (name == "data.bin") continue;
      ASSERT_THAT(name, HasSubstr("data.bin.tmp-")) << "unexpected file";
      ++killedMidWrite;
      fs::remove(dir_ / name);
    }
  }
  // Without these the loop would prove nothing: the kills must hit both versions
  // and land inside writes.
  EXPECT_GT(sawA, 0);
  EXPECT_GT(sawB, 0);
  EXPECT_GT(killedMidWrite, 0);
}

TEST_F(AtomicFileTest, ReadTellsMissingFromUnreadable) {
  ReadResult missing = ReadFileBytes(dir_ / "absent");
  EXPECT_EQ(missing.status, ReadStatus::Missing);
  EXPECT_EQ(missing.error, "");

  ReadResult folder = ReadFileBytes(dir_.path());
  EXPECT_EQ(folder.status, ReadStatus::Failed);
  EXPECT_THAT(folder.error, HasSubstr(dir_.path().string()));
  EXPECT_THAT(folder.error, HasSubstr(std::strerror(EISDIR)));

  // A path through a file is not "missing": something unexpected is in the way.
  ASSERT_TRUE(WriteFileAtomic(target_, "x").ok());
  EXPECT_EQ(ReadFileBytes(target_ / "child").status, ReadStatus::Failed);
}

// Something other than a regular file at the path is refused as such: a FIFO would block
// the read until a writer comes, a device like /dev/zero would never end.
TEST_F(AtomicFileTest, ReadRefusesWhatIsNotARegularFile) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path linkToFifo = dir_ / "link";
  fs::create_symlink(fifo, linkToFifo);
  struct Case {
    fs::path path;
    std::string kind;
  } cases[] = {
      {dir_.path(), std::strerror(EISDIR)},
      {fifo, "Is a FIFO"},
      {linkToFifo, "Is a FIFO"},
      {"/dev/null", "Is a character device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ReadResult r = ReadFileBytes(c.path);
    EXPECT_EQ(r.status, ReadStatus::Failed);
    EXPECT_EQ(r.failure, ReadFailure::NotAFile);
    EXPECT_THAT(r.error, HasSubstr("'" + c.path.string() + "'"));
    EXPECT_THAT(r.error, HasSubstr(c.kind));
  }
  EXPECT_EQ(ReadFileBytes(dir_ / "absent").failure, ReadFailure::None);
  ASSERT_TRUE(WriteFileAtomic(target_, "x").ok());
  EXPECT_EQ(ReadFileBytes(target_ / "child").failure, ReadFailure::System);
}

// A file over the caller's limit is refused with its size, before any of it is read: a
// sparse 4 GiB file costs nothing to make and would cost 4 GiB to read.
TEST_F(AtomicFileTest, ReadRefusesAFileOverTheLimitAndGivesItsSize) {
  constexpr std::size_t kLimit = 64 * 1024;
  struct Case {
    off_t size;
    bool ok;
  } cases[] = {{0, true}, {kLimit, true}, {kLimit + 1, false}, {off_t{4} << 30, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    ASSERT_TRUE(WriteFileAtomic(target_, "").ok());
    ASSERT_EQ(::truncate(target_.c_str(), c.size), 0);
    ReadResult r = ReadFileBytes(target_, kLimit);
    if (c.ok) {
      ASSERT_TRUE(r.ok()) << r.error;
      EXPECT_EQ(r.bytes.size(), static_cast<std::size_t>(c.size));
      continue;
    }
    EXPECT_EQ(r.status, ReadStatus::Failed);
    EXPECT_EQ(r.failure, ReadFailure::TooLarge);
    EXPECT_TRUE(r.bytes.empty());
    EXPECT_THAT(r.error, HasSubstr(target_.string()));
    EXPECT_THAT(r.error, HasSubstr(std::to_string(c.size) + " bytes"));
    EXPECT_THAT(r.error, HasSubstr(std::to_string(kLimit)));
  }
}

// The size a file reports is not trusted: /proc files say 0 and still have content, and
// a file may grow while it is read. The read stops one byte past the limit.
TEST_F(AtomicFileTest, ReadStopsAtTheLimitWhateverTheReportedSize) {
  ReadResult whole = ReadFileBytes("/proc/self/status");
  ASSERT_TRUE(whole.ok()) << whole.error;
  ASSERT_GT(whole.bytes.size(), 100u);
  ReadResult r = ReadFileBytes("/proc/self/status", 100);
  EXPECT_EQ(r.failure, ReadFailure::TooLarge);
  EXPECT_THAT(r.error, HasSubstr("100 bytes"));
  EXPECT_TRUE(r.bytes.empty());
}

TEST_F(AtomicFileTest, WriteWithBackupKeepsTheVersionItReplaces) {
  const fs::path backup = dir_ / "data.bin.bak";
  ASSERT_TRUE(WriteFileAtomicWithBackup(target_, backup, "first").ok());
  EXPECT_THAT(dir_.Names(), ElementsAre("data.bin"));  // nothing to keep yet
  for (const std::string next : {"second", "third"}) {
    const std::string before = ReadText(target_);
    FileResult r = WriteFileAtomicWithBackup(target_, backup, next);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(ReadText(target_), next);
    EXPECT_EQ(ReadText(backup), before);
    EXPECT_THAT(dir_.Names(), ElementsAre("data.bin", "data.bin.bak"));
  }
  // The kept file keeps its permissions, and so does the new one.
  ASSERT_EQ(::chmod(target_.c_str(), 0600), 0);
  ASSERT_TRUE(WriteFileAtomicWithBackup(target_, backup, "fourth").ok());
  struct stat st {};
  ASSERT_EQ(::stat(backup.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(target_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A folder in the file's place is not a version to keep: it stays, the write fails, and
// the backup holds what it held.
TEST_F(AtomicFileTest, WriteWithBackupLeavesAFolderInPlaceAndTheBackupAsItWas) {
  const fs::path backup = dir_ / "data.bin.bak";
  ASSERT_TRUE(WriteFileAtomic(backup, "kept").ok());
  fs::create_directory(target_);
  FileResult r = WriteFileAtomicWithBackup(target_, backup, "content");
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(fs::is_directory(target_));
  EXPECT_EQ(ReadText(backup), "kept");
  EXPECT_THAT(dir_.Names(), ElementsAre("data.bin", "data.bin.bak"));
}

// Killed at any moment of a rotating write, the file holds a complete version, or, in
// the moment between its two renames, the backup does.
TEST_F(AtomicFileTest, KillDuringRotatingWritesAlwaysLeavesACompleteVersion) {
  const std::string a = Pattern('A');
  const std::string b = Pattern('B');
  const fs::path backup = dir_ / "data.bin.bak";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(::testing::Message() << "seed " << seed);
  std::mt19937 gen(seed);
  std::uniform_int_distribution<long> delay(0, 3000);
  int killedMidWrite = 0;
  for (int iteration = 0; iteration < 100; ++iteration) {
    ASSERT_TRUE(WriteFileAtomicWithBackup(target_, backup, a).ok());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(ready[0]);
      ssize_t ignored = ::write(ready[1], "r", 1);
      (void)ignored;
      for (unsigned long n = 0;; ++n)
        if (!WriteFileAtomicWithBackup(target_, backup, n % 2 ? a : b).ok()) ::_exit(3);
    }
    ::close(ready[1]);
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(gen)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
    const fs::path found = fs::exists(target_) ? target_ : backup;
    const std::string now = ReadText(found);
    ASSERT_TRUE(now == a || now == b) << "iteration " << iteration << ": " << found << " holds "
                                      << now.size() << " bytes of neither";
    // The killed writer's temporary file, if any, is the only litter, and it goes.
    killedMidWrite += RemoveStaleTemporaries(target_);
    for (const std::string& name : dir_.Names())
      ASSERT_TRUE(name == "data.bin" || name == "data.bin.bak") << "left behind: " << name;
  }
  EXPECT_GT(killedMidWrite, 0);  // else the loop proved nothing
}

// Temporary files of writers that are gone are removed; those of a running process (a
// save tool writing meanwhile) and anything not named like one stay.
TEST_F(AtomicFileTest, RemoveStaleTemporariesTakesOnlyThoseOfDeadWriters) {
  pid_t dead = ::fork();
  ASSERT_GE(dead, 0);
  if (dead == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
  const std::string live = std::to_string(::getppid());
  const std::string self = std::to_string(::getpid());
  const std::string gone = std::to_string(dead);
  ASSERT_TRUE(WriteFileAtomic(target_, "the file").ok());
  const std::vector<std::string> stale = {
      "data.bin.tmp-" + gone + "-0", "data.bin.tmp-" + gone + "-17", "data.bin.tmp-" + self + "-3"};
  const std::vector<std::string> kept = {"data.bin.tmp-" + live + "-2",
                                         "data.bin.tmp-" + gone,
                                         "data.bin.tmp-" + gone + "-x",
                                         "data.bin.tmp--1",
                                         "data.bin.tmp-0-1",
                                         "other.bin.tmp-" + gone + "-1",
                                         "data.bin.bak"};
  for (const std::string& name : stale) std::ofstream(dir_ / name) << "partial";
  for (const std::string& name : kept) std::ofstream(dir_ / name) << "keep";
  // A folder is never a writer's temporary file.
  fs::create_directory(dir_ / ("data.bin.tmp-" + gone + "-9"));

  EXPECT_EQ(RemoveStaleTemporaries(target_), static_cast<int>(stale.size()));
  std::vector<std::string> expected = kept;
  expected.push_back("data.bin");
  expected.push_back("data.bin.tmp-" + gone + "-9");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir_.Names(), expected);
  EXPECT_EQ(ReadText(target_), "the file");
}

TEST_F(AtomicFileTest, ResolveFileLinksFollowsLinksToTheFileTheyName) {
  fs::create_directories(dir_ / "real");
  fs::create_directories(dir_ / "data");
  const fs::path file = dir_ / "real" / "save";
  fs::create_symlink("../real/save", dir_ / "data" / "relative");
  fs::create_symlink(dir_ / "data" / "relative", dir_ / "data" / "chain");
  fs::create_symlink("loop-b", dir_ / "loop-a");
  fs::create_symlink("loop-a", dir_ / "loop-b");
  std::string error;
  // Not a link, present or not: the path itself.
  EXPECT_EQ(ResolveFileLinks(target_, error), target_);
  // A link whose file does not exist yet still names it: the first write makes it.
  EXPECT_TRUE(fs::equivalent(ResolveFileLinks(dir_ / "data" / "relative", error).parent_path(),
                             file.parent_path()));
  EXPECT_EQ(ResolveFileLinks(dir_ / "data" / "relative", error).filename(), "save");
  ASSERT_TRUE(WriteFileAtomic(file, "x").ok());
  EXPECT_TRUE(fs::equivalent(ResolveFileLinks(dir_ / "data" / "chain", error), file));
  EXPECT_EQ(error, "");
  EXPECT_TRUE(ResolveFileLinks(dir_ / "loop-a", error).empty());
  EXPECT_THAT(error, HasSubstr("loop-a"));
  EXPECT_THAT(error, HasSubstr(std::strerror(ELOOP)));
}

class SetAsideTest : public AtomicFileTest {
 protected:
  static std::string Stamp(std::time_t t) {
    std::tm local{};
    ::localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
  }
  LogCapture log_;
};

TEST_F(SetAsideTest, MovesTheFileToATimestampedNameAndWarns) {
  ASSERT_TRUE(WriteFileAtomic(target_, "garbage").ok());
  fs::path moved = SetAsideUnreadable(target_, "checksum mismatch");
  ASSERT_FALSE(moved.empty());
  EXPECT_TRUE(std::regex_match(moved.filename().string(),
                               std::regex(R"(data\.bin\.unreadable-\d{8}-\d{6})")))
      << moved;
  EXPECT_EQ(moved.parent_path(), target_.parent_path());
  EXPECT_FALSE(fs::exists(target_));
  EXPECT_EQ(ReadText(moved), "garbage");
  EXPECT_TRUE(log_.Has(LogType::Warning, "checksum mismatch"));
  EXPECT_TRUE(log_.Has(LogType::Warning, target_.string()));
}

TEST_F(SetAsideTest, NeverOverwritesAnEarlierSetAsideFile) {
  // Squat the names for this second and the next two so the counter must be used.
  std::time_t now = std::time(nullptr);
  std::vector<fs::path> squatters;
  for (int s = 0; s < 3; ++s) {
    squatters.push_back(target_.string() + ".unreadable-" + Stamp(now + s));
    ASSERT_TRUE(WriteFileAtomic(squatters.back(), "earlier").ok());
  }
  ASSERT_TRUE(WriteFileAtomic(target_, "second").ok());
  fs::path moved = SetAsideUnreadable(target_, "bad");
  ASSERT_FALSE(moved.empty());
  EXPECT_EQ(moved.string().substr(moved.string().size() - 2), "-2") << moved;
  EXPECT_EQ(ReadText(moved), "second");
  for (const fs::path& p : squatters) EXPECT_EQ(ReadText(p), "earlier") << p;
}

TEST_F(SetAsideTest, MissingFileIsReportedNotInvented) {
  fs::path moved = SetAsideUnreadable(target_, "bad");
  EXPECT_TRUE(moved.empty());
  EXPECT_TRUE(log_.Has(LogType::Error, target_.string()));
  EXPECT_THAT(dir_.Names(), ElementsAre());
}

}  // namespace
}  // namespace engine
