#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace engine::nrbf {

// A message that is not a well-formed instance of the expected class. what() reads
// "<reason> (at byte offset <offset>)"; the offset is where the offending field starts.
class FormatError : public std::runtime_error {
 public:
  FormatError(const std::string& reason, std::size_t offset);

  const std::string& reason() const { return reason_; }
  std::size_t offset() const { return offset_; }

 private:
  std::string reason_;
  std::size_t offset_;
};

}  // namespace engine::nrbf
