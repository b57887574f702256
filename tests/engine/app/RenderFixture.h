/*
 * Gives render tests a clean world, a hidden GL renderer, and helpers to build widgets and compare
 * colours. SetUp resets the engine's global state and then opens the renderer; a test builds its
 * scene, ticks it with RunFrames and renders through shot into folder. TearDown closes the
 * renderer, copies the pictures out if asked to, and resets the world, screen and render settings
 * again for the next test.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/OffscreenRenderer.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::test {

// Compares red, green and blue one by one and ignores alpha. With the default tolerance 120 passes
// for 128, while 119 does not.
inline ::testing::AssertionResult ColorNear(Color32 actual, Color32 expected, int tolerance = 8) {
  const int d[3] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b};
  for (int v : d)
    if (v > tolerance || v < -tolerance)
      return ::testing::AssertionFailure()
             << actual << " is not within " << tolerance << " of " << expected;
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected,
                                       float tolerance = 1e-4f) {
  if ((actual - expected).magnitude() <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << actual << " is not within " << tolerance << " of " << expected;
}

inline Color32 Rgb(float r, float g, float b) {
  return Color32(Color(r, g, b, 1.0f));
}

// A fresh world and an offscreen GL renderer of 360 x 640 pixels per test. The software
// renderer of the offscreen SDL driver needs no display; when no GL context can be made
// at all the test is skipped with the reason. Set TT_KEEP_RENDERS to a folder to keep
// the pictures the tests draw (named <test>-<picture>.png).
class OffscreenTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 640;

  void SetUp() override {
    // Set before Open, because SDL reads the variable when its video part starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Debug::SetEcho(false);
    World::Get().Reset(true);
    Screen::Reset();
    RenderSettings::Reset();
    Input::Install();
    OffscreenSettings s;
    s.width = kWidth;
    s.height = kHeight;
    std::string error;
    // The skip returns from this function with folder still empty, which TearDown uses to tell
    // that there is nothing to copy or remove.
    if (!shot.Open(s, error)) GTEST_SKIP() << "no OpenGL context to render with: " << error;
    // The process id keeps test processes that run side by side out of each other's folder.
    folder =
        std::filesystem::temp_directory_path() / ("tt-render-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    shot.Close();
    const char* keep = std::getenv("TT_KEEP_RENDERS");
    // An empty variable counts as unset.
    if (keep && *keep && !folder.empty()) {
      const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      std::filesystem::create_directories(keep);
      for (const auto& f : std::filesystem::directory_iterator(folder))
        std::filesystem::copy_file(
            f.path(), std::filesystem::path(keep) / (test + "-" + f.path().filename().string()),
            std::filesystem::copy_options::overwrite_existing);
    }
    World::Get().Reset(true);
    Screen::Reset();
    RenderSettings::Reset();
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) World::Get().Tick(1.0f / 60.0f);
  }

  // A widget centred at `centre` (canvas units from the parent's bottom left).
  static RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 centre,
                                 Vector2 size) {
    // The cast holds because CreateWith makes the object with a RectTransform as its transform.
    auto* rt = static_cast<RectTransform*>(
        GameObject::CreateWith<RectTransform>(name, parent)->transform());
    RectLayout l;
    // With both anchors on one point the widget does not stretch with its parent, so sizeDelta is
    // its full size.
    l.anchorMin = l.anchorMax = Vector2::zero;
    l.anchoredPosition = centre;
    l.sizeDelta = size;
    rt->SetLayout(l);
    return rt;
  }
  static Image* MakeImage(const std::string& name, Transform* parent, Vector2 centre, Vector2 size,
                          Color color) {
    Image* image = MakeRect(name, parent, centre, size)->gameObject()->AddComponent<Image>();
    image->color = color;
    return image;
  }

  OffscreenRenderer shot;
  std::filesystem::path folder;
};

}  // namespace engine::test
