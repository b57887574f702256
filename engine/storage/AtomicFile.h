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
// target; the target itself is never affected by it.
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

enum class ReadStatus {
  Ok,
  Missing,  // nothing at the path: a normal first run, not an error
  Failed,   // something is there but could not be read; see error
};

struct ReadResult {
  ReadStatus status = ReadStatus::Failed;
  Bytes bytes;        // the whole file when status is Ok
  std::string error;  // path and reason when status is Failed

  bool ok() const { return status == ReadStatus::Ok; }
};

ReadResult ReadFileBytes(const std::filesystem::path& path);

// Moves a file that exists but cannot be used (corrupt, wrong format) out of the
// way to "<path>.unreadable-YYYYMMDD-HHMMSS" (local time; "-2", "-3"... appended
// when taken), so a later save does not destroy what may still be recovered by
// hand. Never replaces an existing file. Logs a warning with `reason`. Returns the
// new path, or an empty path (and logs an error) when the file could not be moved.
std::filesystem::path SetAsideUnreadable(const std::filesystem::path& path,
                                         std::string_view reason);

}  // namespace engine
