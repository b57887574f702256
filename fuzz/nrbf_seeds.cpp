// Writes a few valid messages of FuzzSchema() into a folder: what the writer produces,
// plus forms only other writers use (other ids, references, null runs, reordered members).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/ClassMessageWriter.h"
#include "fuzz/NrbfFuzzSchema.h"

namespace {

using namespace engine::nrbf;
using Bytes = std::vector<std::uint8_t>;

void I32(Bytes& b, std::int32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(std::uint32_t(v) >> (8 * i)));
}

void Lps(Bytes& b, std::string_view s) {
  b.push_back(static_cast<std::uint8_t>(s.size()));  // seeds keep strings under 128 bytes
  b.insert(b.end(), s.begin(), s.end());
}

// Header, library and class record for the given member order, with chosen ids.
Bytes Head(std::int32_t root, std::int32_t library, std::string_view order) {
  Bytes b{0};
  I32(b, root);
  I32(b, -1);
  I32(b, 1);
  I32(b, 0);
  b.push_back(12);
  I32(b, library);
  Lps(b, FuzzSchema().libraryName);
  b.push_back(5);
  I32(b, root);
  Lps(b, "Sample");
  I32(b, static_cast<std::int32_t>(order.size()));
  for (char c : order) Lps(b, std::string(1, c));
  for (char c : order) b.push_back(c == 'A' || c == 'D' ? 1 : 0);
  for (char c : order) {
    if (c == 'B') b.push_back(8);
    if (c == 'C') b.push_back(13);
  }
  I32(b, library);
  return b;
}

void Append(Bytes& b, std::initializer_list<std::uint8_t> more) {
  b.insert(b.end(), more);
}

bool Save(const std::string& dir, const char* name, const Bytes& b) {
  std::ofstream out(dir + "/" + name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const ClassSchema schema = FuzzSchema();
  using Str = std::optional<std::string>;
  bool ok = true;

  ok &= Save(dir, "written-plain",
             WriteClassMessage(schema, {Str("hello"), std::int32_t{42},
                                        DateTimeValue{637135310450000000, 2}, Str("world")}));
  ok &= Save(dir, "written-nulls",
             WriteClassMessage(schema, {Str(), std::int32_t{-1}, DateTimeValue{0, 0}, Str()}));
  ok &= Save(
      dir, "written-shared",
      WriteClassMessage(schema, {Str("Grüße"), std::int32_t{7}, DateTimeValue{5, 1}, Str("Grüße")},
                        {.shareEqualStrings = true}));
  ok &= Save(dir, "written-long",
             WriteClassMessage(
                 schema, {Str(std::string(200, 'z')), std::int32_t{0}, DateTimeValue{}, Str("")}));

  Bytes ids = Head(9, 4, "ABCD");  // other ids, a library before a string value
  Append(ids, {6, 50, 0, 0, 0, 1, 'a', 1, 0, 0, 0});
  Append(ids, {0, 0, 0, 0, 0, 0, 0, 0x40});
  Append(ids, {12, 7, 0, 0, 0, 1, 'L', 9, 50, 0, 0, 0, 11});
  ok &= Save(dir, "other-ids-reference", ids);

  Bytes runs = Head(1, 2, "ADCB");  // reordered members, a null run over A and D
  Append(runs, {13, 2, 1, 0, 0, 0, 0, 0, 0, 0x80, 3, 0, 0, 0, 11});
  ok &= Save(dir, "reordered-null-run", runs);

  if (!ok) {
    std::fprintf(stderr, "cannot write seeds into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
