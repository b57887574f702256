#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace engine {

// An append-only file of JSON objects, one per line, that never grows without bound:
// a line that would take the file past `capBytes` first moves the file aside to
// "<name>.1" (replacing an older one) and starts a fresh file. A single line longer
// than the cap still gets written, alone in its file.
//
// The file is opened (and its folder created) at the first line and kept open; lines
// are buffered until Flush or Close. When the file cannot be opened or written, the
// error is logged once and further lines are counted as dropped.
class JsonLinesFile {
 public:
  static constexpr std::uintmax_t kDefaultCapBytes = 1024 * 1024;  // = 1 MiB

  explicit JsonLinesFile(std::filesystem::path path, std::uintmax_t capBytes = kDefaultCapBytes);
  ~JsonLinesFile();
  JsonLinesFile(const JsonLinesFile&) = delete;
  JsonLinesFile& operator=(const JsonLinesFile&) = delete;

  // False when the line was dropped.
  bool Append(const nlohmann::json& object);
  void Flush();
  // Flushes and closes; a later Append reopens the file.
  void Close();

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path rotatedPath() const;
  std::uintmax_t capBytes() const { return capBytes_; }
  std::uintmax_t size() const { return size_; }  // bytes in the current file
  std::size_t droppedLines() const { return dropped_; }

 private:
  bool Open(const char* mode);
  void Rotate();
  void Fail(const std::string& what);

  std::filesystem::path path_;
  std::uintmax_t capBytes_;
  std::FILE* file_ = nullptr;
  std::uintmax_t size_ = 0;
  std::size_t dropped_ = 0;
  bool failed_ = false;
};

}  // namespace engine
