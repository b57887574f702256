/*
 * Checks that analytics and social events reach their listeners and their store, and that the
 * JSON-lines file keeps to its size cap. Each event goes out on a static signal whichever service
 * sends it, and the file services also write it as one JSON object per line, which ReadLines
 * parses back. Tests flush, close or destroy a writer before they read its file. The service slots
 * outlive a test, so the fixture empties them, and removes the folder, at both ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "engine/core/Time.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/FileEventServices.h"
#include "engine/sdk/JsonLinesFile.h"
#include "engine/sdk/RecordingEventServices.h"
#include "engine/sdk/SocialEvents.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A torn or malformed line makes json::parse throw and fails the test, so a successful read also
// proves that whole lines were written. A missing file gives an empty vector.
std::vector<json> ReadLines(const fs::path& p) {
  std::vector<json> out;
  std::ifstream in(p);
  for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
  return out;
}

struct EventTest : SdkTest {
  fs::path dir;
  void SetUp() override {
    SdkTest::SetUp();
    // The process id and test name keep parallel runs out of each other's files. The folder is
    // cleared but not created, which leaves its creation to the services.
    dir = fs::temp_directory_path() /
          ("tt-sdk-events-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    Analytics::Set(nullptr);
    SocialEvents::Set(nullptr);
  }
  void TearDown() override {
    // The slots are emptied before the folder is removed, so no installed service can still be
    // using it.
    Analytics::Set(nullptr);
    SocialEvents::Set(nullptr);
    fs::remove_all(dir);
    SdkTest::TearDown();
  }
};

// Times are game time: 1.5 s, then 1.5 + 0.25 = 1.75 s, both whole numbers of 1/8 s frames and so
// compared exactly. A level event uses its type as its name, while a custom event keeps the
// caller's name and the level given, even -1.
TEST_F(EventTest, AnalyticsLinesCarryNameLevelParametersAndGameTime) {
  FileAnalytics analytics(dir);  // the folder does not exist yet
  std::vector<AnalyticsEvent> raised;
  // Connected to the static signal rather than to this object, so events are heard although the
  // service was never installed with Set.
  Connection c =
      Analytics::OnEvent().Connect([&](const AnalyticsEvent& e) { raised.push_back(e); });
  Advance(1.5f);
  analytics.LevelStart(3);
  Advance(0.25f);
  analytics.CustomEvent("Ship_Speed_Rank", -1, {{"Speed_Rank", 4}, {"Extra", 0}});
  analytics.LevelFail(0);
  analytics.Flush();

  const auto lines = ReadLines(dir / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], json::parse(R"({"type":"level_start","name":"level_start","level":3,
                                      "params":{},"t":1.5})"));
  EXPECT_EQ(lines[1], json::parse(R"({"type":"custom","name":"Ship_Speed_Rank","level":-1,
                                      "params":{"Speed_Rank":4,"Extra":0},"t":1.75})"));
  EXPECT_EQ(lines[2]["type"], "level_fail");
  ASSERT_EQ(raised.size(), 3u);
  EXPECT_EQ(raised[1].name, "Ship_Speed_Rank");
  EXPECT_EQ(raised[1].time, 1.75);
}

TEST_F(EventTest, SocialLinesRecordInitialisationActivationAndAppEvents) {
  FileSocialEvents social(dir);
  std::vector<std::string> raised;
  Connection c = SocialEvents::OnEvent().Connect([&](const SocialEvent& e) {
    raised.push_back(std::string(SocialEventTypeName(e.type)) + ":" + e.name);
  });
  int callbacks = 0;
  EXPECT_FALSE(social.IsInitialised());
  // The activation made in this callback is recorded right after the initialise event, so that
  // event is out before the callback runs. Two Init calls give two callbacks but a single
  // initialise event.
  social.Init([&] {
    ++callbacks;
    social.ActivateApp();
  });
  social.Init([&] { ++callbacks; });  // already up: only the callback
  EXPECT_TRUE(social.IsInitialised());
  // Without a value, valueToSum is written as null rather than left out, so readers find the key
  // either way. No frame has run, hence a time of 0.
  social.LogAppEvent("Level_Start", std::nullopt, {{"Level", "Level 3"}});
  social.LogAppEvent("purchase", 2.5);
  social.Flush();

  EXPECT_EQ(callbacks, 2);
  EXPECT_THAT(raised, ElementsAre("initialise:initialise", "activate_app:activate_app",
                                  "app_event:Level_Start", "app_event:purchase"));
  const auto lines = ReadLines(dir / "social.jsonl");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], json::parse(R"({"type":"app_event","name":"Level_Start","valueToSum":null,
                                      "params":{"Level":"Level 3"},"t":0.0})"));
  EXPECT_EQ(lines[3]["valueToSum"], 2.5);
}

// An empty name costs one error and sends nothing. It must not add a warning too, because the last
// check expects the activation's warning to be the only one.
TEST_F(EventTest, BadCallsAreRefusedWithAMessageAndSendNothing) {
  RecordingAnalytics analytics;
  RecordingSocialEvents social;
  analytics.CustomEvent("", 2);
  social.LogAppEvent("");
  EXPECT_TRUE(analytics.events.empty());
  EXPECT_TRUE(social.events.empty());
  EXPECT_EQ(Logged(LogType::Error).size(), 2u);
  social.ActivateApp();  // before Init: sent, with a warning
  ASSERT_EQ(social.events.size(), 1u);
  EXPECT_THAT(Logged(LogType::Warning), ElementsAre(HasSubstr("before initialisation")));
}

// With both slots empty, Get returns a default service that still raises the signals. Once a
// recorder is installed it sees just the later calls: its single flush shows that the earlier
// Flush went elsewhere.
TEST_F(EventTest, DefaultServicesStillRaiseEveryEventForTheTrace) {
  int analyticsEvents = 0, socialEvents = 0;
  Connection a = Analytics::OnEvent().Connect([&](const AnalyticsEvent&) { ++analyticsEvents; });
  Connection s = SocialEvents::OnEvent().Connect([&](const SocialEvent&) { ++socialEvents; });
  Analytics::Get().LevelComplete(1);
  Analytics::Get().Flush();
  SocialEvents::Get().LogAppEvent("ads_show");
  EXPECT_EQ(analyticsEvents, 1);
  EXPECT_EQ(socialEvents, 1);

  auto rec = std::make_unique<RecordingAnalytics>();
  // Stays usable after the move because the slot keeps the recorder alive until TearDown empties
  // it.
  RecordingAnalytics* raw = rec.get();
  Analytics::Set(std::move(rec));
  Analytics::Get().CustomEvent("Drone_Rent", 2);
  Analytics::Get().Flush();
  ASSERT_EQ(raw->events.size(), 1u);
  EXPECT_EQ(raw->events[0].level, 2);
  EXPECT_EQ(raw->flushes, 1);
}

// Flush is never called: leaving the inner scope has to write the line out before the file is
// read.
TEST_F(EventTest, FreeingTheServiceFlushesItsLines) {
  {
    FileAnalytics analytics(dir);
    analytics.CustomEvent("Area_Unlocked", 9);
  }
  EXPECT_EQ(ReadLines(dir / "analytics.jsonl").size(), 1u);
}

// Lines of `n` bytes including the newline, numbered.
json Numbered(int i) {
  // The tests use two-digit numbers so that each dumped line has the same length. A one-digit
  // number would be a byte shorter and upset the cap arithmetic.
  return json{{"i", i}, {"pad", "xxxxxxxxxxxxxxxxxxxx"}};
}

TEST_F(EventTest, AFileRotatesAtItsCapKeepingOneOlderFileAndWholeLines) {
  const std::size_t lineBytes = Numbered(10).dump().size() + 1;
  // Four lines fill the cap exactly, so a line that ends right on the cap still fits and the next
  // one starts a new file.
  const std::uintmax_t cap = lineBytes * 4;  // four lines per file
  JsonLinesFile file(dir / "log.jsonl", cap);
  for (int i = 10; i < 24; ++i) ASSERT_TRUE(file.Append(Numbered(i)));
  file.Flush();
  EXPECT_LE(fs::file_size(file.path()), cap);
  // Compared after Flush, since bytes still in a buffer would not show in the size on disk.
  EXPECT_EQ(file.size(), fs::file_size(file.path()));

  auto ids = [](const fs::path& p) {
    std::vector<int> out;
    for (const auto& j : ReadLines(p)) out.push_back(j["i"].get<int>());
    return out;
  };
  // 14 lines: three full files went by (10-13, 14-17, 18-21); only the last is kept.
  EXPECT_THAT(ids(file.rotatedPath()), ElementsAre(18, 19, 20, 21));
  EXPECT_THAT(ids(file.path()), ElementsAre(22, 23));
  EXPECT_FALSE(fs::exists(dir / "log.jsonl.2"));
}

TEST_F(EventTest, TheCapCountsWhatAnEarlierRunLeftInTheFile) {
  const std::size_t lineBytes = Numbered(10).dump().size() + 1;
  {
    JsonLinesFile first(dir / "log.jsonl", lineBytes * 2);
    first.Append(Numbered(10));
  }
  JsonLinesFile second(dir / "log.jsonl", lineBytes * 2);
  second.Append(Numbered(11));
  second.Append(Numbered(12));
  second.Close();
  EXPECT_EQ(ReadLines(second.rotatedPath()).size(), 2u);
  EXPECT_EQ(ReadLines(second.path()).size(), 1u);
}

// The first line takes 8 bytes with its newline and fits the cap of 16. The long line fits no
// file, so the first is rotated away and the long one written alone. The third line rotates again,
// which replaces the older file and loses the first line.
TEST_F(EventTest, ALineLongerThanTheCapIsWrittenAloneInItsFile) {
  JsonLinesFile file(dir / "log.jsonl", 16);
  file.Append(json{{"a", 1}});
  file.Append(json{{"long", std::string(64, 'z')}});
  file.Append(json{{"b", 2}});
  file.Close();
  EXPECT_EQ(ReadLines(file.rotatedPath())[0]["long"], std::string(64, 'z'));
  EXPECT_EQ(ReadLines(file.path()), std::vector<json>{json({{"b", 2}})});
}

TEST_F(EventTest, AnUnwritableFolderDropsLinesWithOneError) {
  fs::create_directories(dir);
  std::ofstream(dir / "blocker") << "a file, not a folder";
  // The given folder is a regular file, so nothing can be opened inside it. Both events count as
  // dropped, but the error is logged once, which keeps a game that sends many events from flooding
  // the log.
  FileAnalytics analytics(dir / "blocker");
  analytics.CustomEvent("One", 1);
  analytics.CustomEvent("Two", 1);
  analytics.Flush();
  EXPECT_EQ(analytics.file().droppedLines(), 2u);
  EXPECT_THAT(Logged(LogType::Error), ElementsAre(HasSubstr("cannot open")));
}

// The byte 0xFF never occurs in valid UTF-8, and nlohmann's dump throws on it by default. The
// writer has to ask for replacement, which turns the byte into U+FFFD, encoded as EF BF BD.
TEST_F(EventTest, TextThatIsNotUtf8IsWrittenReplacedInsteadOfThrowing) {
  JsonLinesFile file(dir / "log.jsonl");
  EXPECT_TRUE(file.Append(json{{"name", std::string("bad\xff")}}));
  file.Close();
  EXPECT_EQ(ReadLines(file.path())[0]["name"], "bad\xEF\xBF\xBD");
}

}  // namespace
}  // namespace engine::test
