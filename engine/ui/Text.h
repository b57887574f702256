#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A label. On a world-space canvas it is a label in the world. Shaping and drawing
// are the renderer's: this holds what to draw.
class Text : public Graphic {
 public:
  enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

  Text() { color = Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f); }

  std::string text;
  std::string font;   // font asset name; empty: the renderer's default font
  int fontSize = 14;  // = 14 // canvas units
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;  // = 1 // multiple of the font's line height
  // With bestFit the renderer picks the largest size between the two that fits the
  // rect (in canvas units), instead of fontSize.
  bool bestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
};

}  // namespace engine
