/*
 * Turns a level's layout into its surroundings: the shape of the sea, the land mesh around it, the
 * water's shading inputs and a painted map picture. Coastline reduces the layout to discs and
 * answers how far a point lies from the shore; the land, the shore texture, the props and the map
 * picture all ask it, so they agree on where the water ends. BuildScenery runs the steps for a
 * level, collecting land and props in one MeshBatches before any object is made. MapPicture works
 * separately and paints pixels from the same height and colour rules.
 */
#include "content/Scenery.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "content/SceneryProps.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/WaterProperties.h"
#include "game/core/LevelLayout.h"

namespace content {

using namespace engine;

namespace {
constexpr float kAreaShore = 14.0f;     // metres of open water beyond an area's buoy ring
constexpr float kSpotShore = 12.0f;     // metres of water around a spot, bin or exit
constexpr float kCoastNoise = 5.0f;     // metres the coast wanders in and out
constexpr float kLandBeyond = 150.0f;   // metres of land drawn beyond the sea
constexpr float kCell = 4.0f;           // metres, the land's triangle grid
constexpr float kShallowDepth = 16.0f;  // metres from the shore to open water
constexpr int kShoreTexels = 256;

// Sets the level's sky and light while it is shown and hides its scenery while the
// effects switch is off.
class MapLook : public Behaviour {
 public:
  SceneryLook look;
  Ref<GameObject> scenery;

  void OnEnable() override { Apply(); }
  // This component sits on the level's root and not on the scenery it switches. On the scenery
  // itself it would stop updating once hidden and could not bring it back. SetActive is called
  // only when the state differs.
  void Update() override {
    if (scenery && scenery->activeSelf() != RenderSettings::effectsShown())
      scenery->SetActive(RenderSettings::effectsShown());
  }

 private:
  void Apply() {
    if (Camera* main = Camera::main()) main->backgroundColor = look.sky;
    RenderSettings::set_ambientLight(look.ambient);
    RenderSettings::set_fog(true);
    RenderSettings::set_fogMode(FogMode::Linear);
    RenderSettings::set_fogColor(look.sky);
    RenderSettings::SetFogDistances(look.fogStart, look.fogEnd);
    // Only the first active directional light takes the map's sun; further ones keep their own
    // settings.
    for (Light* light : Light::activeLights())
      if (light->type == LightType::Directional) {
        light->color = look.sun;
        light->intensity = look.sunIntensity;
        break;
      }
  }
};

// Samples the land's height on a jittered grid, then cuts each cell into two triangles coloured by
// height and slope. The grid reaches past the sea on every side, so the view ends in land.
void BuildLand(const SceneryLook& look, const Coastline& coast, MeshBatches& batches) {
  const Vector2 lo = coast.min() - Vector2(kLandBeyond, kLandBeyond);
  const Vector2 hi = coast.max() + Vector2(kLandBeyond, kLandBeyond);
  const int nx = static_cast<int>((hi.x - lo.x) / kCell) + 1;
  const int nz = static_cast<int>((hi.y - lo.y) / kCell) + 1;
  // nx by nz cells need one more vertex than cells each way, stored row by row along x.
  std::vector<Vector3> grid(static_cast<std::size_t>(nx + 1) * (nz + 1));
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nx; ++i) {
      // A little jitter keeps the low-poly facets from lining up.
      float x = lo.x + i * kCell + 0.9f * SceneryNoise(i * 7.1f, j * 3.3f);
      float z = lo.y + j * kCell + 0.9f * SceneryNoise(i * 2.9f, j * 6.7f);
      const float d = coast.DistanceToSea(x, z);
      grid[static_cast<std::size_t>(j) * (nx + 1) + i] = {x, LandHeight(look, d, x, z), z};
    }
  const auto at = [&](int i, int j) { return grid[static_cast<std::size_t>(j) * (nx + 1) + i]; };
  const auto put = [&](const Vector3& a, const Vector3& b, const Vector3& c) {
    // A triangle is dropped only when all three corners are below -0.4, so those crossing the
    // waterline stay and leave no gap at the shore.
    if (a.y < -0.4f && b.y < -0.4f && c.y < -0.4f) return;  // under the water
    // The corners are passed in an order that makes this normal point up on level ground, so n.y
    // is the cosine of the slope. Below 0.72, steeper than about 44 degrees, the facet counts as a
    // cliff.
    const Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    const float h = (a.y + b.y + c.y) / 3.0f;
    SceneryColor colour = SceneryColor::Land;
    // The order of the tests matters: seabed wins over slope, and slope over beach. Maps with a
    // shore wall get no beach colour.
    if (h < 0.05f)
      colour = SceneryColor::Seabed;
    else if (n.y < 0.72f)
      colour = SceneryColor::Cliff;
    else if (look.wallHeight <= 0.0f && h < 0.75f)
      colour = SceneryColor::Beach;
    else if (h > look.highAbove)
      colour = SceneryColor::High;
    batches.AddTriangle(a, b, c, colour);
  };
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) {
      // a, b, c, d run around the cell, and both triangles share the diagonal a to c. Changing the
      // order would flip the faces.
      const Vector3 a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
      put(a, b, c);
      put(a, c, d);
    }
}

