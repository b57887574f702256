/*
 * Draws UI graphics into an ImGui draw list. The two entry points choose entries by canvas mode,
 * turn their corners into framebuffer pixels with y running down, and hand them to one shared
 * routine. That routine draws each graphic upright in its rect's own units, then maps the new
 * vertices onto the corners. Clip rects do not go through that mapping, so they must be given in
 * framebuffer pixels from the start. Entries are drawn in the order given, later ones on top.
 */
#include "engine/render/gl/CanvasPainter.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/IconPainter.h"
#include "engine/render/gl/ImGuiLayer.h"
#include "engine/render/gl/UiDrawList.h"
#include "engine/render/gl/UiTextures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::gl {

namespace {
// From the rect's local space (y up) to its drawing space (origin top left, y down).
ImVec2 ToDrawing(const Rect& r, Vector2 local) {
  // For a 100 x 40 rect starting at (-50, -20), the top-left corner (-50, 20) becomes (0, 0) and
  // (50, -20) becomes (100, 40).
  return {local.x - r.x, r.yMax() - local.y};
}

// Turns a y-up screen rect into min and max corners with y down, so the top comes from yMax: at
// height 1080, y 900..1000 becomes 80..180.
ImVec4 ClipOf(const Rect& screen, int fbHeight) {
  const float h = static_cast<float>(fbHeight);
  return {screen.xMin(), h - screen.yMax(), screen.xMax(), h - screen.yMin()};
}

ImTextureID TextureId(GLuint id) {
  // Widened to pointer size first, since the id travels inside a pointer-sized handle.
  return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id));
}

// A quad in drawing space with uvs at its corners (uv rect in texture space, y up).
void AddUvQuad(ImDrawList& list, ImVec2 min, ImVec2 max, const Rect& uv, ImU32 color) {
  list.PrimReserve(6, 4);
  // The corners run top left, top right, bottom right, bottom left. The top takes the uv rect's
  // yMax because texture rows run upwards.
  list.PrimQuadUV(min, ImVec2(max.x, min.y), max, ImVec2(min.x, max.y),
                  ImVec2(uv.xMin(), uv.yMax()), ImVec2(uv.xMax(), uv.yMax()),
                  ImVec2(uv.xMax(), uv.yMin()), ImVec2(uv.xMin(), uv.yMin()), color);
}
}  // namespace

// Returns how many entries were handed to DrawEntry(), including those it then skips for having no
// area.
int CanvasPainter::DrawWorldSpace(const std::vector<UIGraphicEntry>& entries, const Camera& camera,
                                  ImVec4 viewport, int fbHeight) {
  ImDrawList& list = draw_.list();
  list.PushClipRect(ImVec2(viewport.x, viewport.y), ImVec2(viewport.z, viewport.w), true);
  int drawn = 0;
  const float h = static_cast<float>(fbHeight);
  for (const UIGraphicEntry& e : entries) {
    if (e.canvas->renderMode != RenderMode::WorldSpace) continue;
    if (!camera.DrawsLayer(e.canvas->gameObject()->layer())) continue;
    std::array<ImVec2, 4> corners;
    bool inFront = true;
    for (int i = 0; i < 4; ++i) {
      const Vector3 s = camera.WorldToScreenPoint(e.worldCorners[i]);
      // One corner at or behind the camera drops the whole entry, as such a point has no usable
      // place on screen.
      inFront = inFront && s.z > 0.0f;
      corners[i] = ImVec2(s.x, h - s.y);
    }
    if (!inFront) continue;
    DrawEntry(e, corners, fbHeight);
    ++drawn;
  }
  list.PopClipRect();
  return drawn;
}

