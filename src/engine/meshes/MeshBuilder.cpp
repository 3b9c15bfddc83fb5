/*
 * Gathers positions, normals, uvs and indices into one MeshData. vertex() hands back the index
 * that triangle() and quad() take, and those indices go in unchecked. flatPolygon() and append()
 * add vertices and faces together, and build() returns a copy, so the builder can go on growing
 * afterwards.
 */
#include "engine/meshes/MeshBuilder.h"

#include <cmath>

namespace cueless {

MeshBuilder::MeshBuilder(std::string name) { data_.name = std::move(name); }

unsigned MeshBuilder::vertex(Vec3 position, Vec3 normal, Vec2 uv) {
  data_.positions.push_back(position);
  data_.normals.push_back(normal);
  data_.uvs.push_back(uv);
  return static_cast<unsigned>(data_.positions.size() - 1);
}

void MeshBuilder::triangle(unsigned a, unsigned b, unsigned c) {
  data_.indices.insert(data_.indices.end(), {a, b, c});
}

void MeshBuilder::quad(unsigned a, unsigned b, unsigned c, unsigned d) {
  triangle(a, b, c);
  triangle(a, c, d);
}

// Equal components favour y, then x. With normal (0, 1, 0) and uvTile 2, the point (2, 5, 3) maps
// to (1, 1.5).
Vec2 MeshBuilder::planarUv(Vec3 p, Vec3 n, float uvTile) {
  const Vec3 a = glm::abs(n);
  if (a.y >= a.x && a.y >= a.z) return Vec2(p.x, p.z) / uvTile;
  if (a.x >= a.z) return Vec2(p.z, p.y) / uvTile;
  return Vec2(p.x, p.y) / uvTile;
}

void MeshBuilder::flatPolygon(const std::vector<Vec3>& corners, Vec3 outward, float uvTile) {
  if (corners.size() < 3) return;
  // Newell's normal copes with a first corner on a straight edge.
  Vec3 normal(0);
  // The sum round the closed loop is twice the area times the normal, wherever the origin lies.
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Vec3& p = corners[i];
    const Vec3& q = corners[(i + 1) % corners.size()];
    normal += glm::cross(p, q);
  }
  normal = normalised(normal);
  if (normal == Vec3(0)) return;
  const bool flip = glm::dot(normal, outward) < 0;
  if (flip) normal = -normal;
  std::vector<unsigned> ids;
  for (const Vec3& p : corners) ids.push_back(vertex(p, normal, planarUv(p, normal, uvTile)));
  // A fan from corner 0, which needs convexity: five corners give (0,1,2), (0,2,3), (0,3,4).
  // Swapping the last two indices matches the winding to the negated normal.
  for (std::size_t i = 1; i + 1 < ids.size(); ++i) {
    if (flip)
      triangle(ids[0], ids[i + 1], ids[i]);
    else
      triangle(ids[0], ids[i], ids[i + 1]);
  }
}

void MeshBuilder::append(const MeshData& mesh, Vec3 offset, Quat rotation) {
  // Taken before the loop adds vertices, so the incoming indices shift past those already here.
  const unsigned base = static_cast<unsigned>(data_.positions.size());
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    const Vec3 n = i < mesh.normals.size() ? rotation * mesh.normals[i] : Vec3(0, 1, 0);
    const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0);
    vertex(offset + rotation * mesh.positions[i], n, uv);
  }
  for (unsigned index : mesh.indices) data_.indices.push_back(base + index);
}

std::shared_ptr<const MeshData> MeshBuilder::build() const { return std::make_shared<const MeshData>(data_); }

}  // namespace cueless