// Bakes the water's depth into a texture: 0 on land and at the shore, 1 from 16 metres out, so a
// point 4 metres out stores 0.25. `rect` is an output, giving the world area covered as x, z,
// width and depth.
std::shared_ptr<Texture2D> ShoreTexture(const Coastline& coast, Color& rect) {
  const Vector2 lo = coast.min() - Vector2(20, 20), hi = coast.max() + Vector2(20, 20);
  auto tex = std::make_shared<Texture2D>(kShoreTexels, kShoreTexels);
  tex->wrapMode = TextureWrapMode::Clamp;
  std::vector<Color> pixels(static_cast<std::size_t>(kShoreTexels) * kShoreTexels);
  for (int y = 0; y < kShoreTexels; ++y)
    for (int x = 0; x < kShoreTexels; ++x) {
      // The half texel samples at the texel's centre.
      const float wx = lo.x + (x + 0.5f) * (hi.x - lo.x) / kShoreTexels;
      const float wz = lo.y + (y + 0.5f) * (hi.y - lo.y) / kShoreTexels;
      const float depth = std::clamp(-coast.DistanceToSea(wx, wz) / kShallowDepth, 0.0f, 1.0f);
      pixels[static_cast<std::size_t>(y) * kShoreTexels + x] = Color(depth, depth, depth, 1);
    }
  tex->SetPixels(pixels);
  tex->Apply();
  rect = Color(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
  return tex;
}
}  // namespace

// Every place the player can reach adds a disc, so the sea covers it. An area uses the larger of
// its barrier and spawn radius, plus the open water beyond.
Coastline::Coastline(const game::LevelLayout& layout) {
  for (const game::AreaLayout& a : layout.areas) {
    const float ring = std::max(a.barrierRadius, static_cast<float>(a.spawnRadius));
    discs_.push_back({a.center.x, a.center.z, ring + kAreaShore});
    discs_.push_back({a.bin.x, a.bin.z, kSpotShore});
    if (a.payZone) discs_.push_back({a.payZone->x, a.payZone->z, kSpotShore});
  }
  for (const auto& [name, at] : layout.spots) discs_.push_back({at.x, at.z, kSpotShore});
  for (const Vector3& p : layout.mapPoints) discs_.push_back({p.x, p.z, kSpotShore + 6.0f});
  // At least one disc is needed, as the first one seeds the bounds. The bounds cover the bare
  // discs only; smoothing and noise can push the coast past them, which is why callers add a
  // margin.
  min_ = Vector2(discs_[0].x, discs_[0].z);
  max_ = min_;
  for (const Disc& d : discs_) {
    min_ = Vector2(std::min(min_.x, d.x - d.r), std::min(min_.y, d.z - d.r));
    max_ = Vector2(std::max(max_.x, d.x + d.r), std::max(max_.y, d.z + d.r));
  }
}

float Coastline::DistanceToSea(float x, float z) const {
  // A smooth minimum over the discs rounds the necks between neighbouring areas.
  constexpr float k = 10.0f;
  float sum = 0.0f;
  float best = 1e9f;
  for (const Disc& d : discs_) best = std::min(best, std::hypot(x - d.x, z - d.z) - d.r);
  // Taking `best` out of the exponent makes the nearest disc contribute exactly 1, so the sum
  // cannot vanish far from the sea. With a single disc the result is `best` itself. Two discs both
  // 3 metres away give 3 - 10 * ln 2, about -3.9, so the neck between them becomes water.
  for (const Disc& d : discs_) sum += std::exp(-(std::hypot(x - d.x, z - d.z) - d.r - best) / k);
  const float smooth = best - k * std::log(sum);
  // The noise lies between -1 and 1, so the coast shifts by at most 7.5 metres either way.
  return smooth + kCoastNoise * (SceneryNoise(x * 0.05f, z * 0.05f) +
                                 0.5f * SceneryNoise(x * 0.13f + 17.0f, z * 0.13f - 5.0f));
}

