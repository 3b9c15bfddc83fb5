/*
 * Holds the GLSL of the render passes as text, put together from shared pieces so that passes
 * which must agree run the same code. Programs with a single form are plain constants; those built
 * per variant, per sky or around the caster grid come from functions that set #define lines ahead
 * of a fixed body. The bodies are std::strings filled in while the program starts, so those
 * functions must not be called from another file's static initialiser. No text here has a #version
 * line, which GLSL wants first of all, so one has to go in front. Uniform and varying names are
 * the contract between the stages and the passes that set them.
 */
#include "engine/render/Shaders.h"

#include <string>
#include <utility>

#include "engine/render/MeshVariants.h"
#include "engine/render/ShadingConstants.h"

namespace cueless::shaders {

namespace {

// Value noise, for the skies and the brushed metal.
const char* const kNoise = R"(
float hash2(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise2(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 s = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash2(i), hash2(i + vec2(1, 0)), s.x), mix(hash2(i + vec2(0, 1)), hash2(i + vec2(1, 1)), s.x), s.y);
}
)";

// Highlights roll off softly above 0.8 instead of clipping flat. The display's power of 1 / 2.2
// is a sum of square roots fitted to it, within a quarter of a level of 255 everywhere: a
// software rasteriser works a power out as a logarithm and an exponential, three times a pixel.
const char* const kToSrgb = R"(
vec3 toSrgb(vec3 c) {
  vec3 rolled = 0.8 + 0.2 * (1.0 - exp(-(max(c, 0.8) - 0.8) / 0.2));
  vec3 x = clamp(mix(c, rolled, step(0.8, c)), 0.0, 1.0);
  vec3 root2 = sqrt(x), root4 = sqrt(root2), root8 = sqrt(root4);
  return 0.945714929 * root2 + 0.127780383 * root4 - 0.0200922492 * root8 - 0.0542813951 * x;
}
)";

// The baked sky's texels hold the colour over its brightness, that brightness over this
// range in alpha: the sky pass writes them so and the mesh shader reads them so.
const char* const kBakedSkyRange = R"(
const float kSkyRange = 32.0;  // the baked sky's brightest value
)";

// The procedural skies: drawn behind everything by the sky pass, and baked by
// it into the cube maps the lit surfaces reflect.
const char* const kSkyFunctions = R"(
// SKY_NONE, SKY_DAY, SKY_DUSK or SKY_NIGHT, fixed as the program compiles: a software
// rasteriser would work out every kind's sky for every pixel.
const int kSkyKind = SKY_KIND;
uniform float uSkyRotation;  // radians about y
uniform vec3 uSkyTint;

