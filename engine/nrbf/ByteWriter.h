#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::nrbf {

// Appends little-endian fields to a growing buffer, the inverse of ByteReader.
class ByteWriter {
 public:
  void U8(std::uint8_t v) { bytes_.push_back(v); }
  void U32(std::uint32_t v);
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void U64(std::uint64_t v);
  // The caller has checked that text is UTF-8 and within kMaxStringBytes.
  void LengthPrefixedString(std::string_view text);

  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace engine::nrbf
