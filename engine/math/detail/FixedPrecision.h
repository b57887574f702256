#pragma once

#include <ios>

namespace engine::detail {

// Switches a stream to fixed notation with the given digits and restores the caller's
// formatting on scope exit, so printing a vector does not change how later floats print.
class FixedPrecision {
 public:
  FixedPrecision(std::ios_base& stream, int digits)
      : stream_(stream), flags_(stream.flags()), precision_(stream.precision()) {
    stream_.setf(std::ios_base::fixed, std::ios_base::floatfield);
    stream_.precision(digits);
  }
  ~FixedPrecision() {
    stream_.flags(flags_);
    stream_.precision(precision_);
  }
  FixedPrecision(const FixedPrecision&) = delete;
  FixedPrecision& operator=(const FixedPrecision&) = delete;

 private:
  std::ios_base& stream_;
  std::ios_base::fmtflags flags_;
  std::streamsize precision_;
};

}  // namespace engine::detail
