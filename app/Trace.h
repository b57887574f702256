#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace app {

// Game events as JSON lines, each stamped with the frame and game time.
class Trace {
 public:
  ~Trace();
  bool Open(const std::string& path, std::string& error);
  bool isOpen() const { return file_ != nullptr; }
  // Adds "frame" and "t", then writes the object as one line.
  void Write(nlohmann::json event);
  void Flush();
  void Close();

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace app
