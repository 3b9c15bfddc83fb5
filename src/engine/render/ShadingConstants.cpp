#include "engine/render/ShadingConstants.h"

#include <cstdio>

namespace cueless::shading {

std::string shaderDefines() {
  std::string out;
  char line[96];
  const auto number = [&](const char* name, float value) {
    // %#g keeps the point: GLSL ES takes "5" for an int, which it never turns into a float.
    std::snprintf(line, sizeof line, "#define %s %#.9g\n", name, static_cast<double>(value));
    out += line;
  };
  const auto whole = [&](const char* name, int value) {
    std::snprintf(line, sizeof line, "#define %s %d\n", name, value);
    out += line;
  };
  number("SHADOW_SOFTNESS", kShadowSoftness);
  number("SHADOW_SPREAD", kShadowSpread);
  number("SHADOW_STRENGTH", kShadowStrength);
  number("CONTACT_FADE_FROM", kContactFadeFrom);
  number("CONTACT_REACH", kContactReach);
  whole("MAX_CASTERS", kMaxCasters);
  whole("CELLS_X", kCellsX);
  whole("CELLS_Z", kCellsZ);
  whole("SKY_NONE", kNoSky);
  whole("SKY_DAY", kDaySky);
  whole("SKY_DUSK", kDuskSky);
  whole("SKY_NIGHT", kNightSky);
  return out;
}

}  // namespace cueless::shading