float hash3(vec3 p) { return fract(sin(dot(p, vec3(127.1, 311.7, 74.7))) * 43758.5453); }
float clouds(vec3 d) {
  if (d.y <= 0.0) return 0.0;
  vec2 p = d.xz / (d.y + 0.12) * 1.3;
  float n = 0.5 * noise2(p) + 0.25 * noise2(p * 2.1 + 7.3) + 0.125 * noise2(p * 4.3 + 1.7);
  return smoothstep(0.42, 0.78, n / 0.875) * smoothstep(0.0, 0.18, d.y);
}
vec3 gradient(float h, vec3 ground, vec3 horizon, vec3 zenith) {
  if (h >= 0.0) return mix(horizon, zenith, pow(h, 0.55));
  return mix(horizon * 0.7, ground, smoothstep(0.0, 0.25, -h));
}
// The sky; `sun` scales the sun's disc (near 0 for broad, rough reflections).
vec3 upperSky(vec3 d, float sun) {
  vec3 col;
  float cloud = clouds(d);  // the day's and the dusk's, worked out once
  if (kSkyKind == SKY_DAY) {
    col = gradient(d.y, vec3(0.22, 0.2, 0.17), vec3(0.62, 0.76, 0.93), vec3(0.09, 0.29, 0.75));
    vec3 toSun = normalize(vec3(0.45, 0.6, 0.66));
    float sd = max(dot(d, toSun), 0.0);
    col += vec3(1.0, 0.92, 0.75) * (pow(sd, 900.0) * 30.0 * sun + pow(sd, 10.0) * 0.3);
    col = mix(col, vec3(0.97, 0.98, 1.0), cloud * 0.85);
  } else if (kSkyKind == SKY_DUSK) {
    col = gradient(d.y, vec3(0.08, 0.05, 0.06), vec3(1.0, 0.42, 0.14), vec3(0.06, 0.06, 0.24));
    col = mix(col, vec3(0.55, 0.2, 0.32), smoothstep(0.05, 0.3, d.y) * (1.0 - smoothstep(0.3, 0.8, d.y)) * 0.5);
    vec3 toSun = normalize(vec3(-0.55, 0.06, 0.83));
    float sd = max(dot(d, toSun), 0.0);
    col += vec3(1.0, 0.55, 0.2) * (pow(sd, 600.0) * 25.0 * sun + pow(sd, 6.0) * 0.6);
    col = mix(col, vec3(0.45, 0.18, 0.24) + vec3(0.7, 0.3, 0.1) * pow(sd, 3.0), cloud * 0.7);
  } else {
    col = gradient(d.y, vec3(0.01, 0.01, 0.015), vec3(0.035, 0.05, 0.11), vec3(0.004, 0.006, 0.025));
    vec3 p = d * 140.0;
    vec3 cell = floor(p);
    vec3 f = fract(p) - (0.25 + 0.5 * vec3(hash3(cell), hash3(cell + 17.0), hash3(cell + 31.0)));
    float star = step(0.985, hash3(cell + 5.0)) * exp(-dot(f, f) * 60.0) * smoothstep(0.0, 0.1, d.y);
    col += vec3(0.9, 0.92, 1.0) * star * (0.5 + 2.0 * hash3(cell + 9.0));
    vec3 moon = normalize(vec3(0.5, 0.45, 0.74));
    float md = dot(d, moon);
    col += vec3(0.85, 0.88, 0.95) * (smoothstep(0.9994, 0.9996, md) * 1.5 + pow(max(md, 0.0), 60.0) * 0.08);
  }
  return col;
}
// Below the horizon a still lake mirrors the sky, so the sky shows all round the table. Its
// ripples calm toward the horizon, where they would shrink below a pixel and smear.
// One call of upperSky serves both halves: a software rasteriser runs every branch.
vec3 environment(vec3 dir, float sun) {
  float c = cos(uSkyRotation), s = sin(uSkyRotation);
  vec3 d = normalize(vec3(c * dir.x - s * dir.z, dir.y, s * dir.x + c * dir.z));
  if (kSkyKind == SKY_NONE) return mix(vec3(0.05, 0.05, 0.06), vec3(0.28, 0.3, 0.34), d.y * 0.5 + 0.5);
  bool lake = d.y < 0.0;
  float down = -d.y;
  float wave = (noise2(d.xz / (down + 0.25) * 2.0) - 0.5) * smoothstep(0.0, 0.2, down);
  vec2 ripple = vec2(wave, -wave);
  vec3 mirrored = normalize(vec3(d.x + ripple.x * 0.06, down, d.z + ripple.y * 0.06));
  vec3 sky = upperSky(lake ? mirrored : d, lake ? sun * 0.3 : sun);
  if (!lake) return sky * uSkyTint;
  float fresnel = 0.3 + 0.6 * pow(1.0 - down, 4.0);
  vec3 deep = kSkyKind == SKY_DAY ? vec3(0.03, 0.09, 0.12) : (kSkyKind == SKY_DUSK ? vec3(0.07, 0.04, 0.06) : vec3(0.004, 0.006, 0.012));
  return mix(deep, sky * 0.85, fresnel) * uSkyTint;
}
)";

// What the balls and the rails leave of the light at a point: the mesh shader works it out
// per pixel, and the bed's map once a texel for the felt.
const char* const kOcclusion = R"(
const int kMaxCasters = MAX_CASTERS;
const int kCellsX = CELLS_X, kCellsZ = CELLS_Z;
uniform vec3 uLightDirection;  // toward the light
uniform int uCasterCount;
uniform vec4 uCasters[kMaxCasters];  // centre, radius
uniform vec4 uBedArea;               // the bed's box on the plan: min x, min z, max x, max z
uniform vec2 uBedLevel;              // the bed's top, 1 when there is a bed
uniform vec4 uCellArea;  // the grid's box on the plan, round the bed's
uniform ivec4 uCellMasks[kCellsX * kCellsZ / 4];  // per cell, a bit per caster that may reach it
uniform float uCellBand;  // the height either side of the bed's top the cells serve; 0: no grid

