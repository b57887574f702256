/*
 * Appends JSON objects as lines to a size-capped log file, opened lazily by the first Append.
 * Append turns the object into text, lets Rotate move a full file aside, then writes and adds to
 * size_, which Open took from the file's existing length. All failures go through Fail, whose
 * failed_ flag makes every later Append drop its line. Nothing here locks, so callers on several
 * threads must serialise their calls.
 */
#include "engine/sdk/JsonLinesFile.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"

namespace engine {

namespace fs = std::filesystem;

JsonLinesFile::JsonLinesFile(fs::path path, std::uintmax_t capBytes)
    : path_(std::move(path)), capBytes_(capBytes) {}

JsonLinesFile::~JsonLinesFile() {
  Close();
}

fs::path JsonLinesFile::rotatedPath() const {
  fs::path p = path_;
  p += ".1";
  return p;
}

bool JsonLinesFile::Open(const char* mode) {
  std::error_code ec;
  // An error here is left for fopen to report, since a missing folder makes the open fail too.
  if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
  file_ = std::fopen(path_.string().c_str(), mode);
  if (!file_) {
    Fail(Format("cannot open '{0}': {1}", path_.string(), std::strerror(errno)));
    return false;
  }
  // The starting position of an append stream is implementation-defined, so seek first; otherwise
  // ftell could give 0 for a file that already holds lines.
  std::fseek(file_, 0, SEEK_END);
  const long at = std::ftell(file_);
  size_ = at > 0 ? static_cast<std::uintmax_t>(at) : 0;
  return true;
}

// Only the first failure is logged. Nothing clears failed_, so closing the file does not bring the
// log back.
void JsonLinesFile::Fail(const std::string& what) {
  if (!failed_) Debug::LogError(Format("Event log: {0}; events are dropped", what));
  failed_ = true;
}

bool JsonLinesFile::Append(const nlohmann::json& object) {
  if (failed_ || (!file_ && !Open("ab"))) {
    ++dropped_;
    return false;
  }
  // Replace invalid UTF-8 instead of throwing: an event is never worth a crash.
  std::string line = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  line += '\n';
  // With a cap of 100 and 90 bytes in the file, a 10-byte line still fits and an 11-byte one
  // rotates. The size_ > 0 test keeps an oversized line from rotating an empty file.
  if (size_ > 0 && size_ + line.size() > capBytes_) {
    Rotate();
    if (!file_) {
      ++dropped_;
      return false;
    }
  }
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) {
    Fail(Format("cannot write '{0}': {1}", path_.string(), std::strerror(errno)));
    ++dropped_;
    return false;
  }
  size_ += line.size();
  return true;
}

// Leaves file_ null when the reopening fails, which Append checks. The file is closed before the
// rename because Windows refuses to move an open one.
void JsonLinesFile::Rotate() {
  std::fclose(file_);
  file_ = nullptr;
  std::error_code ec;
  fs::rename(path_, rotatedPath(), ec);
  if (ec) {
    // Keeping the bound matters more than the old lines.
    Debug::LogError(Format("Event log: cannot move '{0}' aside ({1}); starting it afresh",
                           path_.string(), ec.message()));
    // The old file is still in place, so "wb" truncates it; "ab" would carry on past the cap.
    Open("wb");
    return;
  }
  Open("ab");
}

void JsonLinesFile::Flush() {
  if (file_ && std::fflush(file_) != 0)
    Fail(Format("cannot write '{0}': {1}", path_.string(), std::strerror(errno)));
}

void JsonLinesFile::Close() {
  if (!file_) return;
  Flush();
  std::fclose(file_);
  file_ = nullptr;
}

}  // namespace engine
