#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "engine/storage/DataFolderLock.h"
#include "tests/engine/storage/StorageTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::TempDir;
using ::testing::HasSubstr;
using Status = DataFolderLock::Status;

class DataFolderLockTest : public ::testing::Test {
 protected:
  // A process that takes the lock, says so on a pipe, and waits to be killed.
  pid_t StartHolder() {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(ready[0]);
      DataFolderLock lock;
      std::string error;
      const char ok = lock.Acquire(file_, error) == Status::Held ? 'y' : 'n';
      ssize_t ignored = ::write(ready[1], &ok, 1);
      (void)ignored;
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    const bool held = ::read(ready[0], &c, 1) == 1 && c == 'y';
    ::close(ready[0]);
    if (!held) ADD_FAILURE() << "the holder could not take the lock";
    return pid;
  }
  static void Stop(pid_t pid) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }

  TempDir dir_;
  fs::path file_ = dir_ / "game.lock";
};

// While a process holds the folder, another is refused and told which process it is;
// once the holder dies, however it dies, the lock is free.
TEST_F(DataFolderLockTest, ASecondProcessIsRefusedWithTheHoldersPidUntilTheHolderDies) {
  pid_t holder = StartHolder();
  ASSERT_GT(holder, 0);
  EXPECT_EQ(ReadText(file_), std::to_string(holder) + "\n");

  DataFolderLock second;
  std::string error;
  EXPECT_EQ(second.Acquire(file_, error), Status::Busy);
  EXPECT_FALSE(second.held());
  EXPECT_EQ(second.holderPid(), holder);
  EXPECT_THAT(error, HasSubstr(file_.string()));
  EXPECT_THAT(error, HasSubstr("process " + std::to_string(holder)));

  Stop(holder);
  EXPECT_EQ(second.Acquire(file_, error), Status::Held) << error;
  EXPECT_TRUE(second.held());
  EXPECT_EQ(error, "");
  EXPECT_EQ(ReadText(file_), std::to_string(::getpid()) + "\n");
}

TEST_F(DataFolderLockTest, ReleaseAndMoveHandTheLockOn) {
  std::string error;
  DataFolderLock first;
  ASSERT_EQ(first.Acquire(file_, error), Status::Held);
  // flock belongs to the open file, so even this process cannot take it twice.
  DataFolderLock again;
  EXPECT_EQ(again.Acquire(file_, error), Status::Busy);

  DataFolderLock moved = std::move(first);
  EXPECT_FALSE(first.held());
  EXPECT_TRUE(moved.held());
  EXPECT_EQ(again.Acquire(file_, error), Status::Busy);
  moved.Release();
  EXPECT_FALSE(moved.held());
  EXPECT_EQ(again.Acquire(file_, error), Status::Held) << error;
  // The file stays: another process may be about to lock it.
  again.Release();
  EXPECT_TRUE(fs::exists(file_));
}

// A lock that cannot be had for want of a folder or through a planted link is reported
// as unavailable, and the file behind the link is left as it was.
TEST_F(DataFolderLockTest, AMissingFolderOrALinkIsUnavailable) {
  std::string error;
  DataFolderLock lock;
  const fs::path missing = dir_ / "no-folder" / "game.lock";
  EXPECT_EQ(lock.Acquire(missing, error), Status::Unavailable);
  EXPECT_THAT(error, HasSubstr(missing.string()));
  EXPECT_THAT(error, HasSubstr(std::strerror(ENOENT)));

  const fs::path precious = dir_ / "precious.txt";
  std::ofstream(precious) << "do not truncate";
  fs::create_symlink(precious, file_);
  EXPECT_EQ(lock.Acquire(file_, error), Status::Unavailable);
  EXPECT_FALSE(lock.held());
  EXPECT_THAT(error, HasSubstr(file_.string()));
  EXPECT_EQ(ReadText(precious), "do not truncate");
}

}  // namespace
}  // namespace engine