// The balls whose shadow or contact can reach a point: the grid's cell under it (seen along
// the light) lists them; elsewhere every ball.
int nearCasters(vec3 p) {
  int all = uCasterCount >= 32 ? -1 : (1 << uCasterCount) - 1;
  if (uCellBand <= 0.0 || abs(p.y - uBedLevel.x) > uCellBand) return all;
  vec2 onBed = p.xz - uLightDirection.xz * ((p.y - uBedLevel.x) / uLightDirection.y);
  vec2 cell = (onBed - uCellArea.xy) / (uCellArea.zw - uCellArea.xy) * vec2(kCellsX, kCellsZ);
  if (any(lessThan(cell, vec2(0.0))) || any(greaterThanEqual(cell, vec2(kCellsX, kCellsZ)))) return all;
  int index = int(cell.y) * kCellsX + int(cell.x);
  return uCellMasks[index / 4][index % 4];
}

// Soft round shadows and contact darkening from the casters (balls) at p, facing n.
void occlusion(vec3 p, vec3 n, out float shadow, out float ao) {
  shadow = 1.0;
  ao = 1.0;
  uint near = uint(nearCasters(p));
  while (near != 0u) {
    uint bit = near & (~near + 1u);
    near ^= bit;
    int i = int(log2(float(bit)) + 0.5);
    vec3 oc = uCasters[i].xyz - p;
    float r = uCasters[i].w;
    float dist2 = dot(oc, oc);
    float fade = 1.0 - smoothstep(CONTACT_FADE_FROM * r, CONTACT_REACH * r, sqrt(dist2));
    ao *= 1.0 - 0.85 * fade * clamp(dot(n, oc) * inversesqrt(max(dist2, 1e-6)) * r * r / max(dist2, 1e-6), 0.0, 1.0);
    float t = dot(oc, uLightDirection);
    if (t <= 0.0) continue;
    float miss = length(oc - t * uLightDirection);
    float soft = r * SHADOW_SOFTNESS + t * SHADOW_SPREAD;
    shadow *= 1.0 - SHADOW_STRENGTH * (1.0 - smoothstep(r - soft, r + soft, miss));
  }
}

// The cloth's light at p: darker in the shade of the rails, brightest under the lamp.
float clothShade(vec3 p) {
  if (uBedLevel.y < 0.5) return 1.0;
  vec2 lo = p.xz - uBedArea.xy, hi = uBedArea.zw - p.xz;
  float edge = min(min(lo.x, lo.y), min(hi.x, hi.y));
  float onBed = 1.0 - smoothstep(0.02, 0.08, p.y - uBedLevel.x);
  float rails = mix(1.0, 0.62 + 0.38 * smoothstep(0.35, 1.05, edge), onBed);
  vec2 centre = 0.5 * (uBedArea.xy + uBedArea.zw), halfSize = 0.5 * (uBedArea.zw - uBedArea.xy);
  float lamp = 1.04 - 0.1 * smoothstep(0.5, 1.2, length((p.xz - centre) / halfSize));
  return rails * lamp;
}

// The bed's map holds the cloth's light over this range in its blue.
const float kClothShadeRange = 1.25;  // above clothShade's brightest, 1.04
)";
}  // namespace

// Locations 3 to 11 advance once an instance and follow MeshPass::InstanceData: four columns of
// the model matrix, three of the normal matrix, the colour, the params. The flags travel as a
// float, hence the 0.5 before the cut to int. Their low two bits are the mapping (0 plain, 1
// cloth, 2 wood, 3 ice), then 4 is unlit, 8 a table part, 16 a hole. At gloss 1 the highlight's
// power is 2^12 = 4096 on a ball but 2^8 = 256 on a table part. Cloth scales its gloss by 0.3, and
// the fragment shader must use the same factor.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColour;
layout(location = 11) in vec4 iParams;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColour;  // the felt's dyed already
flat out vec4 vParams;
flat out float vShininess;  // the highlight's power
// Dyed felt: the dye's colour soaks into the wool, so even a pure palette colour comes out
// deep and a little dusty rather than as paint.
vec3 feltAlbedo(vec3 dye) {
  vec3 soaked = dye / (1.0 + 3.0 * dye) * 0.6;
  return mix(vec3(dot(soaked, vec3(0.3, 0.59, 0.11))), soaked, 0.85);
}
// What is the same over a whole surface is worked out once a vertex, not once a pixel.
void main() {
  int flags = int(iParams.w + 0.5);
  bool cloth = (flags & 3) == 1, ice = (flags & 3) == 3, tablePart = (flags & 8) != 0;
  float gloss = cloth ? iParams.y * 0.3 : iParams.y;
  // A broad lobe on the table's flat parts and the ice, so a highlight never fills a face.
  vShininess = exp2(1.0 + gloss * (tablePart || ice ? 7.0 : 11.0));
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  vUv = aUv;
  vColour = cloth ? vec4(feltAlbedo(iColour.rgb), iColour.a) : iColour;
  vParams = iParams;
  gl_Position = uViewProjection * world;
}
)";

