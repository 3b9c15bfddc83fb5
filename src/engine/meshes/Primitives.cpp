/*
 * Computes vertices for spheres, boxes, rounded boxes and cylinders from their formulas and joins
 * them into triangles through a MeshBuilder. Most surfaces are laid out as grids of vertices, row
 * after row, and the index arithmetic relies on that order. Both box shapes walk the same face
 * table. Spheres pass through a plain MeshData first, because their deviation and coarser versions
 * must be filled in before the mesh is shared as const.
 */
#include "engine/meshes/Primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/meshes/MeshBuilder.h"

namespace cueless {

namespace {
constexpr float kPi = 3.14159265358979323846f;

// The six faces as (normal, u axis); v = cross(normal, u) keeps the winding outward.
struct Face {
  Vec3 normal;
  Vec3 u;
};
// Since v = cross(normal, u), cross(u, v) gives the normal back. For the first face u is +y and v
// is +z, and y cross z is +x.
constexpr Face kFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 0, 1}},
    {{0, -1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 0}},  {{0, 0, -1}, {0, 1, 0}},
};

// Reads the component of v on a coordinate axis, ignoring the axis's sign: (1, 2, 3) along (0, -1,
// 0) is 2. Half extents therefore stay positive on the negative faces.
float along(Vec3 v, Vec3 axis) { return glm::dot(glm::abs(axis), v); }

// Grid lines across [-h, h]: `segments` steps through each rounded band, one across the flat middle.
std::vector<float> roundedGridLines(float h, float radius, int segments) {
  // With h = 1, radius = 0.25 and segments = 2 the lines are -1, -0.875, -0.75, 0.75, 0.875, 1.
  std::vector<float> lines;
  const float flat = h - radius;
  for (int i = 0; i <= segments; ++i) lines.push_back(-h + radius * static_cast<float>(i) / segments);
  for (int i = 0; i <= segments; ++i) lines.push_back(flat + radius * static_cast<float>(i) / segments);
  // Both bands then hold a line at 0; dropping the second copy avoids a strip of zero width.
  if (flat <= 0) lines.erase(lines.begin() + segments + 1);  // no flat middle: the bands meet
  return lines;
}

