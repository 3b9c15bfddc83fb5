#include "engine/render/Shaders.h"

namespace cueless::shaders {

namespace {

// The procedural skies, shared by the sky pass and the reflections.
const char* const kSkyFunctions = R"(
uniform int uSkyKind;        // -1 none, 0 day, 1 dusk, 2 night
uniform float uSkyRotation;  // radians about y
uniform vec3 uSkyTint;

float hash2(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float hash3(vec3 p) { return fract(sin(dot(p, vec3(127.1, 311.7, 74.7))) * 43758.5453); }
float noise2(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 s = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash2(i), hash2(i + vec2(1, 0)), s.x), mix(hash2(i + vec2(0, 1)), hash2(i + vec2(1, 1)), s.x), s.y);
}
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
vec3 skyColour(vec3 dir) {
  float c = cos(uSkyRotation), s = sin(uSkyRotation);
  vec3 d = normalize(vec3(c * dir.x - s * dir.z, dir.y, s * dir.x + c * dir.z));
  if (uSkyKind < 0) return mix(vec3(0.05, 0.05, 0.06), vec3(0.28, 0.3, 0.34), d.y * 0.5 + 0.5);
  vec3 col;
  if (uSkyKind == 0) {
    col = gradient(d.y, vec3(0.22, 0.2, 0.17), vec3(0.62, 0.76, 0.93), vec3(0.09, 0.29, 0.75));
    vec3 sun = normalize(vec3(0.45, 0.6, 0.66));
    float sd = max(dot(d, sun), 0.0);
    col += vec3(1.0, 0.92, 0.75) * (pow(sd, 900.0) * 30.0 + pow(sd, 10.0) * 0.3);
    col = mix(col, vec3(0.97, 0.98, 1.0), clouds(d) * 0.85);
  } else if (uSkyKind == 1) {
    col = gradient(d.y, vec3(0.08, 0.05, 0.06), vec3(1.0, 0.42, 0.14), vec3(0.06, 0.06, 0.24));
    col = mix(col, vec3(0.55, 0.2, 0.32), smoothstep(0.05, 0.3, d.y) * (1.0 - smoothstep(0.3, 0.8, d.y)) * 0.5);
    vec3 sun = normalize(vec3(-0.55, 0.06, 0.83));
    float sd = max(dot(d, sun), 0.0);
    col += vec3(1.0, 0.55, 0.2) * (pow(sd, 600.0) * 25.0 + pow(sd, 6.0) * 0.6);
    col = mix(col, vec3(0.45, 0.18, 0.24) + vec3(0.7, 0.3, 0.1) * pow(sd, 3.0), clouds(d) * 0.7);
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
  return col * uSkyTint;
}
// Highlights roll off softly above 0.8 instead of clipping flat.
vec3 toSrgb(vec3 c) {
  vec3 rolled = 0.8 + 0.2 * (1.0 - exp(-(max(c, 0.8) - 0.8) / 0.2));
  return pow(clamp(mix(c, rolled, step(0.8, c)), 0.0, 1.0), vec3(1.0 / 2.2));
}
)";

}  // namespace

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
flat out vec4 vColour;
flat out vec4 vParams;
void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  vUv = aUv;
  vColour = iColour;
  vParams = iParams;
  gl_Position = uViewProjection * world;
}
)";

const std::string kMeshFragment = std::string(kSkyFunctions) + R"(
const int kMaxCasters = 32;
uniform sampler2DArray uTextures;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;  // toward the light
uniform vec3 uLightColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uCasterCount;
uniform vec4 uCasters[kMaxCasters];  // centre, radius
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColour;
flat in vec4 vParams;  // metallic, glossiness, texture layer, flags
out vec4 fragColour;