namespace {

// The variant's SERVES_* (true or false) come first: the code for surfaces it never meets
// folds away as it compiles.
const std::string kMeshFragmentBody = std::string(kNoise) + kToSrgb + kBakedSkyRange + kOcclusion + R"(
uniform sampler2DArray uTextures;
uniform sampler2D uBedMap;  // the bed's shadows, contact and shade, for the felt (BedMap.h)
uniform samplerCube uSky;  // the baked sky this draw's surfaces reflect: sharp, or broad for flat faces
uniform vec2 uSkyTurn;             // cos and sin of the sky's rotation about y
uniform vec3 uSkyTint;
uniform vec3 uCameraPosition;
uniform vec3 uLightColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec4 uFocus;                 // the player's ball, w 1 when there is one
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColour;
flat in vec4 vParams;  // metallic, glossiness, texture layer, flags
flat in float vShininess;
out vec4 fragColour;

const int kCloth = 1, kWood = 2, kIce = 3;
const bool kOnlyCloth = SERVES_CLOTH && !SERVES_PLAIN && !SERVES_WOOD && !SERVES_ICE;
// A variant for the bed's flat top alone reads its light from the bed's map.
const bool kBedMapped = !SERVES_OWN_SHADOWS;

vec2 textureUv(bool cloth, bool wood, bool ice, vec3 n) {
  if (cloth) return vWorld.xz * vec2(0.25, 0.5);  // felt tiles over the bed
  if (ice) return vWorld.xz * vec2(0.125, 0.25);
  if (!wood) return vUv;
  vec3 a = abs(n);  // wood: grain along the face's long horizontal axis
  if (a.y >= a.x && a.y >= a.z) return vWorld.zx * vec2(0.25, 0.5);
  if (a.x >= a.z) return vWorld.zy * vec2(0.25, 0.5);
  return vWorld.xy * vec2(0.25, 0.5);
}

// A table part that hides the cloth round the player's ball from the camera fades there,
// smoothly, so the ball and its way stay in sight behind a rail. It is blended rather than
// discarded, so the shader keeps the early depth test software rasterisers lean on.
float cover() {
  if (uFocus.w < 0.5 || uBedLevel.y < 0.5) return 1.0;
  vec3 ray = vWorld - uCameraPosition;
  float drop = uCameraPosition.y - uBedLevel.x;
  if (ray.y >= 0.0 || drop <= 0.0 || vWorld.y < uBedLevel.x) return 1.0;
  vec3 sight = uFocus.xyz - uCameraPosition;
  float ahead = dot(ray, sight) / dot(sight, sight);  // 1 at the ball
  vec2 onBed = uCameraPosition.xz + ray.xz * (drop / -ray.y);
  float open = 0.85 * (1.0 - smoothstep(2.4, 4.0, distance(onBed, uFocus.xz)));
  return 1.0 - open * (1.0 - smoothstep(0.8, 0.95, ahead));  // what lies past the ball stays
}

// The sky seen along a direction, turned and tinted as the sky pass draws it.
vec3 environment(vec3 dir) {
  vec3 d = vec3(uSkyTurn.x * dir.x - uSkyTurn.y * dir.z, dir.y, uSkyTurn.y * dir.x + uSkyTurn.x * dir.z);
  vec4 baked = texture(uSky, d);
  return baked.rgb * (baked.a * kSkyRange) * uSkyTint;
}

void main() {
  int flags = int(vParams.w + 0.5);
  int mapping = flags & 3;
  bool cloth = kOnlyCloth || (SERVES_CLOTH && mapping == kCloth);
  bool wood = SERVES_WOOD && mapping == kWood;
  bool ice = SERVES_ICE && mapping == kIce;
  bool unlit = SERVES_UNLIT && (flags & 4) != 0;
  bool tablePart = SERVES_TABLE_PARTS && (flags & 8) != 0;
  bool hole = SERVES_HOLES && (flags & 16) != 0;
  float alpha = tablePart ? cover() : vColour.a;
  vec3 n = kBedMapped ? vec3(0.0, 1.0, 0.0) : normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 bedLight = vec3(1.0);  // shadow, contact, the cloth's shade
  if (kBedMapped) bedLight = texture(uBedMap, (vWorld.xz - uBedArea.xy) / (uBedArea.zw - uBedArea.xy)).rgb;
  vec3 tex = texture(uTextures, vec3(textureUv(cloth, wood, ice, n), vParams.z)).rgb;
  vec3 base = mix(vec3(1.0), vColour.rgb, tex.r) * tex.g;
  base = mix(base, vec3(0.008), tex.b);
  // Wood takes its natural brown under the tint.
  if (wood) base *= vec3(0.3, 0.12, 0.05);  // mahogany
  if (cloth) base *= kBedMapped ? bedLight.b * kClothShadeRange : clothShade(vWorld);
  if (unlit) {
    fragColour = vec4(toSrgb(base), alpha);
    return;
  }
  float metallic = SERVES_METAL ? vParams.x : 0.0;
  float gloss = cloth ? vParams.y * 0.3 : vParams.y;
  vec3 v = normalize(uCameraPosition - vWorld);
  vec3 l = uLightDirection;
  // Brushed metal and ice scratches break a flat face's mirror into a sheen.
  bool broad = tablePart || ice;  // flat faces: no pin-sharp sun
  if (metallic > 0.0 && tablePart) {
    base *= 0.9 + 0.15 * noise2(vWorld.xz * vec2(90.0, 3.0) + vWorld.y);
    n = normalize(n + vec3(noise2(vWorld.xz * 2.0) - 0.5, 0.0, noise2(vWorld.zx * 2.0 + 5.0) - 0.5) * 0.1);
  }
  if (ice) n = normalize(n + vec3(tex.g - 0.93, 0.0, 0.93 - tex.g) * 0.3);
  float shadow = bedLight.r, ao = bedLight.g;
  if (!kBedMapped) occlusion(vWorld, n, shadow, ao);
  float ndl = max(dot(n, l), 0.0);
  float highlight = pow(max(dot(n, normalize(l + v)), 0.0), vShininess) * (vShininess + 8.0) / 25.13;
  if (broad) highlight = min(highlight, 1.1);  // capped on flat faces, so it never fills one
  vec3 f0 = mix(vec3(0.04), base, metallic);
  float ndv = max(dot(n, v), 0.0);
  float grazing = 1.0 - ndv, grazing3 = grazing * grazing * grazing, grazing5 = grazing3 * grazing * grazing;
  vec3 fresnel = f0 + (1.0 - f0) * grazing5 * gloss;
  vec3 diffuse = base * (1.0 - metallic);
  float reflectivity = metallic > 0.0 ? 1.0 : (cloth ? 0.0 : 0.3 * gloss * gloss);
  if (wood) {  // lacquer over the grain: a clear coat, strong only at grazing angles
    fresnel = vec3(0.02 + 0.25 * grazing5);
    reflectivity = 0.6 * gloss * gloss;
  }
  if (ice) {  // pale and glassy: the sky and the hills show in it
    diffuse = base * 0.55;
    fresnel = vec3(0.1 + 0.7 * grazing3);
    reflectivity = 1.0;
  }
  if (hole) diffuse *= 0.4 * exp(-7.0 * max(uBedLevel.x - vWorld.y, 0.0));  // black down the cup
  // The felt's nap catches the light at grazing angles: a soft, paler sheen over the dye.
  vec3 sheen = cloth ? mix(base, vec3(dot(base, vec3(0.3, 0.59, 0.11))), 0.3) * 1.6 * grazing3 : vec3(0.0);
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) * diffuse * ao;
  vec3 direct = (diffuse * ndl + f0 * highlight * ndl * gloss + sheen * (0.3 + ndl)) * uLightColour * shadow;
  vec3 reflection = vec3(0.0);  // felt reflects nothing: its variant has no sky lookup
  if (reflectivity > 0.0)
    reflection = environment(reflect(-v, n)) * fresnel * reflectivity *
                 mix(1.0, ao, 0.7) * mix(1.0, shadow, 0.5);
  // A casting's brushed face blurs the sky to its brightness: it reads as metal, not as paint.
  if (tablePart && metallic > 0.0) reflection = mix(vec3(dot(reflection, vec3(0.3, 0.59, 0.11))), reflection, 0.3);
  fragColour = vec4(toSrgb(ambient + direct + reflection), alpha);
}
)";