int CanvasPainter::DrawScreenSpace(const std::vector<UIGraphicEntry>& entries, int fbWidth,
                                   int fbHeight) {
  ImDrawList& list = draw_.list();
  const float h = static_cast<float>(fbHeight);
  int drawn = 0;
  for (const UIGraphicEntry& e : entries) {
    if (!e.canvas->isScreenSpace()) continue;
    // The whole framebuffer, unless the canvas names a camera to confine it to.
    ImVec4 clip(0.0f, 0.0f, static_cast<float>(fbWidth), h);
    if (e.canvas->renderMode == RenderMode::ScreenSpaceCamera)
      if (auto* cam = dynamic_cast<const Camera*>(e.canvas->worldCamera.get()))
        clip = ClipOf(cam->pixelRect(), fbHeight);
    std::array<ImVec2, 4> corners;
    // These corners are already in screen pixels, so only y is flipped.
    for (int i = 0; i < 4; ++i) corners[i] = ImVec2(e.worldCorners[i].x, h - e.worldCorners[i].y);
    // The last argument makes this clip replace the current one, where the world-space pass
    // intersects with it.
    list.PushClipRect(ImVec2(clip.x, clip.y), ImVec2(clip.z, clip.w), false);
    DrawEntry(e, corners, fbHeight);
    list.PopClipRect();
    ++drawn;
  }
  return drawn;
}

void CanvasPainter::DrawEntry(const UIGraphicEntry& e, const std::array<ImVec2, 4>& c,
                              int fbHeight) {
  const RectTransform* rt = e.graphic->rectTransform();
  if (!rt) return;
  const Rect rect = rt->rect();
  // The map below divides by both sizes.
  if (rect.width <= 0.0f || rect.height <= 0.0f) return;
  ImDrawList& list = draw_.list();
  if (e.clipped) {
    const ImVec4 clip = ClipOf(e.clipRect, fbHeight);
    list.PushClipRect(ImVec2(clip.x, clip.y), ImVec2(clip.z, clip.w), true);
  }
  Affine2 map;
  // Corner 1 is the top left, 2 the top right and 0 the bottom left. The axes say how far one rect
  // unit moves on screen: a width of 100 running from x = 200 to 400 gives ax.x = 2, so x = 50
  // lands at 300. Corner 3 is not used, so the result is a parallelogram.
  map.origin = c[1];
  map.ax = ImVec2((c[2].x - c[1].x) / rect.width, (c[2].y - c[1].y) / rect.width);
  map.ay = ImVec2((c[0].x - c[1].x) / rect.height, (c[0].y - c[1].y) / rect.height);
  const float pixelScale = map.scale();
  // Keeps anti-aliased edges one pixel wide on screen whatever the canvas scale.
  list._FringeScale = pixelScale > 1e-4f ? 1.0f / pixelScale : 1.0f;

  // Vertices before this index belong to earlier entries and are already on screen; mapping them
  // again would displace them.
  const int first = list.VtxBuffer.Size;
  const ImU32 color = ToImColor(e.color);
  if (auto* image = dynamic_cast<const Image*>(e.graphic)) {
    DrawImage(*image, rect, color, map);
  } else if (auto* text = dynamic_cast<const Text*>(e.graphic)) {
    DrawText(*text, rect, color, pixelScale);
  } else {
    list.AddRectFilled(ImVec2(0.0f, 0.0f), ImVec2(rect.width, rect.height), color);
  }
  draw_.MapVertices(first, map);
  // The scale stays with the list, so it is put back for whatever is drawn next.
  list._FringeScale = 1.0f;
  if (e.clipped) list.PopClipRect();
}

