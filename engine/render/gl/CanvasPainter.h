#pragma once

#include <imgui.h>

#include <array>
#include <vector>

#include "engine/ui/UIGraphics.h"

namespace engine {
class Camera;
class Image;
class Text;
}  // namespace engine

namespace engine::gl {

class GlTextureCache;
class UiDrawList;
struct Affine2;

// Adds widget graphics (UIGraphics::CollectDrawList entries, in that order) to the draw
// list. Each graphic is drawn in its rect's own space and mapped onto its corners on
// screen, so canvas scale, rotation and world-space projection need no special cases.
//
//   Image: a texture sprite (UiTextures), else a built-in icon by sprite name, else a
//     flat rectangle; Simple, or Filled horizontally, vertically or radially (a radial
//     fill of an icon draws the fan in the image's colour).
//   Text: the atlas font nearest the pixel size, aligned by TextAnchor, wrapped at the
//     rect's width, lineSpacing between lines, bestFit between the min and max sizes;
//     lines past the rect's bottom still show. Every font name and style draws with the
//     bundled bold face.
//   Any other Graphic: a flat rectangle of its colour.
// Colours come from the entry: colour x tint (a button's state), alpha x CanvasGroup.
// RectMask2D clips (the entry's clipRect) become scissor rects.
class CanvasPainter {
 public:
  CanvasPainter(UiDrawList& draw, GlTextureCache& textures) : draw_(draw), textures_(textures) {}

  // Graphics of world-space canvases on layers the camera draws, projected with it and
  // clipped to viewport (min, max in framebuffer pixels, y down).
  int DrawWorldSpace(const std::vector<UIGraphicEntry>& entries, const Camera& camera,
                     ImVec4 viewport, int framebufferHeight);
  // Graphics of screen-space canvases: camera canvases (clipped to their camera's
  // viewport), then overlay canvases, as the entries are ordered.
  int DrawScreenSpace(const std::vector<UIGraphicEntry>& entries, int framebufferWidth,
                      int framebufferHeight);

 private:
  // corners: bottom-left, top-left, top-right, bottom-right on the framebuffer (y down).
  void DrawEntry(const UIGraphicEntry& entry, const std::array<ImVec2, 4>& corners,
                 int framebufferHeight);
  void DrawImage(const Image& image, const Rect& rect, ImU32 color, const Affine2& map);
  void DrawText(const Text& text, const Rect& rect, ImU32 color, float pixelScale);
  // Images whose sprite is named "panel" or "button" (and has no texture): a rounded box
  // with a soft drop shadow, a darker bottom lip and a light sheen on top. "shade": the
  // colour over the top and bottom of the box, fading to clear across the middle.
  // A pressed one sits lower, on a shorter shadow.
  void DrawRounded(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 color, bool panel, bool pressed);

  UiDrawList& draw_;
  GlTextureCache& textures_;
};

}  // namespace engine::gl
