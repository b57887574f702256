// Checks the reader and writer against Mono's BinaryFormatter: a small C# program is
// compiled at test time, writes messages for the reader (and for the writer to reproduce
// byte for byte) and reads the writer's messages back.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/nrbf/ClassMessageReader.h"
#include "engine/nrbf/ClassMessageWriter.h"
#include "engine/nrbf/FormatError.h"
#include "tests/engine/nrbf/NrbfTestSupport.h"

namespace engine::nrbf {
namespace {

namespace fs = std::filesystem;
using Str = std::optional<std::string>;

// Strings cross the command line as "x" + hex of their UTF-8 bytes, null as "-", so that
// neither the shell nor Mono's argument decoding can alter them.
const char* const kProgram = R"cs(
using System;
using System.IO;
using System.Text;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable] public class Sample { public string A; public int B; public DateTime C; public string D; }

public static class Program {
  static string Dec(string s) {
    if (s == "-") return null;
    var b = new byte[(s.Length - 1) / 2];
    for (int i = 0; i < b.Length; i++) b[i] = Convert.ToByte(s.Substring(1 + 2 * i, 2), 16);
    return Encoding.UTF8.GetString(b);
  }
  static string Enc(string s) {
    if (s == null) return "-";
    return "x" + BitConverter.ToString(Encoding.UTF8.GetBytes(s)).Replace("-", "");
  }
  static void Save(string path, Sample s) {
    using (var f = File.Create(path)) new BinaryFormatter().Serialize(f, s);
  }
  public static int Main(string[] a) {
    if (a[0] == "write") {  // write FILE A B TICKS KIND D   (D "=A": the same instance as A)
      var s = new Sample();
      s.A = Dec(a[2]);
      s.B = int.Parse(a[3]);
      s.C = new DateTime(long.Parse(a[4]), (DateTimeKind)int.Parse(a[5]));
      s.D = a[6] == "=A" ? s.A : Dec(a[6]);
      Save(a[1], s);
      return 0;
    }
    if (a[0] == "read") {  // read FILE: prints A, B, C.Ticks, C.Kind, D one per line
      Sample s;
      using (var f = File.OpenRead(a[1])) s = (Sample)new BinaryFormatter().Deserialize(f);
      Console.WriteLine(Enc(s.A));
      Console.WriteLine(s.B);
      Console.WriteLine(s.C.Ticks);
      Console.WriteLine((int)s.C.Kind);
      Console.WriteLine(Enc(s.D));
      return 0;
    }
    if (a[0] == "copy") {  // copy IN OUT: reads IN and writes what it read to OUT
      Sample s;
      try {
        using (var f = File.OpenRead(a[1])) s = (Sample)new BinaryFormatter().Deserialize(f);
      } catch (Exception e) {
        Console.WriteLine("refused: " + e.GetType().FullName + ": " + e.Message);
        return 3;
      }
      Save(a[2], s);
      return 0;
    }
    if (a[0] == "local-from-utc") {  // local-from-utc FILE UTCTICKS: prints the local ticks
      var s = new Sample();
      s.C = new DateTime(long.Parse(a[2]), DateTimeKind.Utc).ToLocalTime();
      Save(a[1], s);
      Console.WriteLine(s.C.Ticks);
      return 0;
    }
    return 2;
  }
}
)cs";

