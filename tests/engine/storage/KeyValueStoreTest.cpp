/*
 * Drives a typed key-value store through its public calls and checks both what it answers from
 * memory and what it leaves on disk. Most tests follow one path: set values, save them, then open
 * a second store on the same file, so that the values checked must have come through the file.
 * Other tests write the file's text directly to check which forms load and which are moved out of
 * the way. A captured log shows whether refusals and failures were reported. Saving needs an
 * earlier Open, which ties the store to a path even when no file is there yet.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "engine/storage/KeyValueStore.h"
#include "tests/engine/storage/StorageTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::ReadText;
using test::TempDir;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using LoadStatus = KeyValueStore::LoadStatus;

// The order of the fields matters: members are initialized in declaration order, and file_ is
// built from dir_. The test framework makes a new fixture for each test, so no test sees another's
// file or log.
class KeyValueStoreTest : public ::testing::Test {
 protected:
  // A second store on the same file: what the next run of the game would see.
  KeyValueStore Reopen() {
    KeyValueStore other;
    // Must be EXPECT, not ASSERT: a fatal assertion returns without a value, which does not
    // compile in a function that returns a store. It also means a file has to exist before Reopen
    // is called.
    EXPECT_EQ(other.Open(file_), LoadStatus::Loaded);
    return other;
  }

  TempDir dir_;
  fs::path file_ = dir_ / "prefs.json";
  LogCapture log_;
};

TEST_F(KeyValueStoreTest, GettersGiveTheValueOfTheirTypeOrTheDefault) {
  KeyValueStore store;
  store.SetInt("i", 7);
  store.SetFloat("f", 2.5f);
  store.SetString("s", "text");

  EXPECT_EQ(store.GetInt("i"), 7);
  EXPECT_EQ(store.GetFloat("f"), 2.5f);
  EXPECT_EQ(store.GetString("s"), "text");
  // Another type's getter sees the key as absent.
  EXPECT_EQ(store.GetInt("f", -1), -1);
  EXPECT_EQ(store.GetInt("s"), 0);
  // The default of -1 tells "absent" from "converted": a getter that turned the stored int 7 into
  // a float would give 7, not -1.
  EXPECT_EQ(store.GetFloat("i", -1.f), -1.f);
  EXPECT_EQ(store.GetFloat("s"), 0.f);
  EXPECT_EQ(store.GetString("i", "d"), "d");
  EXPECT_EQ(store.GetString("f"), "");
  EXPECT_EQ(store.GetInt("absent", 42), 42);

  // Setting with another type replaces the value and its type.
  store.SetString("i", "now text");
  EXPECT_EQ(store.GetInt("i", -5), -5);
  EXPECT_EQ(store.GetString("i"), "now text");
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAll) {
  KeyValueStore store;
  store.SetInt("a", 1);
  store.SetString("b", "x");
  EXPECT_TRUE(store.HasKey("a"));
  store.DeleteKey("a");
  // Deleting an unknown key has to be harmless, and the other key must survive both deletions.
  store.DeleteKey("never there");
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetInt("a", 9), 9);
  EXPECT_TRUE(store.HasKey("b"));
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("b"));
}

TEST_F(KeyValueStoreTest, ChangesReachTheFileOnlyOnSave) {
  KeyValueStore store;
  // Missing is a normal start, not a failure: the path is remembered, and the Save below creates
  // the file there.
  EXPECT_EQ(store.Open(file_), LoadStatus::Missing);
  store.SetInt("Runs", 3);
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_FALSE(fs::exists(file_));

  ASSERT_TRUE(store.Save().ok());
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_EQ(Reopen().GetInt("Runs"), 3);

  store.SetInt("Runs", 4);
  // Memory now holds 4 while the file still holds 3, so this fails if a setter writes through.
  EXPECT_EQ(Reopen().GetInt("Runs"), 3);
  store.DeleteAll();
  ASSERT_TRUE(store.Save().ok());
  // Reopen expects Loaded, so saving an emptied store must leave a valid file without entries, not
  // remove the file.
  EXPECT_FALSE(Reopen().HasKey("Runs"));
}

TEST_F(KeyValueStoreTest, OpenDropsWhatWasInMemory) {
  KeyValueStore store;
  store.SetInt("unsaved", 1);
  EXPECT_EQ(store.Open(file_), LoadStatus::Missing);
  EXPECT_FALSE(store.HasKey("unsaved"));
  EXPECT_FALSE(store.HasUnsavedChanges());
}

TEST_F(KeyValueStoreTest, ValuesRoundTripBitForBit) {
  // Each value strains the text form in its own way. 16777217 needs 25 significant bits and a
  // float has 24, so it is already rounded to 16777216 here; nextafter gives the direct neighbour
  // of 0.1f, which too few digits would merge with it. Infinities and NaN have no JSON number
  // form.
  const float floats[] = {0.1f,
                          1.f / 3.f,
                          -0.f,
                          0.f,
                          16777217.f,
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::max(),
                          std::nextafter(0.1f, 1.f),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
  const int ints[] = {0, -1, 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  KeyValueStore store;
  store.Open(file_);
  for (std::size_t i = 0; i < std::size(floats); ++i)
    store.SetFloat("f" + std::to_string(i), floats[i]);
  for (std::size_t i = 0; i < std::size(ints); ++i) store.SetInt("i" + std::to_string(i), ints[i]);
  // Random bit patterns reach the corners no hand-picked list does.
  std::mt19937 gen(12345);
  std::vector<float> randomFloats;
  while (randomFloats.size() < 3000) {
    float f = std::bit_cast<float>(static_cast<std::uint32_t>(gen()));
    // Patterns with all exponent bits set, about 1 in 256, are infinities or NaNs and are drawn
    // again. The loop therefore runs until 3000 finite values are found, not for 3000 draws.
    if (std::isfinite(f)) randomFloats.push_back(f);
  }
  for (std::size_t i = 0; i < randomFloats.size(); ++i) {
    store.SetFloat("r" + std::to_string(i), randomFloats[i]);
  }
  store.SetString("text", "line 1\nline \"2\"\t\\ end");
  ASSERT_TRUE(store.Save().ok());

  KeyValueStore back = Reopen();
  // Comparing with == would accept 0.f for -0.f and would reject NaN even when it came back
  // intact, so the raw bits are compared.
  auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    // With the default of 99 a lost key shows up; falling back to 0 would hide the loss of the 0.f
    // entry.
    EXPECT_EQ(bits(back.GetFloat("f" + std::to_string(i), 99.f)), bits(floats[i])) << floats[i];
  }
  for (std::size_t i = 0; i < std::size(ints); ++i) {
    EXPECT_EQ(back.GetInt("i" + std::to_string(i), 99), ints[i]);
  }
  for (std::size_t i = 0; i < randomFloats.size(); ++i) {
    // Fatal, unlike the checks above, so a broken conversion stops at the first value and does not
    // print thousands of failures.
    ASSERT_EQ(bits(back.GetFloat("r" + std::to_string(i))), bits(randomFloats[i]))
        << randomFloats[i];
  }
  EXPECT_EQ(back.GetString("text"), "line 1\nline \"2\"\t\\ end");
  // The file stays readable by a person: 0.1f is written as 0.1.
  EXPECT_THAT(ReadText(file_), HasSubstr("{\n      \"float\": 0.1\n    }"));
}

TEST_F(KeyValueStoreTest, KeysMayBeAnyUtf8Text) {
  const std::string keys[] = {"",
                              "ключ",
                              "🚤 boat",
                              "quote\" back\\slash",
                              "new\nline",
                              std::string("nul\0inside", 10),
                              "日本語のキー"};
  KeyValueStore store;
  store.Open(file_);
  // Values start at 1 because a missing key reads as 0, which would look right for the first key.
  for (std::size_t i = 0; i < std::size(keys); ++i) store.SetInt(keys[i], static_cast<int>(i) + 1);
  ASSERT_TRUE(store.Save().ok());
  KeyValueStore back = Reopen();
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_EQ(back.GetInt(keys[i]), static_cast<int>(i) + 1) << keys[i];
  }
  // The key with the embedded NUL must keep all 10 bytes; cutting it at the NUL would store it as
  // "nul".
  EXPECT_FALSE(back.HasKey("nul"));
}

TEST_F(KeyValueStoreTest, InvalidUtf8IsRefusedSoTheFileStaysWritable) {
  // Stray continuation byte, overlong '/', encoded surrogate, above U+10FFFF, cut short.
  const std::string bad[] = {"\x80", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "ab\xE2\x82"};
  KeyValueStore store;
  store.Open(file_);
  for (const std::string& s : bad) {
    store.SetInt(s, 1);
    store.SetString("key", s);
    EXPECT_FALSE(store.HasKey(s));
    EXPECT_FALSE(store.HasKey("key"));
  }
  // Each bad string is refused twice, once as a key and once as a value, so five strings give ten
  // errors.
  EXPECT_EQ(log_.Count(LogType::Error), 2 * std::size(bad));
  store.SetString("ok", "fine");
  EXPECT_TRUE(store.Save().ok());
}

TEST_F(KeyValueStoreTest, HandWrittenFileWithExtrasLoads) {
  // Covers three allowances: an unknown top-level member is ignored, a float may be written as a
  // whole number, and an infinity is given as a string.
  ASSERT_TRUE(WriteFileAtomic(file_, R"({"version": 1, "note": "edited by hand",
    "entries": {"a": {"int": 5}, "b": {"float": 2}, "c": {"string": "x"},
                "d": {"float": "-Infinity"}}})")
                  .ok());
  KeyValueStore store = Reopen();
  EXPECT_EQ(store.GetInt("a"), 5);
  EXPECT_EQ(store.GetFloat("b"), 2.f);
  EXPECT_EQ(store.GetString("c"), "x");
  EXPECT_EQ(store.GetFloat("d"), -std::numeric_limits<float>::infinity());
}

TEST_F(KeyValueStoreTest, UnusableFileIsSetAsideAndTheStoreStartsEmpty) {
  // Each text breaks one rule: complete JSON, an object at the top, version 1, entries as an
  // object, and one known type with a fitting value per entry. The numbers sit just outside their
  // ranges: 2147483648 is one more than the largest int, and 1e39 exceeds the largest float, about
  // 3.4e38.
  const char* contents[] = {
      "",  // what a torn non-atomic write leaves
      "{\"version\": 1, \"entries\": {",
      "not json",
      "[1, 2]",
      R"({"entries": {}})",
      R"({"version": 2, "entries": {}})",
      R"({"version": 1, "entries": []})",
      R"({"version": 1, "entries": {"k": 5}})",
      R"({"version": 1, "entries": {"k": {"int": 1, "float": 2}}})",
      R"({"version": 1, "entries": {"k": {"bool": true}}})",
      R"({"version": 1, "entries": {"k": {"int": 1.5}}})",
      R"({"version": 1, "entries": {"k": {"int": 2147483648}}})",
      R"({"version": 1, "entries": {"k": {"int": -2147483649}}})",
      R"({"version": 1, "entries": {"k": {"float": "abc"}}})",
      R"({"version": 1, "entries": {"k": {"float": 1e39}}})",
      R"({"version": 1, "entries": {"k": {"string": 5}}})",
  };
  for (const char* content : contents) {
    SCOPED_TRACE(content);
    // A folder and a log for each text keep the file counts exact and stop an earlier pass's
    // warning from satisfying this one's check.
    TempDir dir;
    fs::path file = dir / "prefs.json";
    ASSERT_TRUE(WriteFileAtomic(file, content).ok());
    LogCapture log;

    KeyValueStore store;
    EXPECT_EQ(store.Open(file), LoadStatus::SetAside);
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_TRUE(log.Has(LogType::Warning, file.string()));
    std::vector<std::string> names = dir.Names();
    // Fatal because names[0] is read next. One name means the file was renamed, not copied.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_THAT(names[0], StartsWith("prefs.json.unreadable-"));
    EXPECT_EQ(ReadText(dir / names[0]), content);

    // The next save writes a fresh file beside the kept one.
    store.SetInt("k", 1);
    ASSERT_TRUE(store.Save().ok());
    EXPECT_EQ(dir.Names().size(), 2u);
    // Reopen would look at the fixture's file_, not at this pass's own file.
    KeyValueStore back;
    EXPECT_EQ(back.Open(file), LoadStatus::Loaded);
    EXPECT_EQ(back.GetInt("k"), 1);
  }
}

TEST_F(KeyValueStoreTest, FailedSaveIsReportedAndTheChangesStayPending) {
  // The parent folder does not exist yet. Open sees only a missing file, and Save fails because it
  // does not create folders.
  fs::path file = dir_ / "later" / "prefs.json";
  KeyValueStore store;
  EXPECT_EQ(store.Open(file), LoadStatus::Missing);
  store.SetInt("k", 1);
  FileResult r = store.Save();
  EXPECT_FALSE(r.ok());
  EXPECT_THAT(r.error, HasSubstr(file.string()));
  EXPECT_TRUE(log_.Has(LogType::Error, file.string()));
  EXPECT_TRUE(store.HasUnsavedChanges());

  fs::create_directory(dir_ / "later");
  // The same store is saved again without a new Open or Set, so it must have kept both its path
  // and the pending value.
  ASSERT_TRUE(store.Save().ok());
  KeyValueStore back;
  EXPECT_EQ(back.Open(file), LoadStatus::Loaded);
  EXPECT_EQ(back.GetInt("k"), 1);
}

TEST_F(KeyValueStoreTest, SaveWithoutAFileIsAnError) {
  KeyValueStore store;
  store.SetInt("k", 1);
  EXPECT_FALSE(store.Save().ok());
  EXPECT_EQ(log_.Count(LogType::Error), 1u);
}

TEST_F(KeyValueStoreTest, PrefsIsOneProcessWideStore) {
  EXPECT_EQ(&Prefs(), &Prefs());
  // Open also drops whatever earlier code in this process left in the shared store.
  EXPECT_EQ(Prefs().Open(file_), LoadStatus::Missing);
  Prefs().SetInt("RequestReview", 2);
  ASSERT_TRUE(Prefs().Save().ok());
  // Reads through a separate store, so the 2 comes from the file and not from the shared store's
  // memory.
  EXPECT_EQ(Reopen().GetInt("RequestReview"), 2);
  Prefs() = KeyValueStore();  // leave no file bound for other tests
}

}  // namespace
}  // namespace engine
