#pragma once

#include "engine/math/Color.h"

namespace engine {

enum class FogMode { Linear, Exponential };

// Scene-wide lighting and fog the backend applies to every lit draw.
class RenderSettings {
 public:
  // = (0.212, 0.227, 0.259, 1): light added to every lit surface.
  static Color ambientLight();
  static void set_ambientLight(const Color& c);

  static bool fog();  // = false
  static void set_fog(bool on);
  static Color fogColor();  // = (0.5, 0.5, 0.5, 1)
  static void set_fogColor(const Color& c);
  static FogMode fogMode();  // = Linear
  static void set_fogMode(FogMode mode);
  // Linear fog: none at fogStartDistance, full at fogEndDistance (world units from the
  // camera). Throws std::invalid_argument when end < start or either is negative.
  static float fogStartDistance();  // = 0
  static float fogEndDistance();    // = 300
  static void SetFogDistances(float start, float end);
  // Exponential fog: factor exp(-density * distance). Negative throws.
  static float fogDensity();  // = 0.01 // per world unit
  static void set_fogDensity(float density);

  // How much fog covers something `distance` units from the camera: 0 none, 1 full.
  // 0 whenever fog is off, so the backend can call it unconditionally.
  static float FogFactor(float distance);

  // All settings above back to their defaults (tests, a fresh scene). The two below
  // belong to the process, not the scene, and stay.
  static void Reset();

  // Whether a backend draws frames (set while a GL renderer is initialised). Builders
  // add what is only there for the eye (shores, buildings, wakes) when it is set, so
  // headless runs never pay for it. = false
  static bool rendering();
  static void set_rendering(bool on);
  // The player's effects switch: off, the scenery hides and the water drops its shore,
  // foam and sheen, for the frame cost of a plain sea. = true
  static bool effects();
  // Setting the switch also ends a reduction (the player's choice is asked anew).
  static void set_effects(bool on);
  // The frame budget's reduction: set when frames stay too slow to make with the
  // effects (FrameBudget), it hides them as the switch does. = false
  static bool reduced();
  static void set_reduced(bool on);
  // Whether the effects are drawn: the switch on and no reduction.
  static bool effectsShown();
};

}  // namespace engine
