#pragma once
// Numbers the renderer's C++ and its shaders both use. The shaders get them as #defines
// (shaderDefines()), so each has this one home; the tests check that what the CPU works
// out from them covers what the shader draws.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/Math.h"

namespace cueless::shading {

// The lamp over the table (toward it), a little toward the head and the left.
inline constexpr float kLightX = -0.3f, kLightY = 1.0f, kLightZ = -0.45f;
inline Vec3 lightDirection() { return glm::normalize(Vec3(kLightX, kLightY, kLightZ)); }

// A ball's shadow: its soft edge is kShadowSoftness radii wide at the ball and widens by
// kShadowSpread for every unit along the light; at most kShadowStrength of the light is lost.
inline constexpr float kShadowSoftness = 0.35f;  // radii; normal 0.35
inline constexpr float kShadowSpread = 0.2f;     // per unit along the light; normal 0.2
inline constexpr float kShadowStrength = 0.8f;   // 0..1; normal 0.8
// Contact darkening round a ball fades out between these distances from its centre.
inline constexpr float kContactFadeFrom = 5.0f;  // radii; normal 5
inline constexpr float kContactReach = 6.0f;     // radii; normal 6

// The grid of casters that may reach a pixel: kCellsX by kCellsZ cells over the bed grown by
// kCellMargin on every side, so that the rails and the apron round it are on it too, serving
// pixels within kCellBand above or below the bed's top (the apron's foot included). A pixel
// off the grid tries every ball.
inline constexpr int kMaxCasters = 32;
inline constexpr int kCellsX = 12, kCellsZ = 20;
inline constexpr float kCellMargin = 1.5f;  // world units; normal 1.5 (the rails reach 0.9 past the bed)
inline constexpr float kCellBand = 1.5f;    // world units; normal 1.5 (the apron's foot 1.41 down)

// The skies the sky pass draws, as the shaders number them.
enum SkyKind : int { kNoSky = -1, kDaySky = 0, kDuskSky = 1, kNightSky = 2 };

// How far, on the bed's plane and seen along the light, a pixel within the band may lie from
// the caster's own point there and still be shaded by it: by its shadow's soft edge, or by
// contact darkening (`heightAboveBed` is the caster's centre over the bed's top).
inline float casterReachOnBed(float radius, float heightAboveBed) {
  const Vec3 light = lightDirection();
  const float slope = std::sqrt(light.x * light.x + light.z * light.z) / light.y;
  // Furthest along the light a shaded pixel can lie: it is no lower than the band's foot.
  const float tMax =
      (heightAboveBed + kCellBand + (1 + kShadowSoftness) * radius) / (light.y - kShadowSpread);
  const float shadow = ((1 + kShadowSoftness) * radius + kShadowSpread * tMax) / light.y;
  // Within kContactReach radii in the world, seen along the light at most this much further.
  const float contact = kContactReach * radius * std::sqrt(1 + slope * slope);
  return std::max(shadow, contact);
}

// The shaders' #define lines for these numbers.
std::string shaderDefines();

}  // namespace cueless::shading
