#pragma once

// Material properties the "Water" shader reads. Header-only: level code may include it
// without linking the GL backend.
//
//   _BaseColor    colour  the water (lit, with a soft glint); alpha below 1 blends it
//   _DirtColor    colour  the stain where the mask is dirty; its alpha scales the
//                         stain's strength. = (0.20, 0.16, 0.10, 1)
//   _MaskTex      texture the dirt mask: its red channel, 1 (white) dirty .. 0 clean.
//                         Update it with Texture2D::SetPixels + Apply(); set the
//                         texture's wrapMode to Clamp. Outside the mapped area the
//                         water is clean.
//   _Fade         float   multiplies the mask, so a cleaned area can fade out. = 1
//   _WaveStrength float   how far the swells tilt the surface; 0 is flat. = 0.08
//
// Where the mask lies: an affine map from world (x, z) to the mask's uv, as two colours
// used as rows (they win over the others when both are set)
//   _MaskU  (r, g, b) with u = r * x + g * z + b
//   _MaskV  (r, g, b) with v = r * x + g * z + b
// which may turn and shear the mask against the world axes; else four floats (they win
// when all are set)
//   _MaskMinX, _MaskMinZ    world x and z of the mask's pixel (0, 0) corner
//   _MaskSizeX, _MaskSizeZ  world size the whole mask covers (non-zero)
// or one colour used as a vector
//   _MaskRect     (r, g, b, a) = (minX, minZ, sizeX, sizeZ)
// so u = (x - minX) / sizeX and v = (z - minZ) / sizeZ. With neither, the mask follows
// the mesh's own uv (the Plane primitive: u along its x, v along its z).
//
// Where the water meets land, drawn only while RenderSettings::effectsShown() is on:
//   _ShoreTex     texture its red channel is the depth: 0 at the shore (and on land),
//                         1 in open water; clamp it. Foam lines the shallow edge.
//   _ShoreRect    colour  (minX, minZ, sizeX, sizeZ): the world rectangle the shore
//                         texture covers; outside it the water is open.
//   _ShallowColor colour  the water's colour at the shore, blending to _BaseColor by
//                         depth; its alpha scales the blend. = (0, 0, 0, 0): none
//   _FoamColor    colour  the foam; alpha scales it. = (1, 1, 1, 0.9)
//   _Ripples      float   finer, faster ripples over the swell, 0..1. = 0
//   _Sheen        float   the stain as an oil film: glossy with a drifting rainbow
//                         sheen, 0..1. = 0
namespace engine::water {

inline constexpr const char* kBaseColor = "_BaseColor";
inline constexpr const char* kDirtColor = "_DirtColor";
inline constexpr const char* kMaskTex = "_MaskTex";
inline constexpr const char* kFade = "_Fade";
inline constexpr const char* kWaveStrength = "_WaveStrength";
inline constexpr const char* kMaskMinX = "_MaskMinX";
inline constexpr const char* kMaskMinZ = "_MaskMinZ";
inline constexpr const char* kMaskSizeX = "_MaskSizeX";
inline constexpr const char* kMaskSizeZ = "_MaskSizeZ";
inline constexpr const char* kMaskRect = "_MaskRect";
inline constexpr const char* kMaskU = "_MaskU";
inline constexpr const char* kMaskV = "_MaskV";
inline constexpr const char* kShoreTex = "_ShoreTex";
inline constexpr const char* kShoreRect = "_ShoreRect";
inline constexpr const char* kShallowColor = "_ShallowColor";
inline constexpr const char* kFoamColor = "_FoamColor";
inline constexpr const char* kRipples = "_Ripples";
inline constexpr const char* kSheen = "_Sheen";

}  // namespace engine::water
