#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "game/core/Engine.h"

namespace game {

// The stain on the sea: a mask the water's material reads (white dirty, black clean),
// one soft, slightly ragged disc per area that is open and not yet clean. Rebuilt from
// the map model at every level build; afterwards it changes only when an area opens
// (a new disc) or is cleared (its disc fades out over about twenty frames).
class FilthManager : public Behaviour {
 public:
  static constexpr int kMaskSize = 1024;  // pixels, each side of the mask
  static constexpr int _width = 140;      // pixels, the side of one area's block
  // After each block is painted: its lower-left pixel and its strength (1 full, 0 gone).
  static inline Event<int, int, float> OnPainted;

  std::shared_ptr<Texture2D> _filtyMask;    // set in the scene, kMaskSize square
  std::shared_ptr<Material> waterMaterial;  // set in the scene; gets "_Fade"

  // Once per build, after the area controller and the clearing are initialised. An
  // area's stain follows its own cleared bit, whichever areas were cleared before it.
  void Init();
  void AreaCleared(int areaNumber);  // 1-based
  void AreaUnlocked(int areaIndex);  // 0-based

  void OnEnable() override;
  void OnDisable() override;

  // The offset of area `areaNumber` (1-based) of map `mapId` (-1: the tutorial) on the
  // mask, in blocks; (0, 0) outside the table.
  static void GetOffset(int mapId, int areaNumber, float& x, float& y);
  struct Block {
    int x = 0, y = 0;  // lower-left pixel
  };
  static Block BlockOf(int mapId, int areaNumber);

  // The mask's mean value (red) over area `areaNumber`'s block of the current map, 0..1.
  float Strength(int areaNumber) const;
  // Whether the middle of that block holds some of its disc: a neighbour's block, which
  // overlaps by a pixel, never reaches it.
  bool Painted(int areaNumber) const;
  int32_t areaCount() const { return AreaCount; }
  bool fading() const { return !fades_.empty(); }
  const std::vector<Color>& disc() const { return _circleGradient; }

 private:
  void Paint(int x, int y, float m);
  Routine Smooth(int x, int y);
  void Clear();
  void BuildDisc();
  // Lays the mask over the areas (centres in world x, z, by area index) on the water.
  void PlaceMask(const std::vector<Vector2>& centres);

  int32_t AreaCount = 0;
  std::vector<Color> _circleGradient;
  std::vector<Color32> disc32_;  // the disc at full strength, in the texture's bytes
  std::vector<Color> scaled_;    // the disc times a strength, re-used by each fade step
  // The blocks still fading. Switching the object off (the main scene during a
  // mini-game) stops the routines; OnDisable then wipes these blocks at once.
  std::vector<Block> fades_;
  void FinishFades();
  Connection cleared_, unlocked_;
};

}  // namespace game
