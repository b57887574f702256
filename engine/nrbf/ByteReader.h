#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine::nrbf {

// A bounds-checked little-endian cursor over a message. Every read names the field it
// reads (and the class member it belongs to, if any) so that a FormatError, thrown on
// truncation, an over-long length prefix, a string over kMaxStringBytes or invalid UTF-8,
// says which field was at fault. The name is only turned into text when it is needed.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t offset() const { return offset_; }
  std::size_t remaining() const { return bytes_.size() - offset_; }

  std::uint8_t U8(std::string_view what, std::string_view member = {});
  std::int32_t I32(std::string_view what, std::string_view member = {});
  std::uint32_t U32(std::string_view what, std::string_view member = {});
  std::uint64_t U64(std::string_view what, std::string_view member = {});

  // A string prefixed by its UTF-8 byte length in 7-bit groups, low group first, each
  // byte's top bit saying another follows; at most 5 bytes.
  std::string LengthPrefixedString(std::string_view what, std::string_view member = {});

 private:
  void Need(std::size_t count, std::string_view what, std::string_view member) const;

  std::span<const std::uint8_t> bytes_;
  std::size_t offset_ = 0;
};

}  // namespace engine::nrbf
