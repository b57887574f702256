/*
 * Checks the path of a sound in three separate stages: requests are counted and passed to a
 * backend, recipes are rendered into samples, and a mixer adds started effects into an output
 * buffer. Request counts and the backend are static, so the first test resets the counts and
 * removes its backend before the captured vector goes away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/sdk/Sound.h"

namespace engine {
namespace {

// Equal start and end frequencies give a steady tone with no sweep.
SoundRecipe Beep(float seconds, float gain) {
  SoundRecipe r;
  SoundRecipe::Segment s;
  s.wave = SoundRecipe::Wave::Square;
  s.startHz = s.endHz = 1000.0f;
  s.seconds = seconds;
  s.gain = gain;
  r.segments.push_back(s);
  return r;
}

float Peak(const std::vector<float>& v) {
  float m = 0.0f;
  for (float x : v) m = std::max(m, std::abs(x));
  return m;
}

// Of five requests the empty name is refused, leaving three for "coin" and one for "scoop". The
// backend hears only three because the last one comes after its removal, yet that one is still
// counted. Volumes 3 and -1 are clamped to 1 and 0.
TEST(SoundTest, RequestsAreCountedAndHandedToTheBackendWithAClampedVolume) {
  Debug::SetEcho(false);
  Sound::ResetCounts();
  std::vector<std::pair<std::string, float>> heard;
  Sound::SetBackend([&](const std::string& n, float v) { heard.push_back({n, v}); });
  Sound::Play("coin");
  Sound::Play("coin", 3.0f);
  Sound::Play("scoop", -1.0f);
  Sound::Play("");
  Sound::SetBackend(nullptr);
  Sound::Play("coin");
  EXPECT_EQ(Sound::PlayCount("coin"), 3u);
  EXPECT_EQ(Sound::TotalPlayCount(), 4u) << "an empty name is refused";
  const std::vector<std::pair<std::string, float>> expected{
      {"coin", 1.0f}, {"coin", 1.0f}, {"scoop", 0.0f}};
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(Sound::Counts().front(), (std::pair<std::string, uint64_t>{"coin", 3}));
}

TEST(SoundTest, ARecipeRendersItsLengthWithinItsGainAndTheSameEveryTime) {
  SoundRecipe r = Beep(0.1f, 0.5f);
  r.segments[0].gap = 0.05f;
  SoundRecipe::Segment noise;
  noise.wave = SoundRecipe::Wave::Noise;
  noise.seconds = 0.02f;
  noise.gain = 0.3f;
  r.segments.push_back(noise);
  // At 1000 samples per second a millisecond is one sample: 100 of tone, 50 of gap and 20 of
  // noise. Samples 100 to 149 are therefore the silent gap.
  const std::vector<float> a = RenderSound(r, 1000);
  EXPECT_EQ(a.size(), 100u + 50u + 20u);
  EXPECT_LE(Peak(a), 0.5f + 1e-6f);
  EXPECT_GT(Peak(a), 0.4f);
  EXPECT_TRUE(std::all_of(a.begin() + 100, a.begin() + 150, [](float x) { return x == 0.0f; }));
  // The recipe contains noise, so equal output means that the noise is repeatable too.
  EXPECT_EQ(a, RenderSound(r, 1000));
  EXPECT_TRUE(RenderSound(r, 0).empty());
}

TEST(SoundTest, TheMixerAddsVoicesClipsThemAndAppliesTheMasterVolume) {
  SoundMixer mixer;
  mixer.Add("loud", std::vector<float>(8, 0.75f));
  mixer.Add("short", std::vector<float>(3, 0.5f));
  EXPECT_FALSE(mixer.Start("missing", 1.0f));
  ASSERT_TRUE(mixer.Start("loud", 1.0f));
  ASSERT_TRUE(mixer.Start("short", 1.0f));
  std::vector<float> out(4);
  // For three samples the voices add up to 0.75 + 0.5 = 1.25 and are clipped to 1. Then "short"
  // runs out and 0.75 remains.
  mixer.Mix(out.data(), out.size(), 1.0f);
  EXPECT_EQ(out, (std::vector<float>{1.0f, 1.0f, 1.0f, 0.75f})) << "clipped, then one voice";
  EXPECT_EQ(mixer.playing(), 1u);
  // Plays the last four of the eight "loud" samples at 0.75 * 0.5 = 0.375. The voice ends exactly
  // with the buffer and is no longer counted.
  mixer.Mix(out.data(), out.size(), 0.5f);
  EXPECT_EQ(out, (std::vector<float>(4, 0.375f)));
  EXPECT_EQ(mixer.playing(), 0u);

  // Muted: everything that plays is silent.
  ASSERT_TRUE(mixer.Start("loud", 1.0f));
  mixer.Mix(out.data(), out.size(), 0.0f);
  EXPECT_EQ(Peak(out), 0.0f);

  // Past the voice limit the oldest is cut; replacing an effect keeps its voices whole.
  for (std::size_t i = 0; i < SoundMixer::kMaxVoices + 4; ++i) mixer.Start("short", 0.1f);
  EXPECT_EQ(mixer.playing(), SoundMixer::kMaxVoices);
  // The voices already started must keep their old samples, or the next mix would be silent. The
  // half-played "loud" voice was the oldest and has been cut, so the sound has to come from
  // "short".
  mixer.Add("short", {});
  mixer.Mix(out.data(), out.size(), 1.0f);
  EXPECT_GT(Peak(out), 0.0f);
}

}  // namespace
}  // namespace engine
