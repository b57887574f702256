/*
 * Turns icon names into flat shapes on an ImGui draw list. IconFromName gives the icon for a name,
 * and DrawIcon fits a square into the caller's box, wraps it in a Pen and appends that icon's
 * shapes. The shape code works in fractions of the square, while Pen converts them to pixels and
 * applies the tint. Later shapes cover earlier ones, so the order of calls within an icon is its
 * layering. Nothing is kept between calls.
 */
#include "engine/render/gl/IconPainter.h"

#include <cmath>

#include "engine/render/gl/UiDrawList.h"

namespace engine::gl {

namespace {
constexpr float kPi = 3.14159265f;

// Draws in a unit square: (0, 0) top left, (1, 1) bottom right.
struct Pen {
  // Held by reference, so a Pen must not outlive the list it draws on.
  ImDrawList& list;
  ImVec2 origin;
  float size;
  ImU32 tint;

  // With origin (100, 50) and size 32, P(0.5, 0.25) is the pixel (116, 58).
  ImVec2 P(float x, float y) const { return {origin.x + x * size, origin.y + y * size}; }
  // Lengths scale without the origin, so radii and strokes keep their proportion to the icon at
  // any size.
  float L(float v) const { return v * size; }
  // Code that calls list directly has to pass its colours through here itself, or the tint would
  // miss them.
  ImU32 C(ImU32 rgba) const { return MultiplyColor(rgba, tint); }

