/*
 * Decodes little-endian integers and length-prefixed UTF-8 strings from a byte span while
 * advancing one shared offset. The fixed-width reads call Need before touching the bytes, so a
 * truncated one throws with the offset unmoved. A failed string read may already have consumed its
 * prefix.
 */
#include "engine/nrbf/ByteReader.h"

#include "engine/nrbf/FormatError.h"
#include "engine/nrbf/Schema.h"
#include "engine/nrbf/Text.h"
#include "engine/nrbf/Utf8.h"

namespace engine::nrbf {

namespace {

std::string Describe(std::string_view what, std::string_view member) {
  if (member.empty()) return std::string(what);
  return Cat(what, " of member '", member, "'");
}

}  // namespace

void ByteReader::Need(std::size_t count, std::string_view what, std::string_view member) const {
  // Compares against what is left instead of adding count to offset_, so a huge count cannot wrap
  // around.
  if (remaining() < count) {
    throw FormatError(Cat("message truncated: ", Describe(what, member), " needs ", count,
                          " byte(s) but only ", remaining(), " remain"),
                      offset_);
  }
}

std::uint8_t ByteReader::U8(std::string_view what, std::string_view member) {
  Need(1, what, member);
  return bytes_[offset_++];
}

std::uint32_t ByteReader::U32(std::string_view what, std::string_view member) {
  Need(4, what, member);
  std::uint32_t v = 0;
  // Low byte first: 2C 01 00 00 gives 0x2C + 0x100 = 300.
  for (int i = 0; i < 4; ++i) v |= std::uint32_t{bytes_[offset_ + i]} << (8 * i);
  offset_ += 4;
  return v;
}

std::int32_t ByteReader::I32(std::string_view what, std::string_view member) {
  return static_cast<std::int32_t>(U32(what, member));
}

std::uint64_t ByteReader::U64(std::string_view what, std::string_view member) {
  Need(8, what, member);
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= std::uint64_t{bytes_[offset_ + i]} << (8 * i);
  offset_ += 8;
  return v;
}

std::string ByteReader::LengthPrefixedString(std::string_view what, std::string_view member) {
  const std::size_t start = offset_;
  std::uint64_t length = 0;
  for (int i = 0;; ++i) {
    // Reached when the fifth byte still announced another one.
    if (i == 5) {
      throw FormatError(Cat("length prefix of ", Describe(what, member), " is longer than 5 bytes"),
                        start);
    }
    // Need is certain to throw here; testing first avoids building the description for every
    // prefix byte.
    if (remaining() == 0) Need(1, Cat("length prefix of ", Describe(what, member)), {});
    const std::uint8_t b = bytes_[offset_++];
    // AC 02 decodes as 0x2C + (2 << 7) = 300. Five groups carry 35 bits, hence the 64-bit
    // accumulator and the range check after the loop.
    length |= std::uint64_t{b & 0x7Fu} << (7 * i);
    if ((b & 0x80u) == 0) break;
  }
  if (length > 0x7FFFFFFFu) {
    throw FormatError(
        Cat("length prefix of ", Describe(what, member), " encodes ", length, ", more than 2^31-1"),
        start);
  }
  if (length > kMaxStringBytes) {
    throw FormatError(Cat(Describe(what, member), " is ", length, " bytes long, over the ",
                          kMaxStringBytes, "-byte limit"),
                      start);
  }
  const auto size = static_cast<std::size_t>(length);
  // Checked before the string is built, so a false length neither allocates nor reads past the
  // span.
  if (remaining() < size) {
    throw FormatError(Cat("message truncated: length prefix of ", Describe(what, member), " says ",
                          size, " bytes but only ", remaining(), " remain"),
                      start);
  }
  std::string text(reinterpret_cast<const char*>(bytes_.data() + offset_), size);
  if (auto bad = FindInvalidUtf8(text)) {
    throw FormatError(Cat(Describe(what, member), " is not valid UTF-8"), offset_ + *bad);
  }
  offset_ += size;
  return text;
}

}  // namespace engine::nrbf
