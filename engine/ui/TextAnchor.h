#pragma once

namespace engine {

// Nine placements in a rect, row by row from the top left. Text alignment and layout
// child alignment use it.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Where the anchor sits in a rect: (0, 1) for UpperLeft, (0.5, 0.5) for MiddleCenter.
inline constexpr float AnchorX(TextAnchor a) {
  return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
inline constexpr float AnchorY(TextAnchor a) {
  return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

}  // namespace engine
