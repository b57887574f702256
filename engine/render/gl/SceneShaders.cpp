/*
 * Assembles the GLSL text of the scene's three programs from a version line, a stage body and, for
 * the fragment stages, a shared block of light and fog functions. SceneRenderer::Init compiles the
 * strings, pairing the mesh vertex stage with both the lit and the water fragment stage. The names
 * of inputs and uniforms are the contract with the renderer, which looks uniforms up by these
 * names, so a rename has to happen on both sides.
 */
#include "engine/render/gl/SceneShaders.h"

namespace engine::gl {

namespace {
// GLSL wants the version directive ahead of all other code, so each source starts with this and
// the shared block follows it.
const char* kVersion = "#version 330 core\n";

// Light and fog shared by the lit programs. uLightDir is the direction the light
// travels; uLightColor is zero when the scene has no directional light. Fog modes:
// 0 off, 1 linear (uFog.x start, uFog.y end), 2 exponential (uFog.z density), as
// RenderSettings::FogFactor computes them.
const char* kLighting = R"(
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uPointCount;
uniform vec4 uPointPosRange[4];
uniform vec3 uPointColor[4];
uniform vec3 uCameraPos;
uniform int uFogMode;
uniform vec3 uFog;
uniform vec3 uFogColor;

vec3 LightAt(vec3 n, vec3 worldPos) {
  vec3 light = uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0);
  for (int i = 0; i < uPointCount; ++i) {
    vec3 d = uPointPosRange[i].xyz - worldPos;
    float dist = length(d);
    float range = max(uPointPosRange[i].w, 1e-4);
    float fall = clamp(1.0 - dist / range, 0.0, 1.0);
    light += uPointColor[i] * fall * fall * max(dot(n, d / max(dist, 1e-4)), 0.0);
  }
  return light;
}

float FogAmount(vec3 worldPos) {
  float d = distance(uCameraPos, worldPos);
  if (uFogMode == 1) {
    if (uFog.y <= uFog.x) return d >= uFog.y ? 1.0 : 0.0;
    return clamp((d - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
  }
  if (uFogMode == 2) return 1.0 - exp(-uFog.z * max(d, 0.0));
  return 0.0;
}
)";
}  // namespace

// Places each instance with its own matrix and tint. Stretching x by 2 shows the normal at work:
// the cofactor matrix is diag(1, 2, 2), so a normal (1, 1, 0) becomes (1, 2, 0), leaning away from
// the stretched axis. The result is not unit length, which is why the fragment stages normalise
// it.
std::string SceneShaders::MeshVertex() {
  return std::string(kVersion) + R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in mat4 iModel;
in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  // The cofactor matrix is the inverse transpose up to the determinant: normals stay
  // perpendicular under non-uniform scale, and a mirroring scale flips them back.
  mat3 m = mat3(iModel);
  mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float det = dot(m[0], cof[0]);
  vNormal = cof * aNormal * (det < 0.0 ? -1.0 : 1.0);
  vWorldPos = world.xyz;
  vUv = aUv;
  vColor = iColor;
  gl_Position = uViewProj * world;
}
)";
}

// Fog is mixed in last, so it covers emission too, and Unlit skips only the light, not emission or
// fog. The fade changes alpha alone. A point light falls off with the square of the remaining
// range: at distance 5 of range 10 it gives 0.5 * 0.5 = 0.25. Linear fog from 10 to 50 is half way
// at distance 30.
std::string SceneShaders::LitFragment() {
  return std::string(kVersion) + kLighting + R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uBaseColor;
uniform vec3 uEmission;
uniform float uFade;
uniform int uUnlit;
uniform sampler2D uBaseMap;
out vec4 fragColor;
void main() {
  vec4 base = uBaseColor * vColor * texture(uBaseMap, vUv);
  vec3 n = normalize(vNormal);
  vec3 c = uUnlit != 0 ? base.rgb : base.rgb * LightAt(n, vWorldPos);
  c += uEmission;
  c = mix(c, uFogColor, FogAmount(vWorldPos));
  fragColor = vec4(c, base.a * uFade);
}
)";
}

