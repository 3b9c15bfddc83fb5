#pragma once
// Procedural meshes centred on their local origin. Lengths in world units.
#include <memory>
#include <vector>

#include "core/Render.h"

namespace cueless {

// A uv sphere: u runs once round the equator (u = 0 on +x, 0.25 on +z,
// 0.75 on -z), v from the bottom pole (0) to the top (1), so a ball's
// number discs at (0.25, 0.5) and (0.75, 0.5) sit on its +z and -z sides.
// Its deviation is how deep the flat quads at the equator lie inside the sphere.
std::shared_ptr<const MeshData> sphereMesh(float radius, int slices = 48, int stacks = 24);

// The sphere at each of `slices` (finest first, stacks half as many), the coarser ones its
// versions for when it is drawn small; no slices give the plain sphere above.
std::shared_ptr<const MeshData> detailedSphereMesh(float radius, const std::vector<int>& slices);

// Uvs 0..1 across each face.
std::shared_ptr<const MeshData> boxMesh(Vec3 halfExtents);

// Edges and corners rounded with `radius`; `segments` steps per rounding.
std::shared_ptr<const MeshData> roundedBoxMesh(Vec3 halfExtents, float radius, int segments = 4);

// Along y, from -halfHeight to +halfHeight; capped closes both ends.
std::shared_ptr<const MeshData> cylinderMesh(float radius, float halfHeight, int segments = 32,
                                             bool capped = true);

}  // namespace cueless
