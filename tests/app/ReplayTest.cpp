// The replay file's pieces: events and bytes written and read back exactly, the
// recorder's run lengths, and the reader's errors naming the line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Replay.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using engine::InputEvent;
using K = InputEvent::Kind;
using nlohmann::json;

// Each kind sets only the fields it uses, yet the loop compares them all, so a field the kind
// leaves out of its JSON must come back at its default. The coordinates are floats with no short
// decimal form, plus a tiny one, so any rounding in the text shows up as a mismatch.
TEST(ReplayTest, EventsAndBytesReadBackExactly) {
  InputEvent move;
  move.kind = K::PointerMove;
  move.position = {541.3333129882813f, 0.1f};
  InputEvent key;
  key.kind = K::KeyDown;
  key.key = engine::KeyCode::UpArrow;
  InputEvent stick;
  stick.kind = K::PadStick;
  stick.position = {-0.70710677f, 1e-7f};
  InputEvent pad;
  pad.kind = K::PadButtonUp;
  pad.id = static_cast<int>(engine::PadButton::Start);
  for (const InputEvent& e : {move, key, stick, pad}) {
    // Through text, as the file holds it.
    const json j = json::parse(EventToJson(e).dump());
    InputEvent back;
    std::string error;
    ASSERT_TRUE(EventFromJson(j, back, error)) << error;
    EXPECT_EQ(back.kind, e.kind);
    EXPECT_EQ(back.id, e.id);
    EXPECT_EQ(back.key, e.key);
    EXPECT_EQ(back.position.x, e.position.x) << j.dump();  // bit for bit
    EXPECT_EQ(back.position.y, e.position.y) << j.dump();
  }
  // One case per way an event can be malformed, among them a key name that doesn't exist, an
  // unknown kind, a missing coordinate, an empty array and an object where an array belongs. Each
  // must fail and also leave a message.
  for (const char* bad : {R"(["pd", 5, 1, 2])", R"(["kd", "NoSuchKey"])", R"(["zz", 1])",
                          R"(["ps", 1])", R"([])", R"({"kind": "pd"})"}) {
    InputEvent out;
    std::string error;
    EXPECT_FALSE(EventFromJson(json::parse(bad), out, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  // Base64 works in groups of three bytes, so lengths 0 to 4 reach each padding form: 1 byte needs
  // two "=", 2 bytes one, 3 none. 256 takes in every byte value, zero included.
  for (std::size_t n : {0u, 1u, 2u, 3u, 4u, 256u}) {
    std::string back;
    ASSERT_TRUE(Base64Decode(Base64Encode(bytes.substr(0, n)), back));
    EXPECT_EQ(back, bytes.substr(0, n));
  }
  std::string out;
  // Refused in turn for a length that isn't a multiple of four, for data after padding, and for a
  // character outside the alphabet.
  EXPECT_FALSE(Base64Decode("abc", out));
  EXPECT_FALSE(Base64Decode("ab=c", out));
  EXPECT_FALSE(Base64Decode("a!==", out));
}

// The world is shared by the whole process, so it is reset both before and after each test.
class RecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetEcho(false);
    engine::World::Get().Reset(true);
    engine::Input::Install();
    // The process id keeps test processes running at the same time from writing to each other's
    // file.
    file = fs::temp_directory_path() / ("tt-replay-" + std::to_string(::getpid()) + ".jsonl");
  }
  void TearDown() override {
    engine::World::Get().Reset(true);
    fs::remove(file);
  }
  // Plays one recorded frame, with the world's tick between the recorder's two calls. Input fed
  // before this call is recorded as part of this frame.
  void Frame(Recorder& r, float dt, float scale = 1.0f,
             std::optional<int64_t> clock = std::nullopt) {
    r.FrameStart(dt, 1080, 1920, scale, clock);
    engine::World::Get().Tick(dt);
    r.FrameEnd();
  }
  fs::path file;
};

TEST_F(RecorderTest, IdleFramesAreRunsAndTheFileReadsBackFrameForFrame) {
  Recorder r;
  ReplayStart start;
  start.seed = 7;
  start.screenWidth = 1080;
  start.screenHeight = 1920;
  // The explicit length keeps the leading zero byte, which would otherwise end the string at once:
  // 2 escapes + 6 letters = 8.
  start.files["save.dat"] = std::string("\0\1binary", 8);
  r.Begin(start);
  for (int i = 0; i < 5; ++i) Frame(r, 0.02f);
  engine::InputFeed::KeyDown(engine::KeyCode::W);
  Frame(r, 0.02f);
  Frame(r, 0.017f);
  Frame(r, 0.016f);
  Frame(r, 0.02f, 0.0f, 36'000'000'000);  // paused; the calendar an hour ahead
  std::string error;
  ASSERT_TRUE(r.Attach(file.string(), error)) << error;  // late: still from the start
  engine::InputFeed::KeyUp(engine::KeyCode::W);
  Frame(r, 0.02f, 0.0f);
  r.Close(json{{"cash", 5}});
  r.Stop();

  std::ifstream in(file);
  std::vector<json> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(json::parse(l));
  ASSERT_EQ(lines.size(), 7u);
  // 0.02f widened to double prints as 0.01999…; narrowing it again gives exactly 0.02f, as checked
  // on frame 0 below.
  EXPECT_EQ(lines[1], json::parse(R"({"dt": 0.019999999552965164, "idle": 5})"));
  EXPECT_EQ(lines[2]["in"], json::parse(R"([["kd", "W"]])"));
  // Frames 6 and 7 are idle but differ in length, so they share one line that lists each dt.
  EXPECT_EQ(lines[3]["idle"], 2);
  EXPECT_EQ(lines[3]["dts"].size(), 2u);
  EXPECT_EQ(lines[4]["scale"], 0.0);
  EXPECT_EQ(lines[4]["clock"], 36'000'000'000);
  // The end line counts frames, not lines: 5 + 1 + 2 + 1 + 1 = 10.
  EXPECT_EQ(lines[6]["end"], 10);

  ReplayFile replay;
  ASSERT_TRUE(LoadReplay(file.string(), replay, error)) << error;
  EXPECT_EQ(replay.start.seed, 7u);
  EXPECT_EQ(replay.start.files.at("save.dat"), std::string("\0\1binary", 8));
  ASSERT_EQ(replay.frames.size(), 10u);
  EXPECT_EQ(replay.frames[0].dt, 0.02f);
  EXPECT_EQ(replay.frames[6].dt, 0.017f);
  ASSERT_EQ(replay.frames[5].input.size(), 1u);
  EXPECT_EQ(replay.frames[5].input[0].key, engine::KeyCode::W);
  EXPECT_EQ(replay.frames[8].timeScale, 0.0f);
  EXPECT_EQ(replay.frames[8].clockShift, 36'000'000'000);
  // The shift is stored only on the frame that was given one; it doesn't carry over to the next.
  EXPECT_FALSE(replay.frames[9].clockShift.has_value());
  EXPECT_EQ(replay.frames[9].input.size(), 1u);
  ASSERT_TRUE(replay.endDump.has_value());
  EXPECT_EQ((*replay.endDump)["cash"], 5);
}

TEST_F(RecorderTest, ADamagedOrForeignFileIsRefusedNamingTheLine) {
  Recorder r;
  r.Begin(ReplayStart{});
  Frame(r, 0.02f);
  std::string error;
  ASSERT_TRUE(r.Attach(file.string(), error));
  r.Close(json::object());
  r.Stop();
  std::vector<std::string> good;
  {
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);) good.push_back(l);
  }
  // A header, one idle run and the end line; each case below spoils one of these or replaces the
  // whole file.
  ASSERT_EQ(good.size(), 3u);
  json other = json::parse(good[0]);
  other["version"] = 2;
  json game = json::parse(good[0]);
  game["game"] = "9.9.9";
  struct Case {
    std::vector<std::string> lines;
    std::string expected;
  };
  // Expected text starts with the line number, counted from 1. The third case is a line cut off
  // partway; in the fifth, the end line claims 5 frames where the file holds 1.
  const Case cases[] = {
      {{other.dump(), good[1], good[2]}, ":1: a replay of version 2"},
      {{game.dump(), good[1], good[2]}, ":1: recorded by game version '9.9.9'"},
      {{good[0], R"({"dt": 0.02, "in": [["pd", 0, 1)", good[2]}, ":2: not a JSON object"},
      {{good[0], R"({"dt": -1, "idle": 3})", good[2]}, ":2: \"dt\" is not a positive number"},
      {{good[0], good[1], R"({"end": 5})"}, ":3: the end line counts 5 frames"},
      {{R"({"hello": 1})"}, ":1: not a tidytides replay"},
  };
  for (const Case& c : cases) {
    {
      // The inner scope closes the stream, so the lines are on disk before LoadReplay opens the
      // file.
      std::ofstream out(file);
      for (const std::string& l : c.lines) out << l << "\n";
    }
    ReplayFile replay;
    EXPECT_FALSE(LoadReplay(file.string(), replay, error));
    // The error string is reused across cases, but each expects different text, so a message left
    // from the case before can't pass.
    EXPECT_NE(error.find(file.string() + c.expected), std::string::npos) << error;
  }
}

TEST(ReplayTest, FirstDifferenceNamesThePath) {
  const json a = json::parse(R"({"boat": {"position": [1, 2, 3]}, "cash": 5})");
  json b = a;
  // An empty path means no difference; otherwise object keys are joined by dots and array
  // positions, from 0, go in brackets.
  EXPECT_EQ(FirstDifference(a, b), "");
  b["boat"]["position"][2] = 3.5;
  EXPECT_EQ(FirstDifference(a, b), "boat.position[2]");
  // 5 read from a file is unsigned, the game's 5 is signed: the same number.
  EXPECT_EQ(FirstDifference(json::parse(R"({"cash": 5})"), json{{"cash", int32_t{5}}}), "");
}

}  // namespace
}  // namespace app
