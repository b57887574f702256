#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string OsReason(int err) {
  return std::generic_category().message(err);
}

// Closes on scope exit and removes the temporary file unless the write got as far
// as the rename, so no failure path can leave it behind.
class TempFile {
 public:
  TempFile(int fd, fs::path path) : fd_(fd), path_(std::move(path)) {}
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  int fd() const { return fd_; }
  const fs::path& path() const { return path_; }
  // Returns close()'s errno, 0 on success; some file systems report lost writes only here.
  int Close() {
    int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0 ? 0 : errno;
  }
  void Keep() { path_.clear(); }

 private:
  int fd_;
  fs::path path_;
};

FileResult WriteError(const fs::path& path, std::string_view step, int err) {
  return {Format("Cannot write '{0}': {1} failed: {2}", path.string(), step, OsReason(err))};
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, int& err) {
  // Large single writes are split so the count always fits ssize_t on any platform.
  constexpr std::size_t kChunk = std::size_t{1} << 30;
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, std::min(size - done, kChunk));
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    if (n == 0) {
      err = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::atomic<std::uint64_t> g_tempCounter{0};

}  // namespace

FileResult WriteFileAtomic(const fs::path& path, std::span<const std::uint8_t> bytes,
                           Durability durability) {
  if (!path.has_filename()) {
    return {Format("Cannot write '{0}': the path does not name a file", path.string())};
  }
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::string stem = path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-";

  int fd = -1;
  fs::path tmpPath;
  // A name can only be taken by a stray file from an earlier process with our pid.
  for (int attempt = 0; attempt < 64; ++attempt) {
    tmpPath = dir / (stem + std::to_string(g_tempCounter.fetch_add(1)));
    fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) break;
  }
  if (fd < 0) {
    int createErr = errno;
    return WriteError(path, Format("creating the temporary file '{0}'", tmpPath.string()),
                      createErr);
  }
  TempFile tmp(fd, tmpPath);

  // The replacement keeps the permissions the user or installer gave the old file.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    ::fchmod(tmp.fd(), old.st_mode & 07777);
  }

  int err = 0;
  if (!WriteAll(tmp.fd(), bytes.data(), bytes.size(), err)) return WriteError(path, "writing", err);
  if (durability != Durability::Unsynced && ::fdatasync(tmp.fd()) != 0)
    return WriteError(path, "syncing the temporary file", errno);
  if ((err = tmp.Close()) != 0) return WriteError(path, "closing the temporary file", err);
  if (::rename(tmp.path().c_str(), path.c_str()) != 0) {
    return WriteError(path, "renaming the temporary file over it", errno);
  }
  tmp.Keep();
  // After a power failure an unsynced folder may still show the previous file: the
  // newest write is lost, but the file is always whole.
  if (durability != Durability::Full) return {};

  // Without this the rename itself may be lost on power failure.
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0)
    return WriteError(path, "opening the folder to sync it (new content in place)", errno);
  int rc = ::fsync(dirFd);
  err = errno;
  ::close(dirFd);
  // Some file systems cannot sync a folder at all; that is not a failure of this write.
  if (rc != 0 && err != EINVAL && err != ENOTSUP) {
    return WriteError(path, "syncing the folder (new content in place)", err);
  }
  return {};
}

FileResult WriteFileAtomic(const fs::path& path, std::string_view bytes, Durability durability) {
  return WriteFileAtomic(path,
                         std::span<const std::uint8_t>(
                             reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                         durability);
}

ReadResult ReadFileBytes(const fs::path& path) {
  ReadResult result;
  auto fail = [&](std::string_view step, int err) {
    result.status = ReadStatus::Failed;
    result.bytes.clear();
    result.error = Format("Cannot read '{0}': {1} failed: {2}", path.string(), step, OsReason(err));
    return result;
  };

  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) {
      result.status = ReadStatus::Missing;
      return result;
    }
    return fail("opening", errno);
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};

  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail("inspecting", errno);
  if (S_ISDIR(st.st_mode)) return fail("opening", EISDIR);
  if (st.st_size > 0) result.bytes.reserve(static_cast<std::size_t>(st.st_size));

  std::uint8_t buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("reading", errno);
    }
    if (n == 0) break;
    result.bytes.insert(result.bytes.end(), buffer, buffer + n);
  }
  result.status = ReadStatus::Ok;
  return result;
}

namespace {

// Moves `from` to `to` only if nothing is at `to`; errno EEXIST when something is.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // The file system lacks the flag: a hard link fails on an existing name just as well.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno == EEXIST) return false;
  // No hard links either (FAT and friends): check first; the remaining race is harmless
  // for a single game process.
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

std::string LocalTimestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

fs::path SetAsideUnreadable(const fs::path& path, std::string_view reason) {
  const std::string base = path.string() + ".unreadable-" + LocalTimestamp();
  int err = 0;
  for (int n = 1; n <= 1000; ++n) {
    fs::path candidate = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    if (RenameNoReplace(path, candidate)) {
      Debug::LogWarning(
          Format("Set aside '{0}' as '{1}': {2}", path.string(), candidate.string(), reason));
      return candidate;
    }
    err = errno;
    if (err != EEXIST) break;
  }
  Debug::LogError(
      Format("Cannot set aside '{0}' ({1}): {2}", path.string(), reason,
             err == EEXIST ? std::string("every candidate name is taken") : OsReason(err)));
  return {};
}

}  // namespace engine
