#include "game/map/FilthManager.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/gl/WaterProperties.h"
#include "game/core/MapData.h"
#include "game/map/AreaController.h"
#include "game/map/FilthMask.h"
#include "game/map/Progress.h"

namespace game {

namespace {
constexpr int kCentreX = 463;  // pixels: the block of offset (0, 0)
constexpr int kCentreY = 478;
constexpr float kFallOff = 0.3f;  // the disc's edge softness: (1 - d / r) to this power
constexpr float kJitter = 7.0f;   // pixels, how far the noise moves the disc's edge
constexpr int kFadeSteps = 10;
constexpr int kFramesPerStep = 2;

struct Offset {
  float x, y;
};
// Per map, the areas' places on the mask in blocks. 0.39999998f and -0.35000002f are the
// single-precision neighbours of 0.4 and -0.35: their truncated pixel rows (55, -49) fix
// the blocks where the discs of those rows sit.
const std::vector<Offset>& OffsetsOf(int mapId) {
  static const std::vector<Offset> kMaps[5] = {
      {{-0.92f, -0.6f},
       {0.08f, -0.6f},
       {1.08f, -0.6f},
       {1.08f, 0.39999998f},
       {0.08f, 0.39999998f},
       {-0.92f, 0.39999998f},
       {-1.92f, 0.39999998f}},
      {{-1.12f, 0.67f},
       {-0.12f, 0.67f},
       {0.88f, 0.67f},
       {0.88f, -0.33f},
       {0.88f, -1.33f},
       {-0.12f, -1.33f},
       {-0.12f, -0.33f}},
      {{1.28f, -0.93f},
       {0.28f, -0.93f},
       {-0.72f, -0.93f},
       {-1.72f, -0.93f},
       {-1.72f, 0.07f},
       {-0.72f, 0.07f},
       {0.28f, 0.07f}},
      {{-0.5f, 0.65f},
       {0.5f, 0.65f},
       {0.5f, -0.35000002f},
       {0.5f, -1.35f},
       {-0.5f, -1.35f},
       {-0.5f, -0.35000002f}},
      {{-0.36f, 0.0f}, {-0.89f, 0.0f}},
  };
  static const std::vector<Offset> kNone;
  if (mapId == -1) return kMaps[4];
  if (mapId < 0 || mapId > 3) return kNone;
  return kMaps[mapId];
}
}  // namespace

void FilthManager::GetOffset(int mapId, int areaNumber, float& x, float& y) {
  const std::vector<Offset>& table = OffsetsOf(mapId);
  x = 0.0f;
  y = 0.0f;
  if (areaNumber < 1 || static_cast<std::size_t>(areaNumber) > table.size()) return;
  x = table[static_cast<std::size_t>(areaNumber - 1)].x;
  y = table[static_cast<std::size_t>(areaNumber - 1)].y;
}

FilthManager::Block FilthManager::BlockOf(int mapId, int areaNumber) {
  float ox = 0.0f, oy = 0.0f;
  GetOffset(mapId, areaNumber, ox, oy);
  // Truncation towards zero of the single-precision product, as the table was made.
  const float px = ox * static_cast<float>(_width), py = oy * static_cast<float>(_width);
  return {static_cast<int>(px) + kCentreX, static_cast<int>(py) + kCentreY};
}

void FilthManager::OnEnable() {
  cleared_ = Progress::OnAreaCleared.Connect([this](int n) { AreaCleared(n); });
  unlocked_ = AreaController::OnAreaUnlock.Connect([this](int k) { AreaUnlocked(k); });
}

void FilthManager::OnDisable() {
  cleared_.Disconnect();
  unlocked_.Disconnect();
  FinishFades();
}

void FilthManager::FinishFades() {
  if (fades_.empty()) return;
  // Only fades run here; a routine cut short would never wipe its block.
  StopAllCoroutines();
  const std::vector<Block> left = std::move(fades_);
  fades_.clear();
  for (const Block& b : left) Paint(b.x, b.y, 0.0f);
}

void FilthManager::BuildDisc() {
  const int w = _width;
  const float fw = static_cast<float>(w);
  const float r = fw * 0.5f * 0.95f;
  _circleGradient.assign(static_cast<std::size_t>(w) * w, Color(0, 0, 0, 0));
  for (int e = 0; e < w; ++e) {
    for (int c = 0; c < w; ++c) {
      const float fe = static_cast<float>(e), fc = static_cast<float>(c);
      const float s = Mathf::PerlinNoise(30.0f * fe / fw, 30.0f * fc / fw);
      const float t = Mathf::PerlinNoise(30.0f * fe + 10.0f / fw, 30.0f * fc + 10.0f / fw);
      const float px = fe + (2.0f * s - 1.0f) * kJitter;
      const float py = fc + (2.0f * t - 1.0f) * kJitter;
      const float d = std::sqrt((px - r) * (px - r) + (py - r) * (py - r));
      // Beyond the radius the block is clean: it still overwrites what lies under it.
      const float v = d <= r ? std::pow((r - d) / r, kFallOff) : 0.0f;
      _circleGradient[static_cast<std::size_t>(e) * w + c] = Color(v, v, v, v);
    }
  }
  disc32_.clear();
  disc32_.reserve(_circleGradient.size());
  for (const Color& c : _circleGradient) disc32_.emplace_back(c);
}

void FilthManager::Init() {
  std::vector<Vector2> centres;
  if (AreaController* areas = GetComponent<AreaController>()) {
    AreaCount = static_cast<int32_t>(areas->areas.size());
    for (const Ref<GameObject>& area : areas->areas)
      if (GameObject* a = area.get())
        centres.push_back({a->transform()->position().x, a->transform()->position().z});
  }
  PlaceMask(centres);
  BuildDisc();
  if (!_filtyMask || _filtyMask->width() != kMaskSize || _filtyMask->height() != kMaskSize) {
    Debug::LogError(
        Format("FilthManager: the level '{0}' has no {1} x {1} filth mask; the sea "
               "shows no stains",
               gameObject()->name(), kMaskSize));
    _filtyMask.reset();
    return;
  }
  Clear();
  const int32_t map = MapData::mapId;
  if (map == -1) {
    const Block b = BlockOf(map, 1);
    Paint(b.x, b.y, 1.0f);
    return;
  }
  const std::vector<bool> unlocked = MapData::AreasUnlocked(map);
  // The cleared bits themselves: after a refresh the areas may be cleared in any order.
  const std::vector<bool> clean = MapData::GetBits(map, MapData::area_cleared_bitmask);
  for (int32_t i = 0; i < AreaCount; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (at < unlocked.size() && unlocked[at] && !(at < clean.size() && clean[at])) {
      const Block b = BlockOf(map, i + 1);
      Paint(b.x, b.y, 1.0f);
    }
  }
  if (Material* water = waterMaterial.get())
    water->SetFloat("_Fade",
                    MapData::ClearProgress(map) == MapData::UnlockProgress(map) ? 0.0f : 1.0f);
}

void FilthManager::PlaceMask(const std::vector<Vector2>& centres) {
  Material* water = waterMaterial.get();
  if (!water || centres.size() != static_cast<std::size_t>(AreaCount)) return;
  const std::optional<MaskMap> map = FitMaskMap(MapData::mapId, centres);
  const std::optional<MaskMap::Rows> rows = map ? map->UvRows() : std::nullopt;
  if (!rows) return;
  water->SetColor(engine::water::kMaskU, Color(rows->u.x, rows->u.y, rows->u.z, 0));
  water->SetColor(engine::water::kMaskV, Color(rows->v.x, rows->v.y, rows->v.z, 0));
  water->SetTexture(engine::water::kMaskTex, _filtyMask);
}

void FilthManager::Clear() {
  _filtyMask->Fill(Color32(0, 0, 0, 255));
  _filtyMask->Apply();
}

void FilthManager::Paint(int x, int y, float m) {
  if (!_filtyMask) return;
  if (m == 1.0f) {
    // Full strength, as every stain of a level build is: the bytes made once.
    _filtyMask->SetPixels32(x, y, _width, _width, disc32_);
  } else {
    scaled_.resize(_circleGradient.size());
    for (std::size_t i = 0; i < _circleGradient.size(); ++i) scaled_[i] = _circleGradient[i] * m;
    _filtyMask->SetPixels(x, y, _width, _width, scaled_);
  }
  _filtyMask->Apply();
  OnPainted.Invoke(x, y, m);
}

void FilthManager::AreaUnlocked(int areaIndex) {
  const Block b = BlockOf(MapData::mapId, areaIndex + 1);
  Paint(b.x, b.y, 1.0f);
  // A level built with every area clean hid the whole mask; the new stain must show.
  if (Material* water = waterMaterial.get()) water->SetFloat("_Fade", 1.0f);
}

void FilthManager::AreaCleared(int areaNumber) {
  const Block b = BlockOf(MapData::mapId, areaNumber);
  StartCoroutine(Smooth(b.x, b.y));
}

Routine FilthManager::Smooth(int x, int y) {
  fades_.push_back({x, y});
  for (int i = 0; i < kFadeSteps; ++i) {
    Paint(x, y, 1.0f - static_cast<float>(i) / static_cast<float>(kFadeSteps - 1));
    for (int f = 0; f < kFramesPerStep; ++f) co_await NextFrame{};
  }
  // The first entry of this block: a second fade of it started later stays listed.
  for (auto it = fades_.begin(); it != fades_.end(); ++it)
    if (it->x == x && it->y == y) {
      fades_.erase(it);
      break;
    }
}

float FilthManager::Strength(int areaNumber) const {
  if (!_filtyMask) return 0.0f;
  const Block b = BlockOf(MapData::mapId, areaNumber);
  double sum = 0.0;
  for (const Color& c : _filtyMask->GetPixels(b.x, b.y, _width, _width)) sum += c.r;
  return static_cast<float>(sum / (static_cast<double>(_width) * _width));
}

}  // namespace game

namespace game {

bool FilthManager::Painted(int areaNumber) const {
  if (!_filtyMask) return false;
  const Block b = BlockOf(MapData::mapId, areaNumber);
  return _filtyMask->GetPixel(b.x + _width / 2, b.y + _width / 2).r > 0.0f;
}

}  // namespace game