// The assembly name BinaryFormatter writes into Mono's messages: the simple name comes from the
// -out file name given to mcs, and the program sets no version or key. Schema() passes this string
// on, so renaming the .exe without changing it breaks the libraryName check and the byte
// comparisons.
const char* const kLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Mirrors Enc in the C# program, so it serves both for arguments and for the output expected back.
// Null gives "-", an empty string gives "x" and "hi" gives "x6869". The hex digits must be upper
// case because BitConverter prints them so.
std::string ArgOf(const Str& s) {
  if (!s) return "-";
  static const char* digits = "0123456789ABCDEF";
  std::string out = "x";
  // The loop variable is unsigned because bytes from 0x80 up would be negative in a signed char,
  // and c >> 4 would then index before the digits. Byte 0xC3 gives 12 and 3, so "C3".
  for (unsigned char c : *s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// A file that cannot be opened yields an empty vector, not an error, so callers notice it through
// the comparison or size check that follows.
std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Asks the shell itself, whose "command -v" exits with 0 when it can resolve the name; its output
// is discarded.
bool OnPath(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// One message's content as both sides see it: the fields become command-line arguments for Mono
// and, through ValuesOf, member values for the writer.
struct Sample {
  const char* name;
  Str a;
  std::int32_t b;
  DateTimeValue c;
  // Must equal a when dIsA is set: Mono is then passed "=A" and does not see this field, while the
  // writer still gets it.
  Str d;
  bool dIsA;  // D is the very instance held by A, so BinaryFormatter writes a reference
};

// Covers each plain kind, both ends of int and both ends of the tick range. The 200-byte string
// needs a two-byte length prefix (C8 01), as one byte holds just 7 bits of length. The last sample
// has equal strings in two separate instances, which Mono writes out twice.
const Sample kSamples[] = {
    {"plain", "hello", 42, {637135310450000000, kDateTimeLocal}, "world", false},
    {"null and empty", std::nullopt, INT32_MIN, {0, kDateTimeUnspecified}, "", false},
    {"non-ASCII, max ticks",
     "Grüße, 東京 🚤",
     INT32_MAX,
     {3155378975999999999, kDateTimeUtc},
     std::nullopt,
     false},
    {"200 bytes, shared",
     std::string(200, 'z'),
     -1,
     {1, kDateTimeLocal},
     std::string(200, 'z'),
     true},
    {"equal but distinct", "x", 0, {5, kDateTimeUtc}, "x", false},
};

// The order must be that of the schema's members A, B, C, D, since values are matched to members
// by position.
std::vector<Value> ValuesOf(const Sample& s) {
  return {s.a, s.b, s.c, s.d};
}

// Compiles the C# program into a temporary folder and runs it for the tests. Setup problems are
// recorded in static strings and reported by SetUp, test by test. NrbfMono inherits the same
// statics, so the two suites share them one after the other.
class NrbfMonoTool : public ::testing::Test {
 protected:
  // Runs once for each of the two suites below; compiling twice costs about a second.
  static void SetUpTestSuite() {
    // The statics outlive a suite, so a reason left by the previous one would otherwise skip or
    // fail this one too.
    skipReason_.clear();
    setupError_.clear();
    // Missing tools skip the tests, while a failed folder or compile further down fails them: a
    // machine without Mono is an accepted setup, a program that does not compile is not.
    if (!OnPath("mcs") || !OnPath("mono")) {
      skipReason_ = "mcs or mono not found on PATH (Debian packages mono-mcs, mono-runtime)";
      return;
    }
    std::string dir = (fs::temp_directory_path() / "tt-nrbf-mono-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, which is why it gets the string's own
    // writable buffer.
    if (!mkdtemp(dir.data())) {
      setupError_ = "cannot create a temporary folder";
      return;
    }
    // Set only once the folder exists, because TearDownTestSuite deletes whatever dir_ names.
    dir_ = dir;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // mcs opens the source.
    std::ofstream(dir_ / "Program.cs") << kProgram;
    const Result r = Shell("mcs -out:'" + (dir_ / "Assembly-CSharp.exe").string() + "' '" +
                           (dir_ / "Program.cs").string() + "'");
    if (r.status != 0) setupError_ = "mcs failed:\n" + r.out + r.err;
  }

  static void TearDownTestSuite() {
    // dir_ is empty when setup stopped before creating the folder. It is cleared afterwards so
    // that a later suite whose setup stops early has nothing to delete.
    if (!dir_.empty()) fs::remove_all(dir_);
    dir_.clear();
  }

  // Both a skip and a failed assertion here keep the test body from running, so the bodies can
  // rely on dir_ and the compiled program.
  void SetUp() override {
    if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
    ASSERT_TRUE(setupError_.empty()) << setupError_;
  }

  struct Result {
    // The raw wait status from pclose, not the exit code: on Linux an exit code of 3 arrives as
    // 768. Compare it with 0 and nothing else. It is -1 when the command could not be started.
    int status;
    std::string out;
    std::string err;
  };

  // Runs a command through the shell and collects both output streams. popen delivers just stdout,
  // so stderr is sent to a file in dir_, which must exist by then. The redirection is appended to
  // the text and would cover only the last command of a list or pipeline.
  static Result Shell(const std::string& command) {
    const fs::path errFile = dir_ / "stderr.txt";
    Result r{-1, {}, {}};
    FILE* pipe = popen((command + " 2>'" + errFile.string() + "'").c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    // Waits for the process to end, so the stderr file is complete when it is read below. Reading
    // stdout to its end first keeps the child from blocking on a full pipe.
    r.status = pclose(pipe);
    std::ifstream err(errFile);
    r.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    return r;
  }

  // The TZ assignment applies to this one process and leaves the test's own environment alone.
  // args goes into the shell line as it is, so callers quote paths; what ArgOf returns needs no
  // quotes.
  static Result Mono(const std::string& tz, const std::string& args) {
    return Shell("TZ=" + tz + " mono '" + (dir_ / "Assembly-CSharp.exe").string() + "' " + args);
  }

  static ClassSchema Schema() { return test::SampleSchema(kLibrary); }

  static inline std::string skipReason_;
  static inline std::string setupError_;
  static inline fs::path dir_;
};

// Parameter: the TZ the Mono side runs under.
class NrbfMono : public NrbfMonoTool, public ::testing::WithParamInterface<const char*> {};

TEST_P(NrbfMono, WeReadWhatMonoWritesAndReproduceItByteForByte) {
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(s.name);
    const fs::path file = dir_ / "from-mono.bin";
    // For the "plain" sample the arguments after the file are x68656C6C6F 42 637135310450000000 2
    // x776F726C64.
    const Result r =
        Mono(GetParam(), "write '" + file.string() + "' " + ArgOf(s.a) + " " + std::to_string(s.b) +
                             " " + std::to_string(s.c.ticks) + " " + std::to_string(s.c.kind) +
                             " " + (s.dIsA ? "=A" : ArgOf(s.d)));
    // Stops the test at once, because the file name is reused and a failed run could leave the
    // previous sample's bytes to be compared.
    ASSERT_EQ(r.status, 0) << r.err;
    const auto bytes = ReadFile(file);
    try {
      const ClassMessage m = ReadClassMessage(bytes, Schema());
      EXPECT_EQ(m.libraryName, kLibrary);
      EXPECT_EQ(m.values, ValuesOf(s));
    } catch (const FormatError& e) {
      ADD_FAILURE() << e.what();
    }
    // Writes from the sample, not from m, so the writer is checked even if the reader refused the
    // bytes. Sharing follows dIsA because Mono emits a reference for the same instance, not for
    // equal text.
    EXPECT_EQ(WriteClassMessage(Schema(), ValuesOf(s), {.shareEqualStrings = s.dIsA}), bytes);
  }
}

TEST_P(NrbfMono, MonoReadsWhatWeWrite) {
  for (const Sample& s : kSamples) {
    // Sharing changes the records but not the values, so Mono has to print the same five lines
    // either way.
    for (bool share : {false, true}) {
      SCOPED_TRACE(std::string(s.name) + (share ? ", shared strings" : ""));
      const fs::path file = dir_ / "from-us.bin";
      WriteFile(file, WriteClassMessage(Schema(), ValuesOf(s), {.shareEqualStrings = share}));
      const Result r = Mono(GetParam(), "read '" + file.string() + "'");
      ASSERT_EQ(r.status, 0) << r.err;
      // For "null and empty" this is "-", "-2147483648", "0", "0" and "x", one per line, which
      // keeps null apart from the empty string.
      EXPECT_EQ(r.out, ArgOf(s.a) + "\n" + std::to_string(s.b) + "\n" + std::to_string(s.c.ticks) +
                           "\n" + std::to_string(s.c.kind) + "\n" + ArgOf(s.d) + "\n");
    }
  }
}

// DateTime goes out as raw wall-clock ticks plus kind, whatever the machine's time zone.
INSTANTIATE_TEST_SUITE_P(TimeZones, NrbfMono, ::testing::Values("Asia/Tokyo", "UTC"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             // GoogleTest parameter names may hold only letters, digits and
                             // underscores, so "Asia/Tokyo" becomes "Asia_Tokyo".
                             if (c == '/') c = '_';
                           }
                           return name;
                         });

// A local time that falls in the repeated hour when daylight saving ends carries kind 3
// in Mono's output. The reader takes it as the local time it is, so such a save loads.
TEST_F(NrbfMonoTool, AmbiguousLocalTimeIsWrittenWithKindThreeAndReadAsLocal) {
  if (!fs::exists("/usr/share/zoneinfo/America/New_York")) GTEST_SKIP() << "no tzdata";
  // 2020-11-01 05:30 UTC is 01:30 EDT, just before New York's clocks go back to 01:00.
  const std::int64_t unixEpochTicks = 621355968000000000;
  // A tick is 100 ns, so a second has 10000000 of them. The sum is 637398054000000000.
  const std::int64_t utcTicks = unixEpochTicks + (1604208600LL * 10000000);
  // EDT is 4 hours behind UTC, giving 637397910000000000. The same wall-clock time comes again an
  // hour later under EST, which makes it ambiguous.
  const std::int64_t localTicks = utcTicks - 4LL * 3600 * 10000000;
  const fs::path file = dir_ / "ambiguous.bin";
  const Result r = Mono("America/New_York",
                        "local-from-utc '" + file.string() + "' " + std::to_string(utcTicks));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, std::to_string(localTicks) + "\n");
  const auto bytes = ReadFile(file);
  // The DateTime is the last member before D's null record and MessageEnd.
  ASSERT_GE(bytes.size(), 10u);
  std::uint64_t raw = 0;
  // Assembles the little-endian word from the 8 bytes that start 10 before the end. Each byte is
  // widened before the shift, since shifting an int by up to 56 bits would be undefined.
  for (int i = 0; i < 8; ++i) raw |= std::uint64_t{bytes[bytes.size() - 10 + i]} << (8 * i);
  EXPECT_EQ(raw >> 62, 3u);
  EXPECT_EQ(static_cast<std::int64_t>(raw & ((std::uint64_t{1} << 62) - 1)), localTicks);
  const ClassMessage read = ReadClassMessage(bytes, Schema());
  const auto& date = std::get<DateTimeValue>(read.values[2]);
  EXPECT_EQ(date.ticks, localTicks);
  EXPECT_EQ(date.kind, kDateTimeLocal);
  EXPECT_TRUE(date.ambiguousDst);
}

// Where the 8-byte DateTime word `word` sits in `bytes` (it occurs once in the samples).
std::size_t FindWord(const std::vector<std::uint8_t>& bytes, std::uint64_t word) {
  // The bound is written as a sum because size() - 8 would wrap around for input shorter than 8
  // bytes.
  for (std::size_t at = 0; at + 8 <= bytes.size(); ++at) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t{bytes[at + i]} << (8 * i);
    if (v == word) return at;
  }
  // The size itself means not found, which the caller rules out before using the offset.
  return bytes.size();
}

// Overwrites 8 bytes in place, low byte first; at + 8 must not exceed the size. The length stays
// the same, so offsets found earlier remain right.
void PutWord(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t word) {
  for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<std::uint8_t>(word >> (8 * i));
}

// BinaryFormatter refuses a DateTime whose ticks lie past 9999-12-31T23:59:59.9999999,
// whatever its kind, though 62 bits could hold more; so do we, naming the member.
TEST_F(NrbfMonoTool, TicksPastTheMaximumAreRefusedAsBinaryFormatterRefusesThem) {
  const std::int64_t maxTicks = 3155378975999999999;
  const fs::path file = dir_ / "max.bin";
  Result r = Mono("UTC", "write '" + file.string() + "' x1 1 " + std::to_string(maxTicks) + " 2 -");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto max = ReadFile(file);
  const std::uint64_t maxWord = static_cast<std::uint64_t>(maxTicks) | (std::uint64_t{2} << 62);
  const std::size_t at = FindWord(max, maxWord);
  ASSERT_LT(at, max.size());

  struct Case {
    const char* name;
    std::uint64_t word;
    bool accepted;
  };
  // Combining maxWord with kind 3 works because 2 | 3 is 3 and the tick bits are untouched. The
  // verdict in each row is expected of Mono and of the reader alike.
  const Case cases[] = {
      {"the maximum, local", maxWord, true},
      {"the maximum, local in the repeated hour", maxWord | (std::uint64_t{3} << 62), true},
      {"one past the maximum, unspecified", static_cast<std::uint64_t>(maxTicks + 1), false},
      {"one past the maximum, UTC", (maxTicks + 1) | (std::uint64_t{1} << 62), false},
      {"one past the maximum, local in the repeated hour",
       (maxTicks + 1) | (std::uint64_t{3} << 62), false},
      {"all 62 bits of ticks, local", (std::uint64_t{1} << 62) - 1 + (std::uint64_t{2} << 62),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case patches a fresh copy of Mono's own message, so the date word is the one thing that
    // differs.
    auto bytes = max;
    PutWord(bytes, at, c.word);
    WriteFile(dir_ / "in.bin", bytes);
    // Without this, the output of an earlier accepted case could stand in for a copy that was not
    // written.
    fs::remove(dir_ / "out.bin");
    r = Mono("UTC",
             "copy '" + (dir_ / "in.bin").string() + "' '" + (dir_ / "out.bin").string() + "'");
    if (c.accepted) {
      ASSERT_EQ(r.status, 0) << r.out << r.err;
      EXPECT_EQ(ReadFile(dir_ / "out.bin"), bytes);
      EXPECT_NO_THROW(ReadClassMessage(bytes, Schema()));
    } else {
      EXPECT_NE(r.status, 0);
      // A nonzero status could also come from a crash, so the printed exception type is checked as
      // well.
      EXPECT_NE(r.out.find("refused: System.ArgumentException"), std::string::npos) << r.out;
      try {
        ReadClassMessage(bytes, Schema());
        ADD_FAILURE() << "accepted";
      } catch (const FormatError& e) {
        EXPECT_NE(e.reason().find("DateTime member 'C'"), std::string::npos) << e.what();
        // The reported offset is the start of the 8-byte word, not the position after reading it.
        EXPECT_EQ(e.offset(), at);
      }
    }
  }
}

// Mono writes kind 3 for a local time in the repeated hour and, reading it, keeps the two
// bits: a message read and written again is the same bytes on both sides, and what we
// write back Mono reads as the local time it is and writes back unchanged.
TEST_F(NrbfMonoTool, KindThreeGoesBackOutAsItCameInOnBothSides) {
  if (!fs::exists("/usr/share/zoneinfo/America/New_York")) GTEST_SKIP() << "no tzdata";
  const std::int64_t utcTicks = 621355968000000000 + (1604208600LL * 10000000);
  const fs::path file = dir_ / "ambiguous.bin";
  Result r = Mono("America/New_York",
                  "local-from-utc '" + file.string() + "' " + std::to_string(utcTicks));
  ASSERT_EQ(r.status, 0) << r.err;
  const auto fromMono = ReadFile(file);

  // Declared outside the try block because the writer below needs it; FAIL leaves the test when
  // reading throws.
  ClassMessage m;
  try {
    m = ReadClassMessage(fromMono, Schema());
  } catch (const FormatError& e) {
    FAIL() << e.what();
  }
  // The values carry the repeated hour in ambiguousDst alone, as kind says plain local. If the
  // flag were lost on the way, the word would go out with kind 2 and the comparison would fail.
  const auto ours = WriteClassMessage(Schema(), m.values);
  EXPECT_EQ(ours, fromMono);

  // UTC has no repeated hour, so there the two bits can survive only by being carried over from
  // the message, not by being worked out from the zone.
  for (const char* tz : {"America/New_York", "UTC"}) {
    SCOPED_TRACE(tz);
    WriteFile(dir_ / "from-us.bin", ours);
    r = Mono(tz, "copy '" + (dir_ / "from-us.bin").string() + "' '" +
                     (dir_ / "again.bin").string() + "'");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(ReadFile(dir_ / "again.bin"), fromMono);
    r = Mono(tz, "read '" + (dir_ / "from-us.bin").string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::int64_t localTicks = utcTicks - 4LL * 3600 * 10000000;
    // The newlines on both sides pin whole lines: the ticks, then kind 2, because DateTime.Kind
    // reports Local for a value stored with kind 3.
    EXPECT_NE(r.out.find("\n" + std::to_string(localTicks) + "\n2\n"), std::string::npos) << r.out;
  }
}

}  // namespace
}  // namespace engine::nrbf