// The look is chosen in order: the sprite's texture, an icon matching its name, a shape drawn for
// certain names, and last a plain rectangle. A radial fill is handled first and uses only the
// texture or a flat colour.
void CanvasPainter::DrawImage(const Image& image, const Rect& rect, ImU32 color,
                              const Affine2& map) {
  ImDrawList& list = draw_.list();
  const Sprite* sprite = image.sprite.get();
  std::shared_ptr<Texture2D> texture = UiTextures::Find(sprite);
  const std::optional<Icon> named = sprite ? IconFromName(sprite->name) : std::nullopt;
  const bool useIcon = !texture && named.has_value();
  const bool radial =
      image.type == Image::Type::Filled && image.fillMethod == Image::FillMethod::Radial360;

  if (radial) {
    // The drawn circle icon is a disc of 0.96 of its box: its fill is a pie of that
    // disc, not of the box.
    bool round = false;
    if (useIcon) round = IconFromName(sprite->name) == std::optional<Icon>(Icon::Circle);
    const std::vector<Vector2> fan =
        round ? image.RadialFillPie(0.96f, 64) : image.RadialFillPolygon();
    // Fewer than three points enclose no area, as with an empty fill.
    if (fan.size() < 3) return;
    if (texture) list.PushTextureID(TextureId(textures_.Get(texture)));
    const int n = static_cast<int>(fan.size());
    // A fan of n points makes n - 2 triangles: 5 points need 9 indices and 5 vertices, and exactly
    // that many must be written.
    list.PrimReserve((n - 2) * 3, n);
    // Read after PrimReserve, which may restart the numbering, and before PrimWriteVtx, which
    // advances it.
    const ImDrawIdx base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    for (const Vector2& p : fan) {
      const Vector2 uv = image.UVAt(p);
      // Without a texture, every vertex samples the white pixel, so the plain colour shows.
      list.PrimWriteVtx(ToDrawing(rect, p), texture ? ImVec2(uv.x, uv.y) : draw_.whiteUv(), color);
    }
    // The fan turns either way; ImGui draws both windings.
    for (int i = 1; i + 1 < n; ++i) {
      // All triangles share the first point: (0, 1, 2), (0, 2, 3), and so on.
      list.PrimWriteIdx(base);
      list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
      list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    }
    if (texture) list.PopTextureID();
    return;
  }

  const std::optional<Image::Quad> quad = image.FilledQuad();
  if (!quad || quad->rect.width <= 0.0f || quad->rect.height <= 0.0f) return;
  // Drawing space runs down, so the smaller y comes from the quad's yMax.
  const ImVec2 min = ToDrawing(rect, Vector2(quad->rect.xMin(), quad->rect.yMax()));
  const ImVec2 max = ToDrawing(rect, Vector2(quad->rect.xMax(), quad->rect.yMin()));
  if (texture) {
    list.PushTextureID(TextureId(textures_.Get(texture)));
    AddUvQuad(list, min, max, quad->uv, color);
    list.PopTextureID();
  } else if (useIcon) {
    // A partial fill shows the part of the whole icon under the filled quad: a scissor
    // rect around it on screen (exact while the canvas is not rotated).
    const Rect whole = image.drawRect();
    const ImVec2 wmin = ToDrawing(rect, Vector2(whole.xMin(), whole.yMax()));
    const ImVec2 wmax = ToDrawing(rect, Vector2(whole.xMax(), whole.yMin()));
    const bool partial = quad->rect != whole;
    if (partial) {
      ImVec2 lo(1e9f, 1e9f), hi(-1e9f, -1e9f);
      // The clip needs screen pixels now, so the corners are mapped by hand. All four are taken
      // because the map may turn or flip the quad.
      for (ImVec2 corner : {min, max, ImVec2(min.x, max.y), ImVec2(max.x, min.y)}) {
        const ImVec2 s = map(corner);
        lo = ImMin(lo, s);
        hi = ImMax(hi, s);
      }
      list.PushClipRect(lo, hi, true);
    }
    // Drawn at full size even for a partial fill, so the clip cuts the icon instead of squeezing
    // it.
    DrawIcon(list, named.value_or(Icon::Coin), wmin, wmax, color);
    if (partial) list.PopClipRect();
  } else if (sprite && sprite->name == "shade") {
    // Full colour at the top and bottom edges, clear through the middle.
    const ImU32 clear = color & ~IM_COL32_A_MASK;
    // At a height of 100 the bands cover 0..38 and 62..100, and nothing is drawn between them.
    const float top = min.y + (max.y - min.y) * 0.38f, bottom = min.y + (max.y - min.y) * 0.62f;
    list.AddRectFilledMultiColor(min, ImVec2(max.x, top), color, color, clear, clear);
    list.AddRectFilledMultiColor(ImVec2(min.x, bottom), max, clear, clear, color, color);
  } else if (sprite && (sprite->name == "panel" || sprite->name == "button")) {
    // A held button sinks onto its shadow.
    const auto* key = image.gameObject()->GetComponent<Selectable>();
    const bool pressed = key && key->currentSelectionState() == Selectable::SelectionState::Pressed;
    DrawRounded(list, min, max, color, sprite->name == "panel", pressed);
  } else {
    list.AddRectFilled(min, max, color);
  }
}

