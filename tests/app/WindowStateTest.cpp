// The window's place kept in the settings store and brought back onto a display that
// exists, and the pause while the window is in the background.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/WindowState.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/storage/KeyValueStore.h"

namespace app {
namespace {

namespace fs = std::filesystem;

TEST(WindowStateTest, APlacementRoundTripsThroughTheStoreAndComesBackOnADisplay) {
  engine::Debug::SetEcho(false);
  const fs::path file =
      fs::temp_directory_path() / ("tt-window-" + std::to_string(::getpid()) + ".json");
  fs::remove(file);
  const WindowPlacement kept{2500, -400, 600, 1000, true};
  {
    engine::KeyValueStore store;
    store.Open(file);
    EXPECT_FALSE(LoadPlacement(store).has_value()) << "nothing kept yet";
    SavePlacement(store, kept);
    ASSERT_TRUE(store.Save());
  }
  engine::KeyValueStore store;
  ASSERT_EQ(store.Open(file), engine::KeyValueStore::LoadStatus::Loaded);
  const std::optional<WindowPlacement> back = LoadPlacement(store);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, kept);
  fs::remove(file);

  // Two displays side by side; the kept place was on a third one, gone now, above the
  // second.
  const std::vector<DisplayArea> displays = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  const WindowPlacement clamped = ClampToDisplays(*back, displays);
  EXPECT_EQ(clamped, (WindowPlacement{2500, 0, 600, 1000, true})) << "onto the second display";
  struct Case {
    WindowPlacement in, out;
  };
  const Case cases[] = {
      // On a display: as it was.
      {{100, 50, 540, 960, false}, {100, 50, 540, 960, false}},
      // Far away from every display: the first one, inside it.
      {{-9000, -9000, 540, 960, false}, {0, 0, 540, 960, false}},
      // Taller than the display it is on: shrunk to fit.
      {{100, 0, 540, 3000, false}, {100, 0, 540, 1080, false}},
      // Half off the right edge of the second display.
      {{2900, 100, 540, 900, false}, {2660, 100, 540, 900, false}},
  };
  for (const Case& c : cases) {
    const WindowPlacement got = ClampToDisplays(c.in, displays);
    EXPECT_EQ(got, c.out) << got.x << ", " << got.y << " " << got.width << " x " << got.height;
  }
  EXPECT_EQ(ClampToDisplays(kept, {}), kept) << "no display known: left alone";
}

TEST(WindowStateTest, TheGamePausesInTheBackgroundAndResumesOnReturn) {
  engine::Debug::SetEcho(false);
  engine::Time::Reset();
  engine::Time::set_timeScale(0.5f);
  std::vector<bool> sound;
  FocusPause pause([&](bool paused) { sound.push_back(paused); });
  pause.SetFocused(false);
  EXPECT_TRUE(pause.paused());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(pause.drawFrames()) << "a window without focus still shows the game";
  pause.SetMinimised(true);
  EXPECT_FALSE(pause.drawFrames());
  pause.SetFocused(true);
  EXPECT_TRUE(pause.paused()) << "still minimised";
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  pause.SetMinimised(false);
  EXPECT_FALSE(pause.paused());
  EXPECT_TRUE(pause.drawFrames());
  EXPECT_EQ(engine::Time::timeScale(), 0.5f) << "back to what it was";
  EXPECT_EQ(sound, (std::vector<bool>{true, false}));
  engine::Time::Reset();
}

}  // namespace
}  // namespace app
