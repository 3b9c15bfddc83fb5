// The bed's grid of casters against the shader's own falloff: a pixel that a ball's shadow
// or contact darkening reaches must have that ball in its cell, or the shadow is cut off.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/ShadingConstants.h"
#include "engine/render/ShadowCells.h"

namespace cueless {
namespace {

using namespace shading;

constexpr float kBedTop = -1.18575f;
const glm::vec4 kBedArea{-5.45f, -12.85f, 5.45f, 8.1f};

float smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Whether the mesh shader's occlusion() darkens a pixel at p for the caster, by its formulas.
bool shaded(Vec3 p, glm::vec4 caster) {
  const Vec3 oc = Vec3(caster) - p;
  const float r = caster.w, dist = glm::length(oc);
  if (1 - smoothstep(kContactFadeFrom * r, kContactReach * r, dist) > 0) return true;
  const Vec3 light = lightDirection();
  const float t = glm::dot(oc, light);
  if (t <= 0) return false;
  const float miss = glm::length(oc - t * light), soft = r * kShadowSoftness + t * kShadowSpread;
  return kShadowStrength * (1 - smoothstep(r - soft, r + soft, miss)) > 0;
}

TEST(ShadowCells, EveryPixelABallShadesHasItInItsCell) {
  struct Case {
    const char* what;
    glm::vec4 caster;
  };
  const float r = 0.28575f;
  for (const Case& c :
       {Case{"resting", {0, kBedTop + r, -2, r}}, Case{"at the head corner", {-5.0f, kBedTop + r, -12.4f, r}},
        Case{"jumping high", {1, kBedTop + r + 1.5f, 3, r}},
        Case{"a grown snowball", {-2, kBedTop + 3 * r, 0, 3 * r}}}) {
    SCOPED_TRACE(c.what);
    const glm::vec4 area = cellArea(kBedArea);  // the rails and the apron round the bed too
    const CellMasks cells = casterCells({glm::vec4(0, kBedTop + r, 7, r), c.caster}, area, kBedTop);
    int checked = 0;
    for (float y = -kCellBand; y <= kCellBand; y += 0.15f)
      for (float x = area.x; x < area.z; x += 0.07f)
        for (float z = area.y; z < area.w; z += 0.07f) {
          const Vec3 p(x, kBedTop + y, z);
          const int cell = cellOf(p, area, kBedTop);
          if (cell < 0 || !shaded(p, c.caster)) continue;
          ++checked;
          ASSERT_NE(cells[static_cast<std::size_t>(cell)] & 2, 0) << "at " << x << ", " << p.y << ", " << z;
        }
    EXPECT_GT(checked, 50);
  }
}

TEST(ShadowCells, ABallLeavesTheFarCellsOut) {
  const float r = 0.28575f;
  const glm::vec4 area = cellArea(kBedArea);
  const CellMasks cells = casterCells({glm::vec4(0, kBedTop + r, -11, r)}, area, kBedTop);
  EXPECT_NE(cells[static_cast<std::size_t>(cellOf({0, kBedTop, -11}, area, kBedTop))], 0);
  EXPECT_EQ(cells[static_cast<std::size_t>(cellOf({0, kBedTop, 7}, area, kBedTop))], 0);
  // The rail's top by the foot, far from it, is on the grid and tries no ball.
  const int rail = cellOf({0, kBedTop + 0.39f, 8.6f}, area, kBedTop);
  ASSERT_GE(rail, 0);
  EXPECT_EQ(cells[static_cast<std::size_t>(rail)], 0);
}

// A float must read as a float in GLSL ES too, which turns no int into one ("5" stopped the
// browser's shaders compiling); the counts and sky kinds stay ints.
TEST(ShadingConstants, TheShadersGetEveryNumberAsADefineOfItsKind) {
  const std::string defines = shaderDefines();
  const struct {
    const char* name;
    bool isFloat;
  } cases[] = {{"SHADOW_SOFTNESS", true},   {"SHADOW_SPREAD", true}, {"SHADOW_STRENGTH", true},
               {"CONTACT_FADE_FROM", true}, {"CONTACT_REACH", true}, {"MAX_CASTERS", false},
               {"CELLS_X", false},          {"CELLS_Z", false},      {"SKY_DAY", false},
               {"SKY_DUSK", false},         {"SKY_NIGHT", false},    {"SKY_NONE", false}};
  for (const auto& c : cases) {
    const std::string lead = std::string("#define ") + c.name + " ";
    const std::size_t at = defines.find(lead);
    ASSERT_NE(at, std::string::npos) << c.name;
    const std::size_t from = at + lead.size();
    const std::string value = defines.substr(from, defines.find('\n', from) - from);
    EXPECT_EQ(value.find('.') != std::string::npos, c.isFloat) << c.name << " reads " << value;
  }
}

}  // namespace
}  // namespace cueless
