/*
 * Appends integers low byte first and strings behind a 7-bit-group length, growing one buffer.
 */
#include "engine/nrbf/ByteWriter.h"

namespace engine::nrbf {

void ByteWriter::U32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::U64(std::uint64_t v) {
  for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::LengthPrefixedString(std::string_view text) {
  auto length = static_cast<std::uint32_t>(text.size());
  // The loop runs at least once, so an empty string still gets its 0 byte; 300 becomes AC 02.
  do {
    std::uint8_t b = length & 0x7Fu;
    length >>= 7;
    if (length != 0) b |= 0x80u;
    bytes_.push_back(b);
  } while (length != 0);
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

}  // namespace engine::nrbf