  void Rect(float x0, float y0, float x1, float y1, ImU32 c, float rounding = 0.0f) const {
    list.AddRectFilled(P(x0, y0), P(x1, y1), C(c), L(rounding));
  }
  void Circle(float x, float y, float r, ImU32 c) const {
    list.AddCircleFilled(P(x, y), L(r), C(c), 40);
  }
  void Ring(float x, float y, float r, ImU32 c, float thickness) const {
    list.AddCircle(P(x, y), L(r), C(c), 40, L(thickness));
  }
  // The corners are in unit coordinates although they are ImVec2, so they must not go through P
  // beforehand.
  void Tri(ImVec2 a, ImVec2 b, ImVec2 c, ImU32 col) const {
    list.AddTriangleFilled(P(a.x, a.y), P(b.x, b.y), P(c.x, c.y), C(col));
  }
  // The points must form a convex outline, since ImGui fills it as a fan from one vertex; concave
  // shapes have to be split, as Sparkle does.
  void Poly(std::initializer_list<ImVec2> pts, ImU32 c) const {
    ImVector<ImVec2> v;
    for (ImVec2 p : pts) v.push_back(P(p.x, p.y));
    list.AddConvexPolyFilled(v.Data, v.Size, C(c));
  }
  void Line(float x0, float y0, float x1, float y1, ImU32 c, float thickness) const {
    list.AddLine(P(x0, y0), P(x1, y1), C(c), L(thickness));
  }
  // An arc from a0 to a1 radians (0 points right, increasing clockwise on screen).
  void Arc(float x, float y, float r, float a0, float a1, ImU32 c, float thickness) const {
    // PathArcTo only collects points; PathStroke draws them and empties the path, so the next arc
    // starts afresh. The 0 leaves the path open, without a line joining its ends.
    list.PathArcTo(P(x, y), L(r), a0, a1, 24);
    list.PathStroke(C(c), 0, L(thickness));
  }
};

constexpr ImU32 Rgb(unsigned r, unsigned g, unsigned b, unsigned a = 255) {
  return IM_COL32(r, g, b, a);
}
const ImU32 kWhite = Rgb(255, 255, 255);

void Speaker(const Pen& p) {
  // The box ends at 0.30 and the cone begins at 0.26; the overlap hides the box's rounded right
  // corners.
  p.Rect(0.10f, 0.36f, 0.30f, 0.64f, kWhite, 0.03f);
  p.Poly({{0.26f, 0.36f}, {0.52f, 0.14f}, {0.52f, 0.86f}, {0.26f, 0.64f}}, kWhite);
}

// A four-pointed star centred on (x, y) with arms r long.
void Sparkle(const Pen& p, float x, float y, float r, ImU32 c) {
  // Two crossed thin diamonds: each convex, together the star.
  const float w = r * 0.3f;
  p.Poly({{x, y - r}, {x + w, y}, {x, y + r}, {x - w, y}}, c);
  p.Poly({{x - r, y}, {x, y - w}, {x + r, y}, {x, y + w}}, c);
}

// A hand with its index finger up; `press` lowers it a little, as on a screen.
void PointingHand(const Pen& p, bool press) {
  const ImU32 skin = Rgb(255, 224, 189), line = Rgb(150, 110, 80);
  const float lift = press ? 0.06f : 0.0f;
  // Only the top moves, from 0.10 to 0.16 when pressing; the lower end stays inside the palm, so
  // the finger shortens and does not come loose.
  p.Rect(0.38f, 0.10f + lift, 0.54f, 0.60f, skin, 0.08f);                          // index finger
  p.Rect(0.30f, 0.44f, 0.80f, 0.90f, skin, 0.12f);                                 // palm and fist
  p.Rect(0.54f, 0.42f, 0.66f, 0.62f, skin, 0.06f);                                 // middle knuckle
  p.Rect(0.66f, 0.45f, 0.78f, 0.64f, skin, 0.06f);                                 // ring knuckle
  p.Poly({{0.30f, 0.56f}, {0.18f, 0.46f}, {0.14f, 0.52f}, {0.28f, 0.72f}}, skin);  // thumb
  p.Line(0.54f, 0.52f, 0.54f, 0.62f, line, 0.02f);
  p.Line(0.66f, 0.54f, 0.66f, 0.64f, line, 0.02f);
  p.Rect(0.41f, 0.13f + lift, 0.51f, 0.20f + lift, Rgb(255, 240, 225), 0.03f);  // nail
}

void Phone(const Pen& p) {
  // Pen has no outlined rectangle, so position, colour and lengths are converted by hand here.
  p.list.AddRect(p.P(0.32f, 0.12f), p.P(0.68f, 0.88f), p.C(kWhite), p.L(0.07f), 0, p.L(0.07f));
  p.Rect(0.44f, 0.76f, 0.56f, 0.80f, kWhite, 0.02f);
}
}  // namespace

// An exact, case-sensitive search. A new icon needs a row here as well as a case in DrawIcon.
std::optional<Icon> IconFromName(std::string_view name) {
  struct Named {
    const char* name;
    Icon icon;
  };
  static constexpr Named kNames[] = {
      {"cash", Icon::Cash},
      {"coin", Icon::Coin},
      {"diamond", Icon::Diamond},
      {"lock", Icon::Lock},
      {"arrow", Icon::Arrow},
      {"gear", Icon::Gear},
      {"map", Icon::Map},
      {"play", Icon::Play},
      {"sound_on", Icon::SoundOn},
      {"sound_off", Icon::SoundOff},
      {"effects_on", Icon::EffectsOn},
      {"effects_off", Icon::EffectsOff},
      {"vibration_on", Icon::VibrationOn},
      {"vibration_off", Icon::VibrationOff},
      {"circle", Icon::Circle},
      {"check", Icon::Check},
      {"scroll", Icon::Scroll},
      {"hand", Icon::Hand},
      {"hand_press", Icon::HandPress},
      {"drone", Icon::Drone},
      {"close", Icon::Close},
  };
  for (const Named& n : kNames)
    if (name == n.name) return n.icon;
  return std::nullopt;
}

void DrawIcon(ImDrawList& list, Icon icon, ImVec2 min, ImVec2 max, ImU32 tint) {
  const float w = max.x - min.x, h = max.y - min.y;
  // A box 100 wide and 40 high gives a square of 40, whose left edge sits 30 in from the box's.
  const float size = w < h ? w : h;
  // An empty or inverted box, or a tint with zero alpha, adds no shapes.
  if (size <= 0.0f || (tint & IM_COL32_A_MASK) == 0) return;
  const Pen p{list, ImVec2(min.x + (w - size) * 0.5f, min.y + (h - size) * 0.5f), size, tint};

  switch (icon) {
    case Icon::Cash: {
      p.Rect(0.04f, 0.22f, 0.96f, 0.78f, Rgb(46, 150, 66), 0.06f);
      p.list.AddRect(p.P(0.11f, 0.29f), p.P(0.89f, 0.71f), p.C(Rgb(140, 214, 150)), p.L(0.04f), 0,
                     p.L(0.035f));
      p.Circle(0.5f, 0.5f, 0.14f, Rgb(140, 214, 150));
      // The smaller dark disc leaves a light ring between radius 0.08 and 0.14.
      p.Circle(0.5f, 0.5f, 0.08f, Rgb(46, 150, 66));
      p.Circle(0.22f, 0.5f, 0.04f, Rgb(140, 214, 150));
      p.Circle(0.78f, 0.5f, 0.04f, Rgb(140, 214, 150));
      break;
    }
    case Icon::Circle:
      p.Circle(0.5f, 0.5f, 0.48f, Rgb(255, 255, 255));
      p.Ring(0.5f, 0.5f, 0.44f, Rgb(210, 225, 240), 0.06f);
      break;
    case Icon::Coin:
      p.Circle(0.5f, 0.5f, 0.46f, Rgb(201, 138, 11));
      p.Circle(0.5f, 0.5f, 0.38f, Rgb(255, 204, 51));
      p.Ring(0.5f, 0.5f, 0.28f, Rgb(224, 160, 20), 0.05f);
      // A glint at the upper left: 1.05 pi to 1.45 pi is 189 to 261 degrees, where 180 is left and
      // 270 is up.
      p.Arc(0.5f, 0.5f, 0.33f, kPi * 1.05f, kPi * 1.45f, Rgb(255, 240, 170), 0.05f);
      break;
    case Icon::Diamond:
      p.Poly({{0.28f, 0.18f}, {0.72f, 0.18f}, {0.94f, 0.40f}, {0.06f, 0.40f}}, Rgb(150, 230, 255));
      p.Tri({0.06f, 0.40f}, {0.94f, 0.40f}, {0.50f, 0.90f}, Rgb(60, 180, 240));
      p.Tri({0.34f, 0.40f}, {0.66f, 0.40f}, {0.50f, 0.90f}, Rgb(100, 205, 250));
      p.Tri({0.28f, 0.18f}, {0.50f, 0.40f}, {0.06f, 0.40f}, Rgb(200, 242, 255));
      break;
    case Icon::Lock:
      // Going clockwise from pi to 2 pi passes over the top. The arc's ends at x 0.30 and 0.70 run
      // on as lines into the body, which is drawn later and covers them.
      p.Arc(0.5f, 0.42f, 0.20f, kPi, 2.0f * kPi, Rgb(170, 176, 184), 0.09f);
      p.Line(0.30f, 0.42f, 0.30f, 0.50f, Rgb(170, 176, 184), 0.09f);
      p.Line(0.70f, 0.42f, 0.70f, 0.50f, Rgb(170, 176, 184), 0.09f);
      p.Rect(0.18f, 0.48f, 0.82f, 0.92f, Rgb(240, 180, 40), 0.07f);
      p.Circle(0.5f, 0.64f, 0.07f, Rgb(110, 70, 10));
      p.Rect(0.47f, 0.66f, 0.53f, 0.80f, Rgb(110, 70, 10));
      break;
    case Icon::Arrow:
      p.Rect(0.08f, 0.40f, 0.58f, 0.60f, kWhite);
      p.Tri({0.52f, 0.14f}, {0.94f, 0.50f}, {0.52f, 0.86f}, kWhite);
      break;
    case Icon::Gear: {
      const ImU32 steel = Rgb(176, 184, 192);
      for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * kPi / 4.0f;
        const float c = std::cos(a), s = std::sin(a);
        const float r0 = 0.28f, r1 = 0.47f, half = 0.075f;
        // (c, s) points outward and (-s, c) along the rim. For i = 0 the tooth spans x 0.78 to
        // 0.97 and y 0.425 to 0.575; its root at 0.28 lies under the disc of radius 0.33 drawn
        // after the loop.
        p.Poly({{0.5f + c * r0 - s * half, 0.5f + s * r0 + c * half},
                {0.5f + c * r0 + s * half, 0.5f + s * r0 - c * half},
                {0.5f + c * r1 + s * half, 0.5f + s * r1 - c * half},
                {0.5f + c * r1 - s * half, 0.5f + s * r1 + c * half}},
               steel);
      }
      p.Circle(0.5f, 0.5f, 0.33f, steel);
      // Painted, not cut out: the background does not show through the hole.
      p.Circle(0.5f, 0.5f, 0.13f, Rgb(70, 76, 84));
      break;
    }
    case Icon::Map:
      p.Poly({{0.06f, 0.20f}, {0.36f, 0.12f}, {0.36f, 0.80f}, {0.06f, 0.88f}}, Rgb(233, 216, 166));
      p.Poly({{0.36f, 0.12f}, {0.64f, 0.20f}, {0.64f, 0.88f}, {0.36f, 0.80f}}, Rgb(214, 192, 130));
      p.Poly({{0.64f, 0.20f}, {0.94f, 0.12f}, {0.94f, 0.80f}, {0.64f, 0.88f}}, Rgb(233, 216, 166));
      p.Line(0.18f, 0.66f, 0.44f, 0.46f, Rgb(200, 60, 50), 0.04f);
      p.Line(0.44f, 0.46f, 0.74f, 0.56f, Rgb(200, 60, 50), 0.04f);
      p.Circle(0.76f, 0.40f, 0.07f, Rgb(220, 50, 40));
      break;
    case Icon::Play:
      p.Tri({0.26f, 0.14f}, {0.88f, 0.50f}, {0.26f, 0.86f}, kWhite);
      break;
    case Icon::SoundOn:
      Speaker(p);
      p.Arc(0.52f, 0.5f, 0.17f, -kPi / 4.0f, kPi / 4.0f, kWhite, 0.07f);
      p.Arc(0.52f, 0.5f, 0.33f, -kPi / 4.0f, kPi / 4.0f, kWhite, 0.07f);
      break;
    case Icon::SoundOff:
      Speaker(p);
      p.Line(0.64f, 0.36f, 0.92f, 0.64f, kWhite, 0.08f);
      p.Line(0.64f, 0.64f, 0.92f, 0.36f, kWhite, 0.08f);
      break;
    case Icon::EffectsOn:
      Sparkle(p, 0.42f, 0.56f, 0.34f, kWhite);
      Sparkle(p, 0.78f, 0.24f, 0.16f, kWhite);
      Sparkle(p, 0.80f, 0.78f, 0.10f, kWhite);
      break;
    case Icon::EffectsOff:
      Sparkle(p, 0.5f, 0.5f, 0.34f, Rgb(255, 255, 255, 150));
      p.Line(0.16f, 0.16f, 0.84f, 0.84f, kWhite, 0.08f);
      break;
    case Icon::VibrationOn:
      Phone(p);
      // Mirrors one zigzag: side -1 swings between x 0.20 and 0.14, side 1 between 0.80 and 0.86.
      for (float side : {-1.0f, 1.0f}) {
        const float x = 0.5f + side * 0.30f, dx = side * 0.06f;
        p.Line(x, 0.30f, x + dx, 0.40f, kWhite, 0.05f);
        p.Line(x + dx, 0.40f, x, 0.50f, kWhite, 0.05f);
        p.Line(x, 0.50f, x + dx, 0.60f, kWhite, 0.05f);
        p.Line(x + dx, 0.60f, x, 0.70f, kWhite, 0.05f);
      }
      break;
    case Icon::VibrationOff:
      Phone(p);
      p.Line(0.16f, 0.16f, 0.84f, 0.84f, kWhite, 0.08f);
      break;
    case Icon::Close:
      p.Line(0.22f, 0.22f, 0.78f, 0.78f, kWhite, 0.16f);
      p.Line(0.78f, 0.22f, 0.22f, 0.78f, kWhite, 0.16f);
      // Line ends are square, so discs of half the stroke's 0.16 round them off.
      for (float x : {0.22f, 0.78f})
        for (float y : {0.22f, 0.78f}) p.Circle(x, y, 0.08f, kWhite);
      break;
    case Icon::Check:
      p.Line(0.14f, 0.52f, 0.40f, 0.78f, kWhite, 0.14f);
      p.Line(0.40f, 0.78f, 0.88f, 0.24f, kWhite, 0.14f);
      // Half the stroke's width, filling the notch where the two lines meet.
      p.Circle(0.40f, 0.78f, 0.07f, kWhite);
      break;
    case Icon::Hand:
      PointingHand(p, false);
      break;
    case Icon::HandPress:
      // Drawn before the hand, so the fingertip covers part of the ring.
      p.Ring(0.46f, 0.14f, 0.10f, Rgb(255, 255, 255, 200), 0.025f);
      PointingHand(p, true);
      break;
    case Icon::Scroll: {
      const ImU32 paper = Rgb(240, 224, 178), edge = Rgb(196, 160, 96), ink = Rgb(110, 84, 50);
      p.Rect(0.18f, 0.10f, 0.82f, 0.90f, paper, 0.05f);
      p.Rect(0.12f, 0.06f, 0.88f, 0.16f, edge, 0.05f);
      p.Rect(0.12f, 0.84f, 0.88f, 0.94f, edge, 0.05f);
      for (float y : {0.32f, 0.48f, 0.64f}) p.Line(0.42f, y, 0.72f, y, ink, 0.05f);
      p.Line(0.26f, 0.33f, 0.31f, 0.38f, Rgb(46, 150, 66), 0.05f);
      p.Line(0.31f, 0.38f, 0.37f, 0.26f, Rgb(46, 150, 66), 0.05f);
      p.Circle(0.31f, 0.48f, 0.035f, ink);
      p.Circle(0.31f, 0.64f, 0.035f, ink);
      break;
    }
    case Icon::Drone:
      p.Line(0.24f, 0.24f, 0.76f, 0.76f, kWhite, 0.09f);
      p.Line(0.76f, 0.24f, 0.24f, 0.76f, kWhite, 0.09f);
      for (float x : {0.22f, 0.78f})
        for (float y : {0.22f, 0.78f}) {
          p.Ring(x, y, 0.15f, kWhite, 0.05f);
          p.Circle(x, y, 0.05f, kWhite);
        }
      // Last, to cover the crossing of the arms.
      p.Rect(0.36f, 0.36f, 0.64f, 0.64f, kWhite, 0.06f);
      break;
  }
}

}  // namespace engine::gl
