#pragma once
// Which balls' shadows and contact darkening may reach each cell of the bed, so the
// mesh shader tests only those for a pixel near the bed (ShadingConstants.h).
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/ShadingConstants.h"

namespace cueless {

using CellMasks = std::array<int, shading::kCellsX * shading::kCellsZ>;

// The grid's area on the plan for a bed's: min x, min z, max x, max z.
glm::vec4 cellArea(glm::vec4 bedArea);

// casters: centre and radius, at most kMaxCasters; area: the grid's (cellArea).
// Cell (x, z) is at index z * kCellsX + x; bit i stands for caster i.
CellMasks casterCells(const std::vector<glm::vec4>& casters, glm::vec4 area, float bedTop);

// The cell a point's view along the light falls in on the bed, or -1 off the grid or the band.
int cellOf(Vec3 point, glm::vec4 area, float bedTop);

}  // namespace cueless