// The mesh fragment body tests all nine SERVES_ names, so a row lost here leaves an undeclared
// name and the shader no longer compiles. A new need takes a free bit in MeshNeed, a place in
// kNeedsEverything, a row here and its test in the body. The order of the rows doesn't matter,
// since the defines don't refer to each other.
const std::pair<unsigned, const char*> kServedNames[] = {
    {kNeedsPlainMapping, "PLAIN"},
    {kNeedsCloth, "CLOTH"},
    {kNeedsWood, "WOOD"},
    {kNeedsIce, "ICE"},
    {kNeedsMetal, "METAL"},
    {kNeedsTablePart, "TABLE_PARTS"},
    {kNeedsUnlit, "UNLIT"},
    {kNeedsHole, "HOLES"},
    {kNeedsOwnShadows, "OWN_SHADOWS"},
};

}  // namespace

// Builds one variant's fragment shader from its mask of needs. For the felt's mask, 2, only
// SERVES_CLOTH is true: kOnlyCloth then holds for every pixel, and kBedMapped takes the normal as
// straight up and reads shadow, contact and shade from uBedMap instead of looping over the balls.
// A surface given to a variant that lacks one of its needs raises no error. It is drawn without
// it, as metal in a variant without METAL gets a metallic of 0. So the mask a surface is drawn
// with has to come from meshVariantFor() or cover as much.
std::string meshFragment(unsigned serves) {
  std::string defines;
  // Each name gets a line whether served or not, because the body uses them as values in constant
  // expressions, not under #ifdef. The newline matters too: a #define runs to the end of its line
  // and would swallow the next one.
  for (const auto& [need, name] : kServedNames)
    defines += std::string("#define SERVES_") + name + ((serves & need) != 0 ? " true\n" : " false\n");
  // The defines go first because a macro only takes effect below its line. The shading constants
  // have to be whole numbers where the body sizes arrays with them, as with MAX_CASTERS and the
  // cell counts. They are shared with the C++ side, so that the masks filled there have the layout
  // read here: four cells to an ivec4, cell 5 being element 1 of uCellMasks[1].
  return defines + shading::shaderDefines() + kMeshFragmentBody;
}

