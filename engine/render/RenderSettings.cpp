/*
 * Holds the scene's ambient light and fog as global state behind static accessors, and computes
 * how much fog covers a given distance. The rendering and effects flags are separate globals,
 * which Reset leaves alone.
 */
#include "engine/render/RenderSettings.h"

#include <stdexcept>

#include "engine/math/Mathf.h"

namespace engine {

namespace {
// The initial values double as the defaults: Reset assigns a fresh Settings, so a field added here
// is reset with the rest.
struct Settings {
  Color ambient{0.212f, 0.227f, 0.259f, 1.0f};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  FogMode fogMode = FogMode::Linear;
  float fogStart = 0.0f;
  float fogEnd = 300.0f;
  float fogDensity = 0.01f;
};
Settings gSettings;
bool gRendering = false;
bool gEffects = true;
bool gReduced = false;
}  // namespace

Color RenderSettings::ambientLight() {
  return gSettings.ambient;
}
void RenderSettings::set_ambientLight(const Color& c) {
  gSettings.ambient = c;
}
bool RenderSettings::fog() {
  return gSettings.fog;
}
void RenderSettings::set_fog(bool on) {
  gSettings.fog = on;
}
Color RenderSettings::fogColor() {
  return gSettings.fogColor;
}
void RenderSettings::set_fogColor(const Color& c) {
  gSettings.fogColor = c;
}
FogMode RenderSettings::fogMode() {
  return gSettings.fogMode;
}
void RenderSettings::set_fogMode(FogMode mode) {
  gSettings.fogMode = mode;
}
float RenderSettings::fogStartDistance() {
  return gSettings.fogStart;
}
float RenderSettings::fogEndDistance() {
  return gSettings.fogEnd;
}

void RenderSettings::SetFogDistances(float start, float end) {
  // Written as negated comparisons so that NaN is refused too. Both values are checked before
  // either is stored; equal distances are allowed.
  if (!(start >= 0.0f) || !(end >= start))
    throw std::invalid_argument("RenderSettings::SetFogDistances: need 0 <= start <= end");
  gSettings.fogStart = start;
  gSettings.fogEnd = end;
}

float RenderSettings::fogDensity() {
  return gSettings.fogDensity;
}
void RenderSettings::set_fogDensity(float density) {
  if (!(density >= 0.0f))
    throw std::invalid_argument("RenderSettings::set_fogDensity: density must be >= 0");
  gSettings.fogDensity = density;
}

// Gives 0 for no fog and 1 for full fog. With the default density of 0.01, exponential fog at
// distance 100 is 1 - exp(-1), about 0.63; linear fog from 0 to 300 gives 0.25 at 75.
float RenderSettings::FogFactor(float distance) {
  if (!gSettings.fog) return 0.0f;
  if (gSettings.fogMode == FogMode::Exponential)
    return 1.0f - Mathf::Exp(-gSettings.fogDensity * Mathf::Max(distance, 0.0f));
  // A range of zero width becomes a hard step, which keeps it out of the interpolation: with both
  // ends at 50, a distance of 49 gives 0 and 50 gives 1.
  if (gSettings.fogEnd <= gSettings.fogStart) return distance >= gSettings.fogEnd ? 1.0f : 0.0f;
  return Mathf::InverseLerp(gSettings.fogStart, gSettings.fogEnd, distance);
}

void RenderSettings::Reset() {
  gSettings = Settings{};
}

bool RenderSettings::rendering() {
  return gRendering;
}
void RenderSettings::set_rendering(bool on) {
  gRendering = on;
}
bool RenderSettings::effects() {
  return gEffects;
}
void RenderSettings::set_effects(bool on) {
  gEffects = on;
  // Either value clears the reduced state, so set_reduced(true) has to come after this call to
  // last.
  gReduced = false;
}
bool RenderSettings::reduced() {
  return gReduced;
}
void RenderSettings::set_reduced(bool on) {
  gReduced = on;
}
bool RenderSettings::effectsShown() {
  return gEffects && !gReduced;
}

}  // namespace engine
