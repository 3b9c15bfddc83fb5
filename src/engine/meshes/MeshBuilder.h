#pragma once
// Collects vertices and triangles for a procedural mesh on the CPU.
// Winding: for a triangle (a, b, c), cross(b - a, c - a) points out of the
// face, along its normal (coordinates taken as they stand).
#include <memory>
#include <string>
#include <vector>

#include "core/Math.h"
#include "core/Render.h"

namespace cueless {

class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name);

  unsigned vertex(Vec3 position, Vec3 normal, Vec2 uv);
  void triangle(unsigned a, unsigned b, unsigned c);
  // Corners a, b, c, d in order around the quad.
  void quad(unsigned a, unsigned b, unsigned c, unsigned d);
  // A flat convex polygon with vertices of its own, wound to face `outward`;
  // uvs are the planar coordinates divided by uvTile (world units per repeat).
  void flatPolygon(const std::vector<Vec3>& corners, Vec3 outward, float uvTile = 1.0f);
  // Another mesh, rotated and then moved by offset.
  void append(const MeshData& mesh, Vec3 offset = Vec3(0), Quat rotation = identityQuat());

  std::size_t vertexCount() const { return data_.positions.size(); }
  std::shared_ptr<const MeshData> build() const;
  const MeshData& data() const { return data_; }

  // Uvs of a point on a plane: the two axes across the dominant normal axis.
  static Vec2 planarUv(Vec3 position, Vec3 normal, float uvTile);

 private:
  MeshData data_;
};

}  // namespace cueless