MeshData sphereData(float radius, int slices, int stacks) {
  slices = std::max(slices, 3);
  stacks = std::max(stacks, 2);
  MeshBuilder b("sphere");
  for (int i = 0; i <= stacks; ++i) {
    const float v = static_cast<float>(i) / stacks;
    const float lat = kPi * (v - 0.5f);
    // The last column repeats the first position with u = 1, so the texture does not run backwards
    // across the seam.
    for (int j = 0; j <= slices; ++j) {
      float u = static_cast<float>(j) / slices;
      const float lon = 2 * kPi * u;
      const Vec3 n(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
      if (i == 0 || i == stacks) u = (j + 0.5f) / slices;  // pole vertices sit mid-slice
      b.vertex(n * radius, n, Vec2(u, v));
    }
  }
  const auto at = [slices](int i, int j) { return static_cast<unsigned>(i * (slices + 1) + j); };
  for (int i = 0; i < stacks; ++i) {
    for (int j = 0; j < slices; ++j) {
      // At a pole one triangle of the grid cell would have two corners on the same point, so each
      // pole row keeps just the other one.
      if (i + 1 < stacks) b.triangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      if (i > 0) b.triangle(at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
  }
  MeshData mesh = b.data();
  // The middle of an equatorial quad is half a slice and half a stack from its corners, hence the
  // two cosines. At 48 by 24 this is about 0.0043 of the radius.
  mesh.deviation = radius * (1 - std::cos(kPi / slices) * std::cos(kPi / (2 * stacks)));
  return mesh;
}
}  // namespace

std::shared_ptr<const MeshData> sphereMesh(float radius, int slices, int stacks) {
  return std::make_shared<const MeshData>(sphereData(radius, slices, stacks));
}

std::shared_ptr<const MeshData> detailedSphereMesh(float radius, const std::vector<int>& slices) {
  if (slices.empty()) return sphereMesh(radius);
  // Slices {48, 24, 12} give a 48 by 24 sphere whose coarser list holds 24 by 12, then 12 by 6.
  auto finest = std::make_shared<MeshData>(sphereData(radius, slices.front(), slices.front() / 2));
  for (std::size_t i = 1; i < slices.size(); ++i)
    finest->coarser.push_back(sphereMesh(radius, slices[i], slices[i] / 2));
  return finest;
}

std::shared_ptr<const MeshData> boxMesh(Vec3 h) {
  MeshBuilder b("box");
  for (const Face& f : kFaces) {
    const Vec3 v = glm::cross(f.normal, f.u);
    const Vec3 c = f.normal * along(h, f.normal);
    const Vec3 du = f.u * along(h, f.u);
    const Vec3 dv = v * along(h, v);
    // Faces do not share vertices, as each corner needs a different normal per face to keep the
    // edges sharp.
    const unsigned a = b.vertex(c - du - dv, f.normal, {0, 0});
    const unsigned p = b.vertex(c + du - dv, f.normal, {1, 0});
    const unsigned q = b.vertex(c + du + dv, f.normal, {1, 1});
    const unsigned d = b.vertex(c - du + dv, f.normal, {0, 1});
    b.quad(a, p, q, d);
  }
  return b.build();
}

std::shared_ptr<const MeshData> roundedBoxMesh(Vec3 h, float radius, int segments) {
  radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  segments = std::max(segments, 1);
  // Needed before the general path: with no radius, onBox and core would coincide and leave no
  // direction for the normal.
  if (radius <= 0) return boxMesh(h);
  MeshBuilder b("roundedBox");
  const Vec3 inner = h - Vec3(radius);
  for (const Face& f : kFaces) {
    const Vec3 v = glm::cross(f.normal, f.u);
    const float hu = along(h, f.u), hv = along(h, v);
    const std::vector<float> us = roundedGridLines(hu, radius, segments);
    const std::vector<float> vs = roundedGridLines(hv, radius, segments);
    const unsigned base = static_cast<unsigned>(b.vertexCount());
    for (float gv : vs) {
      for (float gu : us) {
        const Vec3 onBox = f.normal * along(h, f.normal) + f.u * gu + v * gv;
        // The nearest point of the shrunken box is the centre of the rounding, and the vertex lies
        // one radius from it. For h = (1, 1, 1) and radius 0.25, (1, 1, 0) has core (0.75, 0.75,
        // 0) and lands near (0.927, 0.927, 0). Neighbouring faces get the same position and normal
        // along their common edge, so shading runs on smoothly.
        const Vec3 core = glm::clamp(onBox, -inner, inner);
        const Vec3 n = normalised(onBox - core);
        b.vertex(core + n * radius, n, Vec2(gu / (2 * hu) + 0.5f, gv / (2 * hv) + 0.5f));
      }
    }
    const unsigned row = static_cast<unsigned>(us.size());
    for (unsigned j = 0; j + 1 < vs.size(); ++j)
      for (unsigned i = 0; i + 1 < row; ++i)
        b.quad(base + j * row + i, base + j * row + i + 1, base + (j + 1) * row + i + 1,
               base + (j + 1) * row + i);
  }
  return b.build();
}

std::shared_ptr<const MeshData> cylinderMesh(float radius, float halfHeight, int segments, bool capped) {
  segments = std::max(segments, 3);
  MeshBuilder b("cylinder");
  for (int j = 0; j <= segments; ++j) {
    const float u = static_cast<float>(j) / segments;
    const float a = 2 * kPi * u;
    const Vec3 n(std::cos(a), 0, std::sin(a));
    b.vertex(n * radius + Vec3(0, -halfHeight, 0), n, {u, 0});
    b.vertex(n * radius + Vec3(0, halfHeight, 0), n, {u, 1});
  }
  // Even indices are the bottom ring and odd ones the top, so the first quad is 0, 1, 3, 2.
  for (unsigned j = 0; j < static_cast<unsigned>(segments); ++j)
    b.quad(2 * j, 2 * j + 1, 2 * j + 3, 2 * j + 2);
  if (!capped) return b.build();
  // Caps get vertices of their own with normals along y. The rim leaves out the repeated seam
  // point, and a tile of 2 * radius makes the uvs span -0.5 to 0.5.
  for (float side : {-1.0f, 1.0f}) {
    std::vector<Vec3> rim;
    for (int j = 0; j < segments; ++j) {
      const float a = 2 * kPi * static_cast<float>(j) / segments;
      rim.emplace_back(radius * std::cos(a), side * halfHeight, radius * std::sin(a));
    }
    b.flatPolygon(rim, Vec3(0, side, 0), 2 * radius);
  }
  return b.build();
}

}  // namespace cueless