// Makes one triangle that covers the screen out of the vertex number alone: vertices 0, 1 and 2
// land at (-1, -1), (3, -1) and (-1, 3), and what sticks out is clipped. Its depth is 1, the far
// plane, so drawn after the world it fills only the pixels left bare, given a depth test that lets
// equal values pass, since a cleared buffer holds 1 as well. vFar is the world position on the far
// plane. The fragment shader subtracts the camera from it, so the matrix and uCameraPosition must
// belong to the same view.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vFar;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vFar = far.xyz / far.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

namespace {

// The pieces are joined in the order GLSL needs, with noise2 and kSkyRange ahead of their users.
// When baking, the brightest channel over 32 becomes the scale, rounded up to a whole 255th so
// that eight bits of alpha hold it exactly and the divided colour stays within 1. A brightest
// value of 3.2 gives 0.1 * 255 = 25.5, so 26 / 255, and is stored as 3.2 / 3.263 = 0.98. The floor
// of 1 / 255 keeps a black sky from dividing by 0. Above 32 the scale stops at 1, and a normalised
// target clips the rest.
const std::string kSkyFragmentBody = std::string(kNoise) + kToSrgb + kBakedSkyRange + kSkyFunctions + R"(
uniform vec3 uCameraPosition;
uniform float uSun;    // the sun disc's strength
uniform bool uBaking;  // into a cube map: linear light, the scale in alpha
in vec3 vFar;
out vec4 fragColour;
void main() {
  vec3 sky = environment(normalize(vFar - uCameraPosition), uSun);
  if (!uBaking) {
    fragColour = vec4(toSrgb(sky), 1.0);
    return;
  }
  float scale = ceil(clamp(max(max(sky.r, sky.g), sky.b) / kSkyRange, 1.0 / 255.0, 1.0) * 255.0) / 255.0;
  fragColour = vec4(sky / (scale * kSkyRange), scale);
}
)";

}  // namespace

