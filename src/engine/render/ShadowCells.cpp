/*
 * Sorts the balls' shadows into a grid laid over the bed, so that a pixel has only its own cell's
 * balls to test. casterCells sets a caster's bit in the cells it may reach, and cellOf picks the
 * cell for a point. Both slide their points along the light onto the bed first, and both must be
 * given the same area and bedTop.
 */
#include "engine/render/ShadowCells.h"

#include <cmath>

namespace cueless {

using namespace shading;

namespace {

glm::vec2 alongLightOntoBed(Vec3 point, float bedTop) {
  const Vec3 light = lightDirection();
  // A point 1 above the bed moves by 0.3 in x and 0.45 in z.
  return glm::vec2(point.x, point.z) - glm::vec2(light.x, light.z) * ((point.y - bedTop) / light.y);
}

}  // namespace

glm::vec4 cellArea(glm::vec4 bedArea) {
  return bedArea + glm::vec4(-kCellMargin, -kCellMargin, kCellMargin, kCellMargin);
}

CellMasks casterCells(const std::vector<glm::vec4>& casters, glm::vec4 area, float bedTop) {
  CellMasks cells{};
  const glm::vec2 lo(area.x, area.y), size = glm::vec2(area.z, area.w) - lo;
  const glm::vec2 cell = size / glm::vec2(kCellsX, kCellsZ);
  for (std::size_t i = 0; i < casters.size() && i < static_cast<std::size_t>(kMaxCasters); ++i) {
    const glm::vec4 c = casters[i];
    const glm::vec2 onBed = alongLightOntoBed(Vec3(c), bedTop);
    const float reach = casterReachOnBed(c.w, c.y - bedTop) + 1e-3f;
    for (int z = 0; z < kCellsZ; ++z)
      for (int x = 0; x < kCellsX; ++x) {
        const glm::vec2 from = lo + cell * glm::vec2(x, z);
        const glm::vec2 gap = glm::max(glm::max(from - onBed, onBed - (from + cell)), glm::vec2(0));
        if (glm::dot(gap, gap) <= reach * reach)
          cells[static_cast<std::size_t>(z * kCellsX + x)] |= static_cast<int>(1u << i);
      }
  }
  return cells;
}

int cellOf(Vec3 point, glm::vec4 area, float bedTop) {
  if (std::abs(point.y - bedTop) > kCellBand) return -1;
  const glm::vec2 onBed = alongLightOntoBed(point, bedTop);
  const glm::vec2 at = (onBed - glm::vec2(area.x, area.y)) /
                       (glm::vec2(area.z, area.w) - glm::vec2(area.x, area.y)) * glm::vec2(kCellsX, kCellsZ);
  // Tested before the casts, which round toward zero: -0.5 would otherwise land in cell 0.
  if (at.x < 0 || at.y < 0 || at.x >= kCellsX || at.y >= kCellsZ) return -1;
  return static_cast<int>(at.y) * kCellsX + static_cast<int>(at.x);
}

}  // namespace cueless