vec2 textureUv(int mapping, vec3 n) {
  if (mapping == 1) return vWorld.xz * vec2(0.25, 0.5);  // felt tiles over the bed
  if (mapping != 2) return vUv;
  vec3 a = abs(n);  // wood: grain along the face's long horizontal axis
  if (a.y >= a.x && a.y >= a.z) return vWorld.zx * vec2(0.25, 0.5);
  if (a.x >= a.z) return vWorld.zy * vec2(0.25, 0.5);
  return vWorld.xy * vec2(0.25, 0.5);
}

// Soft round shadows and contact darkening from the casters (balls).
void occlusion(vec3 n, out float shadow, out float ao) {
  shadow = 1.0;
  ao = 1.0;
  for (int i = 0; i < uCasterCount; ++i) {
    vec3 oc = uCasters[i].xyz - vWorld;
    float r = uCasters[i].w;
    float dist2 = dot(oc, oc);
    ao *= 1.0 - 0.85 * clamp(dot(n, oc) * inversesqrt(max(dist2, 1e-6)) * r * r / max(dist2, 1e-6), 0.0, 1.0);
    float t = dot(oc, uLightDirection);
    if (t <= 0.0) continue;
    float miss = length(oc - t * uLightDirection);
    float soft = r * 0.35 + t * 0.2;
    shadow *= 1.0 - 0.8 * (1.0 - smoothstep(r - soft, r + soft, miss));
  }
}

void main() {
  int flags = int(vParams.w + 0.5);
  int mapping = flags & 3;
  bool unlit = (flags & 4) != 0;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 tex = texture(uTextures, vec3(textureUv(mapping, n), vParams.z)).rgb;
  vec3 base = mix(vec3(1.0), vColour.rgb, tex.r) * tex.g;
  base = mix(base, vec3(0.008), tex.b);
  // Wood takes its natural brown under the tint; felt soaks up light, so a pure
  // palette colour reads as cloth rather than as paint.
  if (mapping == 2) base *= vec3(0.62, 0.36, 0.20);
  if (mapping == 1) base = mix(vec3(dot(base, vec3(0.3, 0.59, 0.11))), base, 0.8) * 0.42;
  if (unlit) {
    fragColour = vec4(toSrgb(base), vColour.a);
    return;
  }
  float metallic = vParams.x;
  float gloss = mapping == 1 ? vParams.y * 0.3 : vParams.y;
  vec3 v = normalize(uCameraPosition - vWorld);
  vec3 l = uLightDirection;
  float shadow, ao;
  occlusion(n, shadow, ao);
  float ndl = max(dot(n, l), 0.0);
  float shininess = exp2(1.0 + gloss * 11.0);
  float highlight = pow(max(dot(n, normalize(l + v)), 0.0), shininess) * (shininess + 8.0) / 25.13;
  vec3 f0 = mix(vec3(0.04), base, metallic);
  float ndv = max(dot(n, v), 0.0);
  vec3 fresnel = f0 + (1.0 - f0) * pow(1.0 - ndv, 5.0) * gloss;
  vec3 diffuse = base * (1.0 - metallic);
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) * diffuse * ao;
  vec3 direct = (diffuse * ndl + f0 * highlight * ndl * gloss) * uLightColour * shadow;
  float reflectivity = metallic > 0.0 ? 1.0 : (mapping == 1 ? 0.0 : 0.3 * gloss * gloss);
  vec3 reflection = skyColour(reflect(-v, n)) * fresnel * reflectivity * mix(1.0, ao, 0.7);
  fragColour = vec4(toSrgb(ambient + direct + reflection), vColour.a);
}
)";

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

const std::string kSkyFragment = std::string(kSkyFunctions) + R"(
uniform vec3 uCameraPosition;
in vec3 vFar;
out vec4 fragColour;
void main() { fragColour = vec4(toSrgb(skyColour(normalize(vFar - uCameraPosition))), 1.0); }
)";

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

const char* const kPresentVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kPresentFragment = R"(
uniform sampler2D uFrame;
in vec2 vUv;
out vec4 fragColour;
void main() { fragColour = vec4(texture(uFrame, vUv).rgb, 1.0); }
)";

}  // namespace cueless::shaders
