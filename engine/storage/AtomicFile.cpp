#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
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

std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// What a non-regular file is, in the words of the system's own "Is a directory".
std::string_view KindOfNonFile(mode_t mode) {
  if (S_ISDIR(mode)) return "Is a directory";
  if (S_ISFIFO(mode)) return "Is a FIFO (named pipe)";
  if (S_ISCHR(mode)) return "Is a character device";
  if (S_ISBLK(mode)) return "Is a block device";
  if (S_ISSOCK(mode)) return "Is a socket";
  return "Is not a regular file";
}

bool IsRunning(pid_t pid) {
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

// The pid of "<pid>-<n>" (both decimal), or 0 when the text is not of that form.
pid_t PidOfTemporarySuffix(std::string_view suffix) {
  const std::size_t dash = suffix.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == suffix.size()) return 0;
  auto digits = [](std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(suffix.substr(0, dash)) || !digits(suffix.substr(dash + 1)) || dash > 9) return 0;
  return static_cast<pid_t>(std::stol(std::string(suffix.substr(0, dash))));
}

// Writes `bytes` over `path`; with a `backup`, the regular file replaced is renamed to it
// first.
FileResult WriteAtomic(const fs::path& path, const fs::path* backup,
                       std::span<const std::uint8_t> bytes, Durability durability) {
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
  const bool replacesAFile = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  if (replacesAFile) ::fchmod(tmp.fd(), old.st_mode & 07777);

  int err = 0;
  if (!WriteAll(tmp.fd(), bytes.data(), bytes.size(), err)) return WriteError(path, "writing", err);
  if (durability != Durability::Unsynced && ::fdatasync(tmp.fd()) != 0)
    return WriteError(path, "syncing the temporary file", errno);
  // Unsynced relies on the file system writing the data before a rename that replaces
  // a file (ext4 starts that writeback itself). With a backup the old file has moved
  // away first, so the rename replaces nothing: start the same writeback here, without
  // waiting for it, or a power loss could leave both files empty.
  if (durability == Durability::Unsynced && backup && replacesAFile)
    ::sync_file_range(tmp.fd(), 0, 0, SYNC_FILE_RANGE_WRITE);
  if ((err = tmp.Close()) != 0) return WriteError(path, "closing the temporary file", err);
  // Only a regular file is worth keeping: a folder or a device in the way stays where
  // it is, and the rename below reports it. Without a previous file (the first write,
  // or the one after a crash between these two renames) the backup keeps what it has.
  const bool rotated = backup && replacesAFile && ::rename(path.c_str(), backup->c_str()) == 0;
  if (::rename(tmp.path().c_str(), path.c_str()) != 0) {
    err = errno;
    // Put the old file back, so a failed write leaves the target as it found it.
    if (rotated) ::rename(backup->c_str(), path.c_str());
    return WriteError(path, "renaming the temporary file over it", err);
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

}  // namespace

FileResult WriteFileAtomic(const fs::path& path, std::span<const std::uint8_t> bytes,
                           Durability durability) {
  return WriteAtomic(path, nullptr, bytes, durability);
}

FileResult WriteFileAtomicWithBackup(const fs::path& path, const fs::path& backup,
                                     std::span<const std::uint8_t> bytes, Durability durability) {
  return WriteAtomic(path, &backup, bytes, durability);
}

FileResult WriteFileAtomic(const fs::path& path, std::string_view bytes, Durability durability) {
  return WriteAtomic(path, nullptr, AsBytes(bytes), durability);
}

FileResult WriteFileAtomicWithBackup(const fs::path& path, const fs::path& backup,
                                     std::string_view bytes, Durability durability) {
  return WriteAtomic(path, &backup, AsBytes(bytes), durability);
}

ReadResult ReadFileBytes(const fs::path& path, std::size_t maxBytes) {
  ReadResult result;
  auto fail = [&](ReadFailure failure, std::string error) {
    result.status = ReadStatus::Failed;
    result.failure = failure;
    result.bytes.clear();
    result.error = std::move(error);
    return result;
  };
  auto failOs = [&](std::string_view step, int err) {
    return fail(ReadFailure::System,
                Format("Cannot read '{0}': {1} failed: {2}", path.string(), step, OsReason(err)));
  };
  auto check = [&](const struct stat& st) -> bool {
    if (!S_ISREG(st.st_mode)) {
      fail(ReadFailure::NotAFile, Format("Cannot read '{0}': not a regular file: {1}",
                                         path.string(), KindOfNonFile(st.st_mode)));
      return false;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
      fail(ReadFailure::TooLarge,
           Format("Cannot read '{0}': {1} bytes, over the limit of {2} bytes", path.string(),
                  static_cast<std::uintmax_t>(st.st_size), maxBytes));
      return false;
    }
    return true;
  };

  // Looked at before it is opened: opening a FIFO waits for a writer, and opening a
  // device may do something.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) {
      result.status = ReadStatus::Missing;
      return result;
    }
    return failOs("inspecting", errno);
  }
  if (!check(st)) return result;

  // Non-blocking, in case the entry was swapped for a FIFO meanwhile; the check below
  // then refuses it.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) {
      result.status = ReadStatus::Missing;
      return result;
    }
    return failOs("opening", errno);
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  if (::fstat(fd, &st) != 0) return failOs("inspecting", errno);
  if (!check(st)) return result;
  if (st.st_size > 0) result.bytes.reserve(static_cast<std::size_t>(st.st_size));

  std::uint8_t buffer[64 * 1024];
  for (;;) {
    // One byte past the limit is enough to know the file outgrew it.
    const std::size_t room = maxBytes - result.bytes.size();
    const std::size_t want = room < sizeof buffer ? room + 1 : sizeof buffer;
    ssize_t n = ::read(fd, buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failOs("reading", errno);
    }
    if (n == 0) break;
    if (static_cast<std::size_t>(n) > room) {
      return fail(ReadFailure::TooLarge,
                  Format("Cannot read '{0}': it grew past the limit of {1} bytes while it was read",
                         path.string(), maxBytes));
    }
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

int RemoveStaleTemporaries(const fs::path& file) {
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const std::string prefix = file.filename().string() + ".tmp-";
  int removed = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const pid_t pid = PidOfTemporarySuffix(std::string_view(name).substr(prefix.size()));
    if (pid <= 0 || (pid != ::getpid() && IsRunning(pid))) continue;
    std::error_code typeEc;
    if (it->symlink_status(typeEc).type() != fs::file_type::regular) continue;
    if (::unlink(it->path().c_str()) == 0) {
      ++removed;
    } else if (errno != ENOENT) {
      Debug::LogWarning(Format("Cannot remove the stale temporary file '{0}': {1}",
                               it->path().string(), OsReason(errno)));
    }
  }
  return removed;
}

fs::path ResolveFileLinks(const fs::path& path, std::string& error) {
  // The kernel's own limit on links in a row.
  constexpr int kMaxLinks = 40;
  fs::path p = path;
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    struct stat st {};
    // Nothing there, or something that is not a link: this is the file. Any other
    // trouble is for the caller's open or rename to report.
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::error_code ec;
    fs::path target = fs::read_symlink(p, ec);
    if (ec) {
      error = Format("Cannot follow the link '{0}': {1}", p.string(), ec.message());
      return {};
    }
    // Relative to the link's folder, as the kernel reads it; not normalised, since ".."
    // after a linked folder is not the folder before it.
    p = target.is_absolute() || !p.has_parent_path() ? target : p.parent_path() / target;
  }
  error = Format("Cannot follow the link '{0}': {1}", path.string(), OsReason(ELOOP));
  return {};
}

}  // namespace engine
