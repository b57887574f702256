// Reads arbitrary bytes as a message of FuzzSchema(). Whatever the reader accepts must
// write back and read again to the same values (and the same bytes on a second write);
// anything else aborts. Rejections must be FormatError, never another exception.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/nrbf/ClassMessageReader.h"
#include "engine/nrbf/ClassMessageWriter.h"
#include "engine/nrbf/FormatError.h"
#include "fuzz/NrbfFuzzSchema.h"

namespace {

using namespace engine::nrbf;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "nrbf fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ClassSchema schema = FuzzSchema();
  ClassMessage first;
  try {
    first = ReadClassMessage({data, size}, schema);
  } catch (const FormatError&) {
    return 0;
  }
  if (first.values.size() != schema.members.size()) Fail("wrong number of values");

  ClassSchema echo = schema;
  echo.libraryName = first.libraryName;
  for (bool share : {false, true}) {
    std::vector<std::uint8_t> bytes;
    try {
      bytes = WriteClassMessage(echo, first.values, {share});
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      Fail("the writer refused values the reader accepted");
    }
    ClassMessage second;
    try {
      second = ReadClassMessage(bytes, schema);
    } catch (const FormatError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      Fail("the reader refused what the writer wrote");
    }
    if (second.values != first.values) Fail("values changed on the round trip");
    if (second.libraryName != first.libraryName) Fail("library name changed on the round trip");
    if (WriteClassMessage(echo, second.values, {share}) != bytes) Fail("writer is not stable");
  }
  return 0;
}
