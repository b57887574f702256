/*
 * Builds test inputs for the NRBF reader and writer: a small fixed schema, a hex-text decoder and
 * a byte builder whose calls chain. The builder appends to a single buffer and checks nothing, so
 * the caller is responsible for record order, object ids and the closing end record, and can also
 * assemble messages that are wrong on purpose. Numbers go out low byte first. A copy of the buffer
 * is handed over at the end, so a builder can be extended further afterwards.
 */
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/Schema.h"

namespace engine::nrbf {

// Lets GoogleTest print values in failure messages.
inline void PrintTo(const DateTimeValue& d, std::ostream* os) {
  *os << "DateTime{ticks=" << d.ticks << ", kind=" << static_cast<int>(d.kind)
      << (d.ambiguousDst ? ", ambiguous DST" : "") << "}";
}

namespace test {

// class Sample { string A; int B; DateTime C; string D; }
inline ClassSchema SampleSchema(std::string library = "Lib") {
  return {"Sample",
          std::move(library),
          {{"A", MemberKind::String},
           {"B", MemberKind::Int32},
           {"C", MemberKind::DateTime},
           {"D", MemberKind::String}}};
}

// Digits pair up across whatever separates them, so "0 6" and "06" both give the byte 6. A last
// digit without a partner adds nothing.
inline std::vector<std::uint8_t> Hex(std::string_view hex) {
  std::vector<std::uint8_t> out;
  int pending = -1;
  for (char c : hex) {
    int v;
    if (c >= '0' && c <= '9')
      v = c - '0';
    else if (c >= 'a' && c <= 'f')
      v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      v = c - 'A' + 10;
    else
      continue;  // spaces and separators
    if (pending < 0) {
      pending = v;
    } else {
      out.push_back(static_cast<std::uint8_t>(pending * 16 + v));
      pending = -1;
    }
  }
  return out;
}

// Assembles messages field by field for cases the writer never produces.
class Bytes {
 public:
  Bytes& U8(std::uint8_t v) {
    b_.push_back(v);
    return *this;
  }
  Bytes& I32(std::int32_t v) {
    for (int i = 0; i < 4; ++i)
      b_.push_back(static_cast<std::uint8_t>(std::uint32_t(v) >> (8 * i)));
    return *this;
  }
  Bytes& U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) b_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  Bytes& Raw(std::string_view hex) {
    for (std::uint8_t v : Hex(hex)) b_.push_back(v);
    return *this;
  }
  // The length goes first in groups of seven bits, lowest group first, with the top bit set while
  // more follow. For 200 the first group is 0x48, written as C8, and the rest is 01.
  Bytes& Lps(std::string_view text) {
    std::size_t n = text.size();
    // The loop body runs once even for empty text, which therefore still gets its 00 length byte.
    do {
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      b_.push_back(n ? (b | 0x80) : b);
    } while (n);
    b_.insert(b_.end(), text.begin(), text.end());
    return *this;
  }
  Bytes& Header(std::int32_t rootId, std::int32_t headerId = -1) {
    return U8(0).I32(rootId).I32(headerId).I32(1).I32(0);
  }
  Bytes& Library(std::int32_t id, std::string_view name) { return U8(12).I32(id).Lps(name); }
  // Sample's class record with members in the given order ("ABCD" is declaration order).
  Bytes& SampleClass(std::int32_t id, std::int32_t libraryId, std::string_view order = "ABCD") {
    U8(5).I32(id).Lps("Sample").I32(static_cast<std::int32_t>(order.size()));
    for (char c : order) Lps(std::string(1, c));
    for (char c : order) U8(c == 'A' || c == 'D' ? 1 : 0);
    // Just the two primitive members carry an extra type byte, in the same order as the names; the
    // strings, marked 1 above, have none.
    for (char c : order) {
      if (c == 'B') U8(8);
      if (c == 'C') U8(13);
    }
    return I32(libraryId);
  }
  Bytes& String(std::int32_t id, std::string_view text) { return U8(6).I32(id).Lps(text); }
  Bytes& Reference(std::int32_t id) { return U8(9).I32(id); }
  Bytes& Null() { return U8(10); }
  // The kind fills the top two bits above 62 bits of ticks: ticks 5 with kind 1 end up as 05, six
  // zero bytes and 40. Negative ticks would overwrite the kind bits.
  Bytes& DateTime(std::int64_t ticks, std::uint8_t kind) {
    return U64(std::uint64_t(ticks) | (std::uint64_t{kind} << 62));
  }
  Bytes& End() { return U8(11); }

  std::vector<std::uint8_t> Take() const { return b_; }

 private:
  std::vector<std::uint8_t> b_;
};

}  // namespace test
}  // namespace engine::nrbf