// Pictures are cached by map and size, as each land pixel needs three distance queries. A failed
// request leaves a null entry, so the next call tries again.
std::shared_ptr<Texture2D> MapPicture(int mapId, int width, int height) {
  static std::map<std::tuple<int, int, int>, std::shared_ptr<Texture2D>> painted;
  auto& picture = painted[{mapId, width, height}];
  if (picture) return picture;
  const game::LevelLayout* layout = game::MapLayout(mapId);
  if (!layout || width <= 0 || height <= 0) return nullptr;
  const SceneryLook look = SceneryLookOf(layout->name, layout->tutorial);
  const Coastline coast(*layout);
  // The sea's box with a rim of land, widened to the picture's shape.
  Vector2 lo = coast.min() - Vector2(25, 25), hi = coast.max() + Vector2(25, 25);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  Vector2 size = hi - lo;
  // Only the shorter side grows, half at each end, so nothing is stretched. A 100 by 100 metre box
  // in a 200 by 100 picture gains 50 metres left and right.
  if (size.x / size.y < aspect) {
    const float grow = size.y * aspect - size.x;
    lo.x -= grow / 2, hi.x += grow / 2;
  } else {
    const float grow = size.x / aspect - size.y;
    lo.y -= grow / 2, hi.y += grow / 2;
  }
  size = hi - lo;
  std::vector<Color> pixels(static_cast<std::size_t>(width) * height);
  const Vector3 sun = Vector3(-0.5f, 1.2f, 0.6f).normalized();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float wx = lo.x + (x + 0.5f) * size.x / width;
      const float wz = lo.y + (y + 0.5f) * size.y / height;
      const float d = coast.DistanceToSea(wx, wz);
      Color c;
      if (d < 0.0f) {
        const float depth = std::clamp(-d / kShallowDepth, 0.0f, 1.0f);
        // Squaring the depth holds the shallow colour longer: 8 metres out is only a quarter of
        // the way to deep water.
        c = Color::Lerp(look.shallow, look.water, depth * depth);
        if (d > -1.2f) c = Color::Lerp(c, look.foam, 0.6f);
      } else {
        // Shade the land by its slope towards a sun in the north-west.
        const float e = 2.0f;
        const float h = LandHeight(look, d, wx, wz);
        // Height differences over 2 metres along x and z give the slope; the normal leans away
        // from the rising side.
        const float hx = LandHeight(look, coast.DistanceToSea(wx + e, wz), wx + e, wz) - h;
        const float hz = LandHeight(look, coast.DistanceToSea(wx, wz + e), wx, wz + e) - h;
        const Vector3 n = Vector3(-hx, e, -hz).normalized();
        const float light = 0.65f + 0.45f * std::max(0.0f, Vector3::Dot(n, sun));
        SceneryColor kind = SceneryColor::Land;
        // With a wall, the first 1.5 metres are cliff, the same stretch over which LandHeight
        // raises the wall. Without one, low ground is beach.
        if (look.wallHeight > 0.0f ? d < 1.5f : h < 0.75f)
          kind = look.wallHeight > 0.0f ? SceneryColor::Cliff : SceneryColor::Beach;
        else if (h > look.highAbove)
          kind = SceneryColor::High;
        c = look[kind] * light;
      }
      // Palette alphas below 1 and the shading factor also change alpha, so it is reset to keep
      // the picture opaque.
      c.a = 1.0f;
      pixels[static_cast<std::size_t>(y) * width + x] = c;
    }
  picture = std::make_shared<Texture2D>(width, height);
  picture->wrapMode = TextureWrapMode::Clamp;
  picture->SetPixels(pixels);
  picture->Apply();
  return picture;
}

void BuildScenery(const game::LevelLayout& layout, GameObject* levelRoot, Transform* content,
                  const std::shared_ptr<Material>& water) {
  // Leaves before touching the water material, so a run without rendering keeps it as it was
  // passed in.
  if (!RenderSettings::rendering()) return;
  const SceneryLook look = SceneryLookOf(layout.name, layout.tutorial);
  const Coastline coast(layout);

  water->set_color(look.water);
  water->SetColor(water::kDirtColor, look.dirt);
  Color rect;
  // This call also fills `rect`, so it must come before the rectangle is set on the material.
  water->SetTexture(water::kShoreTex, ShoreTexture(coast, rect));
  water->SetColor(water::kShoreRect, rect);
  water->SetColor(water::kShallowColor, look.shallow);
  water->SetColor(water::kFoamColor, look.foam);
  water->SetFloat(water::kRipples, 1.0f);
  water->SetFloat(water::kSheen, 1.0f);

  GameObject* root = GameObject::Create("Scenery", content);
  MeshBatches batches;
  BuildLand(look, coast, batches);
  // Props go into the same batches as the land, so pieces of one colour and tile end up in one
  // mesh. Build has to come after both.
  BuildProps(look, layout, coast, batches);
  batches.Build(root->transform(), look);

  auto* looks = levelRoot->AddComponent<MapLook>();
  looks->look = look;
  looks->scenery = root;
  root->SetActive(RenderSettings::effectsShown());
}

}  // namespace content
