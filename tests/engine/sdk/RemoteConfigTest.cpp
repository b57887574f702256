/*
 * Checks how a remote config turns stored JSON into an int, float, bool or string, and when it
 * gives the caller's default instead. One table of cases runs against both the loaded and the
 * in-memory config, which holds the two to the same rules. The table tests begin capturing the log
 * after the value is stored, so they count the getter's messages alone. The remaining tests cover
 * reloads, bad and absent files, typed setters and the static service slot.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/sdk/JsonRemoteConfig.h"
#include "engine/sdk/MemoryRemoteConfig.h"
#include "engine/sdk/RemoteConfig.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using ::testing::HasSubstr;
using LoadResult = JsonRemoteConfig::LoadResult;

// Collects log entries from its construction on. The listener holds this object's address, so a
// capture has to stay where it was built.
class LogCapture {
 public:
  LogCapture()
      : connection_(
            Debug::OnMessage().Connect([this](const LogEntry& e) { entries.push_back(e); })) {}
  std::vector<std::string> Of(LogType type) const {
    std::vector<std::string> out;
    for (const auto& e : entries) {
      if (e.type == type) out.push_back(e.message);
    }
    return out;
  }
  std::vector<LogEntry> entries;

 private:
  // Declared after entries on purpose: the vector exists before the listener is connected, and the
  // connection is destroyed before the vector.
  Connection connection_;
};

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "tt-sdk-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern holds
    // the real folder name afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    // The overload with an error code does not throw when a removal fails, which matters inside a
    // destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path Write(const std::string& name, const std::string& text) const {
    fs::path p = path_ / name;
    // Binary mode keeps the bytes exactly as given, including invalid UTF-8. The temporary stream
    // closes at the end of the statement, so the file is complete when the path is returned.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The default's type picks the getter.
using Value = std::variant<int, float, bool, std::string>;
// Indexed by Value::index(), so the order must match the variant's alternatives. The getters'
// warnings must contain these same words.
const char* const kTypeNames[] = {"an int", "a float", "a bool", "a string"};

// The result is held in the same alternative as the default. Variants compare equal only when
// their alternatives match, so the check covers the type as well as the value.
Value Get(const IRemoteConfig& config, std::string_view key, const Value& def) {
  switch (def.index()) {
    case 0:
      return config.GetInt(key, std::get<0>(def));
    case 1:
      return config.GetFloat(key, std::get<1>(def));
    case 2:
      return config.GetBool(key, std::get<2>(def));
    default:
      return config.GetString(key, std::get<3>(def));
  }
}

// When warns is true, expected repeats the default. Accepted cases use a default that differs from
// the stored value, so a getter that simply returned the default would fail them.
struct Case {
  const char* json;  // the value under key "k"
  Value def;
  Value expected;
  bool warns;
};

// The edges of each range are probed: 2147483647 is read as an int, while 2147483648 gives the
// default -1. The values 3.0 and 1e3 are whole but parse as floating-point numbers, so GetInt
// rejects them. Narrowing 18446744073709551615 to int would typically also give -1, so there the
// expected warning is what tells a rejection from a bad cast. The bool cases for 1 and 0 use
// defaults equal to the tempting conversion's opposite or the same value, so they too lean on the
// warning.
const Case kCases[] = {
    // int: JSON integers in range, and strings that are exactly one.
    {"12", -1, 12, false},
    {"-7", -1, -7, false},
    {"2147483647", -1, 2147483647, false},
    {"-2147483648", -1, std::numeric_limits<int>::min(), false},
    {"2147483648", -1, -1, true},
    {"-2147483649", -1, -1, true},
    {"18446744073709551615", -1, -1, true},
    {"2.5", -1, -1, true},
    {"3.0", -1, -1, true},
    {"1e3", -1, -1, true},
    {R"("42")", -1, 42, false},
    {R"("-42")", -1, -42, false},
    {R"("2147483648")", -1, -1, true},
    {R"("+1")", -1, -1, true},
    {R"(" 1")", -1, -1, true},
    {R"("1 ")", -1, -1, true},
    {R"("1.0")", -1, -1, true},
    {R"("0x10")", -1, -1, true},
    {R"("")", -1, -1, true},
    {R"("abc")", -1, -1, true},
    {"true", -1, -1, true},
    {"null", -1, -1, true},
    {R"({"a": 1})", -1, -1, true},
    {"[1]", -1, -1, true},
    // float: any JSON number in float range, and decimal numeric strings.
    {"2.5", -1.f, 2.5f, false},
    {"12", -1.f, 12.f, false},
    {"0.1", -1.f, 0.1f, false},
    {"-0.125", -1.f, -0.125f, false},
    {"1e3", -1.f, 1000.f, false},
    {"3.4028235e38", -1.f, std::numeric_limits<float>::max(), false},
    {"1e39", -1.f, -1.f, true},
    {R"("2.5")", -1.f, 2.5f, false},
    {R"("-3")", -1.f, -3.f, false},
    {R"("1e3")", -1.f, 1000.f, false},
    {R"("abc")", -1.f, -1.f, true},
    {R"("1.5x")", -1.f, -1.f, true},
    {R"("nan")", -1.f, -1.f, true},
    {R"("inf")", -1.f, -1.f, true},
    {R"("")", -1.f, -1.f, true},
    {"false", -1.f, -1.f, true},
    {"{}", -1.f, -1.f, true},
    // bool: true/false and exactly the strings "true"/"false".
    {"true", false, true, false},
    {"false", true, false, false},
    {R"("true")", false, true, false},
    {R"("false")", true, false, false},
    {R"("TRUE")", false, false, true},
    {R"("yes")", false, false, true},
    {"1", false, false, true},
    {"0", true, true, true},
    {"null", true, true, true},
    // string: strings, and numbers or bools as their JSON text.
    {R"("200,400")", "d"s, "200,400"s, false},
    {R"("")", "d"s, ""s, false},
    {"12", "d"s, "12"s, false},
    {"-3", "d"s, "-3"s, false},
    {"2.5", "d"s, "2.5"s, false},
    {"true", "d"s, "true"s, false},
    {"null", "d"s, "d"s, true},
    {R"({"a": 1})", "d"s, "d"s, true},
    {"[1, 2]", "d"s, "d"s, true},
};

std::string Describe(const Case& c) {
  return Format("value {0} asked as {1}", c.json, kTypeNames[c.def.index()]);
}

// A rejected value must warn exactly once and name the key, the value and the wanted type. The
// value is parsed and dumped again because the message carries compact JSON: {"a": 1} in the table
// appears as {"a":1}.
void ExpectCase(const IRemoteConfig& config, const Case& c, const LogCapture& log) {
  EXPECT_EQ(Get(config, "k", c.def), c.expected);
  std::vector<std::string> warnings = log.Of(LogType::Warning);
  if (!c.warns) {
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    return;
  }
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("'k'"));
  EXPECT_THAT(warnings[0], HasSubstr(nlohmann::json::parse(c.json).dump()));
  EXPECT_THAT(warnings[0], HasSubstr(kTypeNames[c.def.index()]));
}

TEST(RemoteConfigRulesTest, JsonConfigAppliesTheGetterRules) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(Describe(c));
    // A new config for each case, because a rejection is reported once per key and getter, and the
    // key is the same throughout.
    JsonRemoteConfig config;
    // The s suffix makes this a std::string concatenation; without it, two char pointers would be
    // added, which does not compile.
    ASSERT_EQ(config.LoadText("{\"k\": "s + c.json + "}"), LoadResult::Loaded);
    LogCapture log;
    ExpectCase(config, c, log);
  }
}

// The raw text goes in through SetJson instead of a whole document, and the outcome and the
// warnings must be the same.
TEST(RemoteConfigRulesTest, MemoryConfigAppliesTheSameRules) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(Describe(c));
    MemoryRemoteConfig config;
    ASSERT_TRUE(config.SetJson("k", c.json));
    LogCapture log;
    ExpectCase(config, c, log);
  }
}

// An absent key is normal and stays silent, unlike a key that is present with null, which warns in
// the table above.
TEST(RemoteConfigRulesTest, MissingKeyGivesTheDefaultSilently) {
  JsonRemoteConfig config;
  ASSERT_EQ(config.LoadText(R"({"other": 1})"), LoadResult::Loaded);
  LogCapture log;
  EXPECT_EQ(config.GetInt("k", 5), 5);
  EXPECT_EQ(config.GetFloat("k", 1.5f), 1.5f);
  EXPECT_EQ(config.GetBool("k", true), true);
  EXPECT_EQ(config.GetString("k", "d"), "d");
  EXPECT_TRUE(log.entries.empty());
}

// Three GetInt calls on "k" give one warning. GetFloat on "k" and GetInt on "j" are new pairs and
// bring the total to three, and the reload forgets what was reported, so the same mistake makes it
// four.
TEST(RemoteConfigRulesTest, RejectionWarnsOncePerKeyAndGetter) {
  // Game code may ask every frame; one line per mistake is enough.
  JsonRemoteConfig config;
  ASSERT_EQ(config.LoadText(R"({"k": "abc", "j": {}})"), LoadResult::Loaded);
  LogCapture log;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(config.GetInt("k", 1), 1);
  EXPECT_EQ(log.Of(LogType::Warning).size(), 1u);
  config.GetFloat("k", 1.f);
  config.GetInt("j", 1);
  EXPECT_EQ(log.Of(LogType::Warning).size(), 3u);
  // A fresh load may bring the same mistake back; it is reported again.
  ASSERT_EQ(config.LoadText(R"({"k": "abc"})"), LoadResult::Loaded);
  config.GetInt("k", 1);
  EXPECT_EQ(log.Of(LogType::Warning).size(), 4u);
}

TEST(JsonRemoteConfigTest, FileValuesAreRead) {
  TempDir dir;
  // The last pair checks that keys and values outside ASCII come through unchanged.
  fs::path file = dir.Write("remote.json", R"({"_SpeedStart": 12, "_AreaCosts": "200,400",
      "_Boost": 1.25, "_Ads": "false", "ключ": "значение"})");
  JsonRemoteConfig config;
  ASSERT_EQ(config.LoadFile(file), LoadResult::Loaded);
  EXPECT_EQ(config.GetInt("_SpeedStart", 0), 12);
  EXPECT_EQ(config.GetString("_AreaCosts", ""), "200,400");
  EXPECT_EQ(config.GetFloat("_Boost", 0.f), 1.25f);
  EXPECT_EQ(config.GetBool("_Ads", true), false);
  EXPECT_EQ(config.GetString("ключ", ""), "значение");
}

// Valid JSON is not enough: an array, a number or a string at the top level is invalid as well,
// and so is an empty file. The good file is loaded first so that a leftover 99 would show up in
// place of the default 7.
TEST(JsonRemoteConfigTest, MalformedFileIsReportedAndIgnoredAsAWhole) {
  const char* texts[] = {R"({"_SpeedStart": 12,)",
                         R"({"_SpeedStart": 12} extra)",
                         "",
                         "[1, 2]",
                         "12",
                         R"("text")",
                         "\xEF\xBB\xBF{\"_SpeedStart\": \xFF}"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    TempDir dir;
    fs::path good = dir.Write("good.json", R"({"_SpeedStart": 99})");
    fs::path bad = dir.Write("bad.json", text);
    JsonRemoteConfig config;
    ASSERT_EQ(config.LoadFile(good), LoadResult::Loaded);
    LogCapture log;
    EXPECT_EQ(config.LoadFile(bad), LoadResult::Invalid);
    std::vector<std::string> errors = log.Of(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(bad.string()));
    // Values from the earlier load must not linger either.
    EXPECT_EQ(config.GetInt("_SpeedStart", 7), 7);
  }
}

TEST(JsonRemoteConfigTest, SyntaxErrorNamesTheParseError) {
  JsonRemoteConfig config;
  LogCapture log;
  // The text is nine characters long, and the parser stops at the closing brace in column 9, where
  // the comma had promised another key. The second argument labels the source in the message.
  EXPECT_EQ(config.LoadText(R"({"a": 1,})", "file 'x.json'"), LoadResult::Invalid);
  std::vector<std::string> errors = log.Of(LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("x.json"));
  EXPECT_THAT(errors[0], HasSubstr("parse error at line 1, column 9"));
}

// An absent file has its own result, separate from Invalid, and logs neither an error nor a
// warning. At most one entry of another kind is accepted.
TEST(JsonRemoteConfigTest, MissingFileGivesDefaultsWithoutError) {
  TempDir dir;
  JsonRemoteConfig config;
  LogCapture log;
  EXPECT_EQ(config.LoadFile(dir.path() / "absent.json"), LoadResult::Missing);
  EXPECT_TRUE(log.Of(LogType::Error).empty());
  EXPECT_TRUE(log.Of(LogType::Warning).empty());
  EXPECT_LE(log.entries.size(), 1u);
  EXPECT_EQ(config.GetInt("_SpeedStart", 12), 12);
  EXPECT_EQ(config.GetString("_AreaCosts", "200"), "200");
}

TEST(MemoryRemoteConfigTest, TypedSettersKeepTheirJsonType) {
  MemoryRemoteConfig config;
  // Above the int limit of 2147483647, so GetInt gives its default and logs the one warning
  // counted below, while GetFloat can still read it as 3e9.
  config.SetInt("big", 3000000000LL);
  config.SetString("text", "12");
  config.SetFloat("f", 2.5);
  config.SetBool("b", true);
  LogCapture log;
  EXPECT_EQ(config.GetInt("big", -1), -1);
  EXPECT_EQ(config.GetFloat("big", -1.f), 3e9f);
  EXPECT_EQ(config.GetInt("text", -1), 12);
  EXPECT_EQ(config.GetString("f", ""), "2.5");
  EXPECT_EQ(config.GetBool("b", false), true);
  EXPECT_EQ(config.GetString("b", ""), "true");
  EXPECT_EQ(log.Of(LogType::Warning).size(), 1u);

  config.Remove("text");
  EXPECT_FALSE(config.HasKey("text"));
  // Text that does not parse returns false, logs one error and leaves the key absent.
  EXPECT_FALSE(config.SetJson("text", "{oops"));
  EXPECT_FALSE(config.HasKey("text"));
  EXPECT_EQ(log.Of(LogType::Error).size(), 1u);
  config.Clear();
  EXPECT_EQ(config.GetInt("text", 4), 4);
  EXPECT_FALSE(config.HasKey("b"));
}

// The slot is static and shared by the whole process, so it is emptied at the start as well as at
// the end.
TEST(RemoteConfigServiceTest, GivesDefaultsUntilAConfigIsSet) {
  RemoteConfig::Set(nullptr);
  EXPECT_EQ(RemoteConfig::Get().GetInt("k", 3), 3);
  EXPECT_EQ(RemoteConfig::Get().GetFloat("k", 0.5f), 0.5f);
  EXPECT_EQ(RemoteConfig::Get().GetBool("k", true), true);
  EXPECT_EQ(RemoteConfig::Get().GetString("k", "d"), "d");

  auto config = std::make_unique<MemoryRemoteConfig>();
  config->SetInt("k", 8);
  RemoteConfig::Set(std::move(config));
  EXPECT_EQ(RemoteConfig::Get().GetInt("k", 3), 8);

  RemoteConfig::Set(nullptr);
  EXPECT_EQ(RemoteConfig::Get().GetInt("k", 3), 3);
}

}  // namespace
}  // namespace engine
