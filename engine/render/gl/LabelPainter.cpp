/*
 * Draws world labels for one camera in two passes. The first skips labels that are off, empty, on
 * an undrawn layer or behind the camera, and notes position and depth for the rest. The second
 * goes from far to near, lays out icon and text as one centred row and appends background, icon,
 * outline and text. Positions turn from y up to y down in the first pass, so the second works in
 * draw list pixels.
 */
#include "engine/render/gl/LabelPainter.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/IconPainter.h"
#include "engine/render/gl/ImGuiLayer.h"
#include "engine/render/gl/UiDrawList.h"
#include "engine/render/gl/WorldLabel.h"

namespace engine::gl {

int LabelPainter::Draw(const Camera& camera, ImVec4 viewport, int fbWidth, int fbHeight) {
  struct Placed {
    const WorldLabel* label;
    ImVec2 at;
    float depth;
  };
  const float scale = WorldLabel::PixelScale(fbWidth, fbHeight);
  std::vector<Placed> placed;
  for (const WorldLabel* label : WorldLabel::all()) {
    if (!label->isActiveAndEnabled() || (label->text.empty() && label->icon.empty())) continue;
    if (!camera.DrawsLayer(label->gameObject()->layer())) continue;
    const Vector3 s = camera.WorldToScreenPoint(label->anchorPosition());
    // Written as a negated test so that a NaN depth is dropped too, along with points at or behind
    // the camera.
    if (!(s.z > 0.0f)) continue;
    // With a height of 1080, s.y of 800, an offset of 20 and scale 1, y becomes 260: a positive
    // offset moves the label up.
    const ImVec2 at(s.x + label->screenOffset.x * scale,
                    static_cast<float>(fbHeight) - (s.y + label->screenOffset.y * scale));
    placed.push_back({label, at, s.z});
  }
  if (placed.empty()) return 0;
  // Farthest first, so nearer labels cover them; equal depths keep the order they were collected
  // in.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.depth > b.depth; });

  ImDrawList& list = draw_.list();
  list.PushClipRect(ImVec2(viewport.x, viewport.y), ImVec2(viewport.z, viewport.w), true);
  int drawn = 0;
  for (const Placed& p : placed) {
    const WorldLabel& l = *p.label;
    const float px = l.fontSize * scale;
    if (!(px > 0.5f)) continue;
    TextStyle style;
    style.font = draw_.layer().FontForPixels(px);
    style.size = px;
    style.alignX = 0.5f;
    style.alignY = 0.5f;
    style.wrap = false;
    const ImVec2 textSize =
        l.text.empty() ? ImVec2(0, 0) : draw_.MeasureTextBlock(style, 0.0f, l.text);
    const std::optional<Icon> icon = IconFromName(l.icon);
    // At 20 px with text 60 wide: icon 22, gap 4, row 86, so it starts 43 left of the anchor.
    const float iconSize = icon ? px * 1.1f : 0.0f;
    const float gap = icon && !l.text.empty() ? px * 0.2f : 0.0f;
    const float width = iconSize + gap + textSize.x;
    const float height = std::max(textSize.y, iconSize);
    const ImVec2 min(p.at.x - width * 0.5f, p.at.y - height * 0.5f);
    // Off the viewport entirely: nothing to draw.
    if (min.x > viewport.z || min.y > viewport.w || min.x + width < viewport.x ||
        min.y + height < viewport.y)
      continue;

    if (l.backgroundColor.a > 0.0f) {
      const ImVec2 pad(px * 0.35f, px * 0.15f);
      list.AddRectFilled(ImVec2(min.x - pad.x, min.y - pad.y),
                         ImVec2(min.x + width + pad.x, min.y + height + pad.y),
                         ToImColor(l.backgroundColor), (height + 2.0f * pad.y) * 0.3f);
    }
    if (icon) {
      const ImVec2 iconMin(min.x, min.y + (height - iconSize) * 0.5f);
      // The icon takes only the label's alpha and keeps its own colours.
      DrawIcon(list, *icon, iconMin, ImVec2(iconMin.x + iconSize, iconMin.y + iconSize),
               ToImColor(Color(1.0f, 1.0f, 1.0f, l.color.a)));
    }
    if (!l.text.empty()) {
      const ImVec2 textMin(min.x + iconSize + gap, min.y + (height - textSize.y) * 0.5f);
      const float edge = l.outlineWidth * scale;
      if (l.outlineColor.a > 0.0f && edge > 0.0f) {
        // The two alphas multiply, so the outline fades with its text: 0.8 and 0.5 give 0.4.
        const ImU32 outline = ToImColor(Color(l.outlineColor.r, l.outlineColor.g, l.outlineColor.b,
                                              l.outlineColor.a * l.color.a));
        static const float kDirections[8][2] = {{1, 0},        {-1, 0},       {0, 1},
                                                {0, -1},       {0.7f, 0.7f},  {-0.7f, 0.7f},
                                                {0.7f, -0.7f}, {-0.7f, -0.7f}};
        // Eight shifted copies form the outline. The diagonals use 0.7 on both axes because that
        // length, about 0.99, matches the straight ones.
        for (const auto& d : kDirections)
          draw_.AddTextBlock(style, ImVec2(textMin.x + d[0] * edge, textMin.y + d[1] * edge),
                             textSize, l.text, outline);
      }
      draw_.AddTextBlock(style, textMin, textSize, l.text, ToImColor(l.color));
    }
    ++drawn;
  }
  list.PopClipRect();
  return drawn;
}

}  // namespace engine::gl
