#include "engine/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <system_error>
#include <utility>

#include "engine/core/Format.h"

namespace engine {

namespace {

std::string OsReason(int err) {
  return std::generic_category().message(err);
}

// The first number in the file, 0 when there is none.
long ReadPid(int fd) {
  char text[32] = {};
  ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  long pid = 0;
  auto [end, ec] = std::from_chars(text, text + n, pid);
  return ec == std::errc() && end != text && pid > 0 ? pid : 0;
}

}  // namespace

DataFolderLock::DataFolderLock(DataFolderLock&& o) noexcept
    : fd_(std::exchange(o.fd_, -1)), holderPid_(o.holderPid_) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& o) noexcept {
  if (this != &o) {
    Release();
    fd_ = std::exchange(o.fd_, -1);
    holderPid_ = o.holderPid_;
  }
  return *this;
}

void DataFolderLock::Release() {
  // Closing the only descriptor of the open file drops its flock.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

DataFolderLock::Status DataFolderLock::Acquire(const std::filesystem::path& lockFile,
                                               std::string& error) {
  Release();
  holderPid_ = 0;
  error.clear();
  // O_NOFOLLOW: a link planted in the folder must not make us truncate another file.
  int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    error = Format("Cannot lock '{0}': opening failed: {1}", lockFile.string(), OsReason(errno));
    return Status::Unavailable;
  }
  int rc;
  while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    const int err = errno;
    if (err == EWOULDBLOCK) {
      holderPid_ = ReadPid(fd);
      error = holderPid_ > 0
                  ? Format("'{0}' is locked by process {1}", lockFile.string(), holderPid_)
                  : Format("'{0}' is locked by another process", lockFile.string());
      ::close(fd);
      return Status::Busy;
    }
    ::close(fd);
    error = Format("Cannot lock '{0}': {1}", lockFile.string(), OsReason(err));
    return Status::Unavailable;
  }
  fd_ = fd;
  // The pid only informs a second process's message; the lock is held either way.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd_, 0) == 0) {
    ssize_t written = ::pwrite(fd_, pid.data(), pid.size(), 0);
    (void)written;
  }
  return Status::Held;
}

}  // namespace engine
