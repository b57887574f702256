#pragma once

#include "game/core/Engine.h"

namespace game {

// Small value helpers on the engine's vector and colour types.
struct ExtensionMethods {
  // (v.x, v.z): a position on the water plane.
  static Vector2 XZ_2(const Vector3& v) { return Vector2(v.x, v.z); }
  // (v.x, 0, v.z): the vector flattened onto the water plane.
  static Vector3 XZ_3(const Vector3& v) { return Vector3(v.x, 0.0f, v.z); }
  // Keeps red, green and blue; takes `a` as alpha.
  static void SetAlpha(Color& color, float a) { color.a = a; }
};

}  // namespace game