// Layers the surface in order: shallows, light and glint, foam, stain, fog. Later steps cover
// earlier ones, so a stain hides foam. With effects off, uEffects skips shallows, foam, ripples
// and sheen, leaving swell and stain. UVs outside 0 to 1 give no stain, so the mask's border is
// not smeared over open water. A mask value of 0.8 with fade 0.5 and dirt alpha 1 mixes in 40
// percent stain. uFade scales only the stain; the surface keeps its base alpha.
std::string SceneShaders::WaterFragment() {
  return std::string(kVersion) + kLighting + R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uBaseColor;
uniform vec4 uDirtColor;
uniform float uFade;
uniform float uWave;
uniform float uTime;
uniform int uHasMask;
uniform int uMaskWorld;
uniform vec4 uMaskRect;
uniform vec3 uMaskU;
uniform vec3 uMaskV;
uniform sampler2D uMask;
// The effects: shallows, foam along the shore, ripples and the stain's oily sheen.
uniform int uEffects;
uniform float uRipples;
uniform float uSheen;
uniform int uHasShore;
uniform vec4 uShoreRect;
uniform vec4 uShallowColor;
uniform vec4 uFoamColor;
uniform sampler2D uShore;
out vec4 fragColor;
void main() {
  vec2 p = vWorldPos.xz;
  // Two crossing swells tilt the normal a little; uWave 0 gives a flat mirror.
  vec3 swell = vec3(
      0.6 * sin(p.x * 0.9 + uTime * 1.3) + 0.4 * sin((p.x + p.y) * 1.7 + uTime * 0.7),
      0.0,
      0.6 * sin(p.y * 1.1 - uTime * 1.1) + 0.4 * sin((p.x - p.y) * 1.3 + uTime * 0.9));
  if (uEffects != 0)
    swell += 0.45 * uRipples * vec3(sin(p.x * 3.1 + uTime * 2.3 + sin(p.y * 0.7)), 0.0,
                         sin(p.y * 2.9 - uTime * 2.1 + sin(p.x * 0.5)));
  vec3 n = normalize(normalize(vNormal) + uWave * swell);
  vec4 base = uBaseColor * vColor;

  // How deep the water is here: 0 at the shore, 1 in open water.
  float depth = 1.0;
  if (uEffects != 0 && uHasShore != 0) {
    vec2 su = (p - uShoreRect.xy) / uShoreRect.zw;
    if (all(greaterThanEqual(su, vec2(0.0))) && all(lessThanEqual(su, vec2(1.0))))
      depth = texture(uShore, su).r;
    base.rgb = mix(uShallowColor.rgb, base.rgb,
                   mix(1.0, smoothstep(0.0, 0.8, depth), uShallowColor.a));
  }
  vec3 light = LightAt(n, vWorldPos);
  vec3 water = base.rgb * light;
  vec3 toEye = normalize(uCameraPos - vWorldPos);
  vec3 h = normalize(toEye - uLightDir);
  float glint = pow(max(dot(n, h), 0.0), 60.0);
  water += uLightColor * glint * 0.35 * clamp(uWave * 4.0, 0.0, 1.0);

  if (uEffects != 0 && uHasShore != 0) {
    // A solid line where the water meets the land, and bands rolling in towards it.
    float breakup = 0.65 + 0.35 * sin(p.x * 0.8 + p.y * 0.6 + uTime * 0.9) *
                               sin(p.x * 0.37 - p.y * 0.53 - uTime * 0.6);
    float edge = 1.0 - smoothstep(0.015, 0.05, depth);
    float bands = smoothstep(0.55, 0.95, sin(depth * 70.0 + uTime * 1.8 + breakup * 2.0)) *
                  (1.0 - smoothstep(0.04, 0.16, depth));
    float foam = clamp(max(edge, bands * 0.75) * breakup * 1.3, 0.0, 1.0) * uFoamColor.a;
    water = mix(water, uFoamColor.rgb * (0.55 + 0.45 * light), foam);
  }

  float dirt = 0.0;
  if (uHasMask != 0) {
    vec2 uv = vUv;
    if (uMaskWorld == 1) uv = (p - uMaskRect.xy) / uMaskRect.zw;
    if (uMaskWorld == 2) uv = vec2(dot(uMaskU, vec3(p, 1.0)), dot(uMaskV, vec3(p, 1.0)));
    if (all(greaterThanEqual(uv, vec2(0.0))) && all(lessThanEqual(uv, vec2(1.0))))
      dirt = clamp(texture(uMask, uv).r * uFade, 0.0, 1.0) * uDirtColor.a;
  }
  vec3 stain = uDirtColor.rgb * light;
  if (uEffects != 0 && uSheen > 0.0 && dirt > 0.0) {
    // An oil film: glossy, with a rainbow sheen that drifts and slides with the swell.
    float facing = max(dot(n, toEye), 0.0);
    vec3 rainbow = 0.5 + 0.5 * cos(6.2832 * (vec3(0.0, 0.33, 0.67) + facing * 1.7 +
                                            dot(n.xz, vec2(2.5, 1.5)) + p.x * 0.021 +
                                            p.y * 0.017 + uTime * 0.04));
    float streaks = 0.5 + 0.5 * sin(p.x * 0.45 + sin(p.y * 0.3 + uTime * 0.2) * 2.5);
    stain += rainbow * (0.03 + 0.09 * streaks) * dirt * uSheen;
    stain += uLightColor * pow(max(dot(n, h), 0.0), 24.0) * 0.45 * uSheen;
  }
  vec3 c = mix(water, stain, dirt);
  c = mix(c, uFogColor, FogAmount(vWorldPos));
  fragColor = vec4(c, base.a);
}
)";
}

// Spans the quad along the camera's right and up vectors, so it faces the camera whatever its
// rotation. Corners lie at 0.5 from the centre, so the size is the full width: size 2 reaches 1
// unit to each side.
std::string SceneShaders::ParticleVertex() {
  return std::string(kVersion) + R"(
in vec2 aCorner;
in vec4 iPositionSize;
in vec4 iColor;
in float iSoftness;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out float vSoftness;
out vec3 vWorldPos;
void main() {
  vec3 world = iPositionSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * iPositionSize.w;
  vCorner = aCorner;
  vColor = iColor;
  vSoftness = iSoftness;
  vWorldPos = world;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";
}

// Doubling the corner distance puts r = 1 on the circle that touches the quad's sides; beyond it
// alpha is 0 and the pixel is discarded. At softness 0, r = 0.9 gives half alpha; at softness 1, r
// = 0.5 gives 0.5 squared, a quarter. Of the shared block only the fog is used, so particles take
// no light.
std::string SceneShaders::ParticleFragment() {
  return std::string(kVersion) + kLighting + R"(
in vec2 vCorner;
in vec4 vColor;
in float vSoftness;
in vec3 vWorldPos;
out vec4 fragColor;
void main() {
  float r = length(vCorner) * 2.0;
  // The rim fades over its outer fifth when crisp; a soft sprite fades from the centre,
  // and squaring the falloff leaves no visible edge.
  float fall = 1.0 - smoothstep(mix(0.8, 0.0, vSoftness), 1.0, r);
  float a = vColor.a * fall * mix(1.0, fall, vSoftness);
  if (a <= 0.0) discard;
  fragColor = vec4(mix(vColor.rgb, uFogColor, FogAmount(vWorldPos)), a);
}
)";
}

}  // namespace engine::gl