void CanvasPainter::DrawRounded(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 color, bool panel,
                                bool pressed) {
  if (pressed) {
    // Eight per cent of the height, at most 6 units: a height of 50 sinks by 4, a height of 100 by
    // 6.
    const float sink = std::min(6.0f, (max.y - min.y) * 0.08f);
    min.y += sink;
    max.y += sink;
  }
  const float w = max.x - min.x, h = max.y - min.y;
  // A quarter of the shorter side up to the cap, so a 200 x 40 button gets a radius of 10.
  const float radius = std::min(panel ? 36.0f : 28.0f, 0.25f * std::min(w, h));
  // Scales shadow and sheen as well, so a fading graphic fades as a whole.
  const float alpha = static_cast<float>((color >> IM_COL32_A_SHIFT) & 0xFF) / 255.0f;
  // A soft shadow under it: rings of faint dark growing outwards, a little below.
  const float drop = panel ? 10.0f : (pressed ? 1.0f : 6.0f);
  for (int i = 0; i < 4; ++i) {
    // The layers grow by 2, 5, 8 and 11 units. They overlap most near the box, so the shadow thins
    // outwards.
    const float grow = 2.0f + 3.0f * i;
    const auto a = static_cast<unsigned>(255.0f * alpha * (panel ? 0.09f : 0.07f));
    list.AddRectFilled(ImVec2(min.x - grow, min.y - grow + drop),
                       ImVec2(max.x + grow, max.y + grow + drop), IM_COL32(0, 0, 10, a),
                       radius + grow);
  }
  list.AddRectFilled(min, max, color, radius);
  // A darker lip along the bottom and a light sheen along the top give it some depth.
  const float lip = std::min(panel ? 8.0f : 10.0f, h * 0.12f);
  const ImU32 dark = MultiplyColor(color, IM_COL32(170, 170, 185, 255));
  list.AddRectFilled(ImVec2(min.x, max.y - radius), max, dark, radius,
                     ImDrawFlags_RoundCornersBottom);
  // Repaints the body over the dark strip and stops short of the bottom, leaving a lip of that
  // height. A button 100 high shows 10 units of it, so this must follow the dark fill.
  list.AddRectFilled(min, ImVec2(max.x, max.y - lip), color, radius);
  const auto sheen = static_cast<unsigned>(255.0f * alpha * 0.16f);
  list.AddRectFilled(ImVec2(min.x + radius * 0.5f, min.y + lip * 0.6f),
                     ImVec2(max.x - radius * 0.5f, min.y + std::min(h * 0.3f, radius + lip)),
                     IM_COL32(255, 255, 255, sheen), radius * 0.6f);
}

// Lays the text out in rect units; the caller's vertex mapping then scales it to the screen.
void CanvasPainter::DrawText(const Text& text, const Rect& rect, ImU32 color, float pixelScale) {
  if (text.text.empty()) return;
  TextStyle style;
  style.lineSpacing = text.lineSpacing;
  style.alignX = AnchorX(text.alignment);
  style.alignY = AnchorY(text.alignment);
  style.wrap = true;
  const ImVec2 size(rect.width, rect.height);
  float units = static_cast<float>(text.fontSize);
  if (text.bestFit) {
    // Only for measuring, at the largest allowed size; the font to draw with is chosen again
    // below.
    style.font =
        draw_.layer().FontForPixels(static_cast<float>(text.resizeTextMaxSize) * pixelScale);
    units =
        draw_.FitTextSize(style, size, text.text, text.resizeTextMinSize, text.resizeTextMaxSize);
  }
  // Written this way round, the test also rejects a size that is not a number.
  if (!(units > 0.0f)) return;
  style.size = units;
  // The font is chosen by its size on screen: 20 units at a scale of 1.5 ask for 30 pixels, while
  // the layout stays at 20.
  style.font = draw_.layer().FontForPixels(units * pixelScale);
  draw_.AddTextBlock(style, ImVec2(0.0f, 0.0f), size, text.text, color);
}

}  // namespace engine::gl