// Gives one program per kind of sky, so switching kinds means compiling or keeping another. The
// number has to be one of the SKY_ constants the body compares with. Nothing checks it: a kind
// that is neither none, day nor dusk falls through to the last branch and shows the night.
std::string skyFragment(int kind) {
  // Relies on shaderDefines() ending its last line, or the SKY_KIND directive would run on from
  // it. Both stand above the body, where kSkyKind takes its value and the comparisons with SKY_DAY
  // and the others become constants that the compiler can fold.
  return shading::shaderDefines() + "#define SKY_KIND " + std::to_string(kind) + "\n" + kSkyFragmentBody;
}

namespace {

// Each texel stands for a point on the bed's top, found by stretching vUv over uBedArea: x between
// its x and z, z between its y and w. The mesh shader undoes exactly this to find its texel, so
// the two formulas must change together. As the point lies at the bed's own height, nearCasters()
// shifts it by nothing along the light and takes the cell right under it. A mask of 5 then visits
// ball 0 and ball 2, lowest bit first. The cloth's light is divided by 1.25 to fit a colour
// channel, so 1.0 is stored as 0.8 and multiplied back for the felt.
const std::string kBedMapFragmentBody = std::string(kOcclusion) + R"(
in vec2 vUv;  // across the bed's box
out vec4 fragColour;
void main() {
  vec3 p = vec3(mix(uBedArea.x, uBedArea.z, vUv.x), uBedLevel.x, mix(uBedArea.y, uBedArea.w, vUv.y));
  float shadow, ao;
  occlusion(p, vec3(0.0, 1.0, 0.0), shadow, ao);
  fragColour = vec4(shadow, ao, clothShade(p) / kClothShadeRange, 1.0);
}
)";

}  // namespace

// Shares kOcclusion and its defines with the mesh shader, so the shadows on the felt meet those on
// the rails and the balls without a step. That holds only while both programs are given the same
// light, casters, bed and cell masks. The vertex shader it is linked with has to put out a vUv
// running from 0 to 1 across the target.
std::string bedMapFragment() { return shading::shaderDefines() + kBedMapFragmentBody; }

// There is no model matrix: the positions arrive in world space, so turning a glow toward the
// camera is up to whoever fills the vertices. The texture coordinates must run from 0 to 1 across
// the quad, as the fragment shader takes 0.5, 0.5 for the middle of the glow. Colour is per
// vertex, so glows of different colours can share one draw.
const char* const kGlowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColour;
void main() {
  vUv = aUv;
  vColour = aColour;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// A coloured halo with a small white core, worked out from the distance r to the middle. At r = 0
// it is the full colour plus 0.6 of white; at r = 0.5 the halo is down to exp(-1.25) = 0.29 and
// the core is all but gone. The smoothstep brings the halo to exactly 0 at r = 1, so the quad's
// corners don't show. Strength is multiplied into the colour and alpha is a constant 1: this is
// meant to be added to the picture, and ordinary alpha blending would paint a dark square.
const char* const kGlowFragment = R"(
in vec2 vUv;
in vec4 vColour;
out vec4 fragColour;
void main() {
  float r = length(vUv * 2.0 - 1.0);
  float glow = exp(-r * r * 5.0) * (1.0 - smoothstep(0.8, 1.0, r));
  float core = exp(-r * r * 30.0) * 0.6;
  fragColour = vec4((vColour.rgb * glow + vec3(core)) * vColour.a, 1.0);
}
)";

