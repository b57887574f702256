#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;

// Outcome of a file operation: empty error means success. The error text names the
// path and the operating system's reason, ready for the log.
struct FileResult {
  std::string error;

  bool ok() const { return error.empty(); }
  explicit operator bool() const { return ok(); }
};

// Replaces the file at `path` with `bytes` so that, even if the process dies or the
// machine loses power midway, the file holds either its old content or the new
// one, never a mix or nothing. The bytes go to a fresh temporary file in the same
// folder, which is synced and then renamed over the target. On failure the
// temporary file is removed and the old target is left as it was.
//
// A process killed mid-write can leave a stray "<name>.tmp-<pid>-<n>" next to the
// target (RemoveStaleTemporaries clears those); the target itself is never affected.
// How far a write waits for the disk. Both keep the target whole at any crash.
enum class Durability {
  Full,         // data and the folder entry synced: the new content survives power loss
  ContentOnly,  // data synced, the folder not: after power loss the old or new content
  Unsynced,     // nothing synced: whole after a process crash; after power loss only as
                // safe as the file system's rename ordering (ext4 keeps it by default)
};
FileResult WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           Durability durability = Durability::Full);
FileResult WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                           Durability durability = Durability::Full);

// As WriteFileAtomic, and the regular file being replaced becomes `backup` (an earlier
// backup is replaced), so the previous version is kept too. `backup` must be in the
// same folder as `path`. The old file is renamed just before the new one takes its
// place: at every moment, also after a crash, `path` or `backup` holds a complete
// version (between the two renames only `backup` does), so a reader that finds `path`
// missing or damaged should look at `backup`. The rotation costs one rename and no sync
// of its own; if it fails, the write still goes ahead and `backup` keeps an older one.
// If the new file then cannot take its place, the old one is moved back.
FileResult WriteFileAtomicWithBackup(const std::filesystem::path& path,
                                     const std::filesystem::path& backup,
                                     std::span<const std::uint8_t> bytes,
                                     Durability durability = Durability::Full);
FileResult WriteFileAtomicWithBackup(const std::filesystem::path& path,
                                     const std::filesystem::path& backup, std::string_view bytes,
                                     Durability durability = Durability::Full);

// Removes the "<name>.tmp-<pid>-<n>" files that writers of `file` left behind when they
// died midway: those whose pid is not a running process, and those of this process,
// which may have inherited the pid of an earlier one (containers often reuse the same
// few). Call it only while this process has no write to `file` in flight. Temporary
// files of live processes (a `save write` running meanwhile) are left alone. Returns
// how many were removed; failures to remove are logged.
int RemoveStaleTemporaries(const std::filesystem::path& file);

// `path` with symbolic links in its last component followed to the file they name
// (which need not exist yet), so that writing the result updates the link's target
// instead of replacing the link. A path that is not a link comes back unchanged. Empty
// with `error` set on a loop or an unreadable link.
std::filesystem::path ResolveFileLinks(const std::filesystem::path& path, std::string& error);

enum class ReadStatus {
  Ok,
  Missing,  // nothing at the path: a normal first run, not an error
  Failed,   // something is there but could not be read; see error
};

// Why a read failed, for callers that treat the cases apart.
enum class ReadFailure {
  None,      // the read did not fail
  System,    // the operating system refused (permissions, an I/O error...)
  NotAFile,  // a directory, device, FIFO or socket is at the path
  TooLarge,  // the file is over the caller's limit; none of it was read
};

struct ReadResult {
  ReadStatus status = ReadStatus::Failed;
  ReadFailure failure = ReadFailure::None;
  Bytes bytes;        // the whole file when status is Ok
  std::string error;  // path and reason when status is Failed

  bool ok() const { return status == ReadStatus::Ok; }
};

inline constexpr std::size_t kNoReadLimit = static_cast<std::size_t>(-1);

// Reads the whole regular file at `path` (links followed). Anything else there is
// refused as NotAFile without being read: a FIFO would block and a device such as
// /dev/zero never ends. A file of more than `maxBytes` is refused as TooLarge without
// being read, its size in the error; one that grows past the limit while it is read is
// refused too.
ReadResult ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes = kNoReadLimit);

// Moves a file that exists but cannot be used (corrupt, wrong format) out of the
// way to "<path>.unreadable-YYYYMMDD-HHMMSS" (local time; "-2", "-3"... appended
// when taken), so a later save does not destroy what may still be recovered by
// hand. Never replaces an existing file. Logs a warning with `reason`. Returns the
// new path, or an empty path (and logs an error) when the file could not be moved.
std::filesystem::path SetAsideUnreadable(const std::filesystem::path& path,
                                         std::string_view reason);

}  // namespace engine
