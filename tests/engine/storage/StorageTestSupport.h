/*
 * Helpers for tests that work on real files and on the log. A test makes a TempDir, builds paths
 * below it, runs the code it is testing and checks what is left with Names and ReadText; a
 * LogCapture made before that code runs holds the lines it logs. A folder that cannot be made or a
 * file that cannot be read throws, so the test stops there.
 */
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/storage/AtomicFile.h"

namespace engine::test {

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the six X's in place, so it needs this writable buffer, which then holds
    // the real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "tt-storage-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  // A copy would delete the folder while the other object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ec;
    // Tests may leave folders read-only; make them removable first.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      // The mode changes before the increment steps into the folder, so the walk can reach what
      // lies below it.
      if (it->is_directory(ec)) ::chmod(it->path().c_str(), 0700);
    }
    ::chmod(path_.c_str(), 0700);
    std::filesystem::remove_all(path_, ec);
  }

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  // Names of the entries in `dir` (default: this folder), sorted.
  std::vector<std::string> Names(const std::filesystem::path& dir = {}) const {
    // Directory order is unspecified, so sorting lets tests compare against a fixed list.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.empty() ? path_ : dir)) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

// Records every log line written while it lives.
class LogCapture {
 public:
  LogCapture()
      : connection_(
            Debug::OnMessage().Connect([this](const LogEntry& e) { entries_.push_back(e); })) {}

  const std::vector<LogEntry>& entries() const { return entries_; }
  bool Has(LogType type, std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
      return e.type == type && e.message.find(text) != std::string::npos;
    });
  }
  std::size_t Count(LogType type) const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.type == type; }));
  }

 private:
  std::vector<LogEntry> entries_;
  // Declared after entries_, so it is destroyed first, while the vector that the handler fills
  // still exists.
  Connection connection_;
};

inline std::string ReadText(const std::filesystem::path& path) {
  ReadResult r = ReadFileBytes(path);
  if (!r.ok()) throw std::runtime_error("cannot read " + path.string() + ": " + r.error);
  return std::string(r.bytes.begin(), r.bytes.end());
}

}  // namespace engine::test
