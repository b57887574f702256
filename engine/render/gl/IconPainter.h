#pragma once

#include <imgui.h>

#include <optional>
#include <string_view>

namespace engine::gl {

// The icons sprites may name without any texture: drawn from shapes, so the game needs
// no image files. Each keeps its own colours (a green bill, a gold coin...), multiplied
// by the image's colour; the plain ones (arrow, play, sound, vibration) are white, so
// the colour alone decides them.
enum class Icon {
  Cash,
  Coin,
  Diamond,
  Lock,
  Arrow,  // points right
  Gear,
  Map,
  Play,
  SoundOn,
  SoundOff,
  EffectsOn,   // sparkles
  EffectsOff,  // one plain star, struck through
  VibrationOn,
  VibrationOff,
  Circle,     // a white disc with a rim, tinted by the image colour (the joystick)
  Check,      // a white tick
  Scroll,     // a parchment list with a tick: the daily quests
  Hand,       // a hand pointing up with its index finger
  HandPress,  // the same hand pressing, with a ripple at the fingertip
  Drone,      // a quadcopter seen from above, in white (tinted by the image colour)
  Close,      // a white cross with round ends: closes a panel
};

// "cash", "coin", "diamond", "lock", "arrow", "gear", "map", "play", "sound_on",
// "sound_off", "vibration_on", "vibration_off", "circle", "check", "scroll", "hand",
// "hand_press", "drone", "close"; empty for any other name.
std::optional<Icon> IconFromName(std::string_view name);

// Draws the icon centred in the largest square inside min..max (y down), with every
// colour multiplied by tint. The current texture must be the font atlas (for its white
// pixel).
void DrawIcon(ImDrawList& list, Icon icon, ImVec2 min, ImVec2 max, ImU32 tint);

}  // namespace engine::gl
