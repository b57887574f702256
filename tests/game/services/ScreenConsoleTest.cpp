/*
 * Drives the log console through the global Debug calls and compares what it stores with what it
 * displays. Every test gets its own console component, logs through Debug instead of calling the
 * console, and then reads either the raw logs or the list that ShownLogs derives from them. The
 * cases cover folding of repeats, severity and clearing, the key against the capture switch, and
 * the window rectangle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../GameFixture.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "game/services/ScreenConsole.h"

namespace game::test {
namespace {

using engine::Debug;
using engine::LogType;

class ScreenConsoleTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Input::Install();
    console_ = GameObject::Create("Console")->AddComponent<screenConsole>();
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const screenConsole::Log* l : console_->ShownLogs()) out.push_back(l->message);
    return out;
  }
  screenConsole* console_ = nullptr;
};

TEST_F(ScreenConsoleTest, CollapseFoldsOnlyARunOfOneMessage) {
  using Lines = std::vector<std::string>;
  // In the third case the last A stays although an A was shown before, because its direct
  // neighbour is B.
  const struct {
    Lines logged;
    Lines collapsed;
  } cases[] = {
      {{"A", "A", "A"}, {"A"}},
      {{"A", "B", "A"}, {"A", "B", "A"}},
      {{"A", "A", "B", "B", "A"}, {"A", "B", "A"}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    console_->Clear();
    for (const std::string& m : c.logged) Debug::Log(m);
    // The same stored lines are read twice with just the flag changed, so folding must happen on
    // reading and not on capture.
    console_->collapse = false;
    EXPECT_EQ(Shown(), c.logged);
    console_->collapse = true;
    EXPECT_EQ(Shown(), c.collapsed);
    EXPECT_EQ(console_->logs.size(), c.logged.size()) << "folded lines are kept";
  }
}

TEST_F(ScreenConsoleTest, ItKeepsEachLineWithItsSeverityUntilCleared) {
  Debug::Log("plain");
  Debug::LogWarning("careful");
  Debug::LogError("broken");
  ASSERT_EQ(console_->logs.size(), 3u);
  const LogType types[] = {LogType::Log, LogType::Warning, LogType::Error};
  const engine::Color colours[] = {engine::Color::white, engine::Color::yellow, engine::Color::red};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(console_->logs[i].type, types[i]);
    EXPECT_EQ(screenConsole::LogTypeColor(types[i]), colours[i]);
  }
  EXPECT_EQ(console_->logs[1].message, "careful");

  console_->Clear();
  EXPECT_TRUE(console_->logs.empty());
  EXPECT_TRUE(console_->ShownLogs().empty());
  Debug::Log("after");
  EXPECT_EQ(Shown(), std::vector<std::string>{"after"});
}

TEST_F(ScreenConsoleTest, TheKeyHidesTheWindowAndToggleConsoleStopsTheCapture) {
  // A press takes two frames, one down and one up, so that the next call counts as a new press and
  // not as a held key.
  auto press = [&] {
    engine::InputFeed::KeyDown(engine::KeyCode::BackQuote);
    RunFrames(1);
    engine::InputFeed::KeyUp(engine::KeyCode::BackQuote);
    RunFrames(1);
  };
  ASSERT_TRUE(console_->show);
  press();
  EXPECT_FALSE(console_->show);
  Debug::Log("hidden, still kept");
  press();
  EXPECT_TRUE(console_->show);
  EXPECT_EQ(Shown(), std::vector<std::string>{"hidden, still kept"});

  console_->ToggleConsole();
  EXPECT_FALSE(console_->enabled());
  Debug::Log("not captured");
  press();
  // The window was visible before the switch-off, so an unchanged true means the key was ignored.
  EXPECT_TRUE(console_->show) << "a switched-off console does not hear its key";
  console_->ToggleConsole();
  EXPECT_TRUE(console_->enabled());
  Debug::Log("captured again");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"hidden, still kept", "captured again"}));
}

TEST_F(ScreenConsoleTest, TheWindowLeavesTheMarginOfTheScreenItWasMadeOn) {
  engine::Screen::SetResolution(540, 960);
  auto* other = GameObject::Create("Other")->AddComponent<screenConsole>();
  // A margin of 20 on both sides leaves 540 - 40 = 500 by 960 - 40 = 920.
  EXPECT_EQ(other->windowRect, engine::Rect(20, 20, 500, 920));
  engine::Screen::Reset();
  EXPECT_EQ(other->windowRect, engine::Rect(20, 20, 500, 920)) << "taken once, at creation";
}

}  // namespace
}  // namespace game::test
