/*
 * Stamps events and writes them to a file that Open empties first; with no file open, writing,
 * flushing and closing do nothing.
 */
#include "app/Trace.h"

#include "engine/core/Time.h"

namespace app {

Trace::~Trace() {
  Close();
}

bool Trace::Open(const std::string& path, std::string& error) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    error = "--trace: cannot write '" + path + "'";
    return false;
  }
  return true;
}

void Trace::Write(nlohmann::json event) {
  if (!file_) return;
  event["frame"] = engine::Time::frameCount();
  event["t"] = engine::Time::timeAsDouble();
  // Invalid UTF-8 is replaced, where the default handler would throw.
  std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), file_);
}

void Trace::Flush() {
  if (file_) std::fflush(file_);
}

void Trace::Close() {
  if (file_) std::fclose(file_);
  // Lets the destructor call Close again after an explicit one.
  file_ = nullptr;
}

}  // namespace app