// Positions are in the units of uScreen with the origin at the bottom left, since no axis is
// flipped: on a 1280 by 720 screen, 640, 360 lands in the middle. The half size, the style and the
// fill amount have to be equal at all the corners of a quad. Only the local position, the fill
// frame and the texture coordinates are meant to vary across it. The style is flat because it
// carries whole numbers, the kind and the fill method, that must not be blended.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aShape;   // local x, y from the centre; half width, height
layout(location = 3) in vec4 aStyle;   // corner radius, ring width, kind, fill method
layout(location = 4) in vec3 aFill;    // fill frame x, y (0..1), amount
layout(location = 5) in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vShape;
flat out vec4 vStyle;
out vec3 vFill;
out vec4 vColour;
void main() {
  vUv = aUv;
  vShape = aShape;
  vStyle = aStyle;
  vFill = aFill;
  vColour = aColour;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Kind 0 is a rounded box, 1 a glyph, and other kinds fill their whole quad. The distance d is
// negative inside the box, and 0.5 - d turns it into a soft edge one unit wide, so a quad that
// ends right at the half size cuts off the outer half of it. A ring lies inside the edge: with a
// width of 4, d = -2 is its middle, 0 and -4 its borders. A clockwise fill counts turns from the
// top, so an amount of 0.25 keeps the top right quarter. The output is not multiplied by alpha, so
// blending has to do that.
const char* const kUiFragment = R"(
uniform sampler2D uGlyphs;
in vec2 vUv;
in vec4 vShape;
flat in vec4 vStyle;
in vec3 vFill;
in vec4 vColour;
out vec4 fragColour;
const float kTau = 6.2831853;
float roundedBox(vec2 p, vec2 halfSize, float radius) {
  vec2 q = abs(p) - halfSize + radius;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
void main() {
  int kind = int(vStyle.z + 0.5);
  int method = int(vStyle.w + 0.5);
  if (method == 1 && vFill.x > vFill.z) discard;
  if (method == 2 && vFill.y > vFill.z) discard;
  if (method == 3) {  // clockwise from the top
    vec2 d = vFill.xy - 0.5;
    float turn = fract(atan(d.x, d.y) / kTau + 1.0);
    if (turn > vFill.z) discard;
  }
  float coverage = 1.0;
  if (kind == 0) {
    float d = roundedBox(vShape.xy, vShape.zw, vStyle.x);
    if (vStyle.y > 0.0) d = abs(d + vStyle.y * 0.5) - vStyle.y * 0.5;
    coverage = clamp(0.5 - d, 0.0, 1.0);
  } else if (kind == 1) {
    coverage = texture(uGlyphs, vUv).r;
  }
  if (coverage <= 0.0) discard;
  fragColour = vec4(vColour.rgb, vColour.a * coverage);
}
)";

// Goes with a draw of three vertices and no attributes, as in RenderTarget::drawFullScreen(). The
// corners are at 0, 0, then 2, 0 and 0, 2 in vUv, which makes it run from 0 to 1 over just the
// part on screen. A single triangle has no diagonal across the picture where two would meet and
// shade some pixels twice.
const char* const kPresentVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Reads texels by pixel number, so the viewport has to start at 0, 0 and be no larger than the
// texture: a fetch outside it is undefined. Alpha is set to 1 because blending in the world may
// have left other values there, which a host that composes its window by alpha would show as
// holes.
const char* const kPresentFragment = R"(
uniform sampler2D uFrame;  // as large as the target: a texel a pixel
out vec4 fragColour;
void main() { fragColour = vec4(texelFetch(uFrame, ivec2(gl_FragCoord.xy), 0).rgb, 1.0); }
)";

// Edge smoothing for one sample a pixel: where the brightness steps across a pixel's four
// neighbours, blend two samples along the edge's direction; flat areas keep their pixel. A
// software rasteriser runs both sides of every branch and stops no block early, so every pixel
// pays for every read: the five texels are read unfiltered, and the samples along the edge are
// blended from them rather than read again (docs/PERFORMANCE.md).
const char* const kSmoothFragment = R"(
uniform sampler2D uFrame;
out vec4 fragColour;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy), last = textureSize(uFrame, 0) - 1;
  vec3 centre = texelFetch(uFrame, p, 0).rgb;
  vec3 north = texelFetch(uFrame, ivec2(p.x, min(p.y + 1, last.y)), 0).rgb;
  vec3 south = texelFetch(uFrame, ivec2(p.x, max(p.y - 1, 0)), 0).rgb;
  vec3 east = texelFetch(uFrame, ivec2(min(p.x + 1, last.x), p.y), 0).rgb;
  vec3 west = texelFetch(uFrame, ivec2(max(p.x - 1, 0), p.y), 0).rgb;
  float m = luma(centre), n = luma(north), s = luma(south), e = luma(east), w = luma(west);
  float lo = min(m, min(min(n, s), min(e, w)));
  float hi = max(m, max(max(n, s), max(e, w)));
  vec2 dir = vec2(s - n, w - e);
  float reduce = max((n + s + e + w) * 0.03125, 1.0 / 128.0);
  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-4.0), vec2(4.0));
  // The two samples a third of the way along the edge either side, blended from the pixel and
  // its neighbours as filtered reads up to a pixel away would, the diagonal ones their mean.
  vec2 f = min(abs(dir) * (1.0 / 3.0), vec2(1.0));
  vec3 across = 0.5 * (east + west), up = 0.5 * (north + south);
  vec3 along = mix(mix(centre, across, f.x), mix(up, 0.5 * (across + up), f.x), f.y);
  fragColour = vec4(hi - lo < max(0.04, hi * 0.12) ? centre : along, 1.0);
}
)";

}  // namespace cueless::shaders
