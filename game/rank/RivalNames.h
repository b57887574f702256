#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace game {

// The rivals of the rank board are made up on every showing: a name from a pool read
// from the resource "Rival Names" ({"names": ["...", ...]}) and a flag from a set
// generated from stripes and bands.
struct RivalNames {
  static constexpr const char* kResource = "Rival Names";
  static constexpr std::size_t kPoolSize = 297;  // names the resource is expected to hold

  // The pool, read on first use. A missing or bad resource is reported once and the
  // pool is then a numbered stand-in ("Rival 1" ...) of kPoolSize names; entries that
  // are not non-empty strings are reported and left out.
  static const std::vector<std::string>& Names();
  // Reads the pool again on the next use (the resource folder changed).
  static void Reload();
};

// A flag drawn from stripes: up to three coloured bars over a field.
struct FlagPattern {
  enum class Layout { VerticalThirds, HorizontalThirds, HorizontalHalves, CentreBand, LeftBar };
  Layout layout = Layout::VerticalThirds;
  std::array<engine::Color, 3> colors{};

  // The bars of this flag as rectangles in [0, 1]² of the flag (x0, y0, x1, y1), one
  // per colour; a layout with fewer bars repeats its last one.
  std::array<std::array<float, 4>, 3> Bars() const;

  // `count` distinct flags from a small palette, the same for every run.
  static std::vector<FlagPattern> Generate(std::size_t count);
};

}  // namespace game
