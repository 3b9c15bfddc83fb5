/*
 * Builds collider descriptions as plain values. Each factory sets the kind and the fields that go
 * with it, leaving the rest at their defaults; childShape() adds a pose to a shape so that
 * compound() can gather several into one.
 */
#include "core/Physics.h"

namespace cueless {

ColliderShape ColliderShape::sphere(float radius) {
  ColliderShape s;
  s.kind = Kind::Sphere;
  s.radius = radius;
  return s;
}

ColliderShape ColliderShape::box(Vec3 halfExtents) {
  ColliderShape s;
  s.kind = Kind::Box;
  s.halfExtents = halfExtents;
  return s;
}

ColliderShape ColliderShape::convexHull(std::vector<Vec3> points) {
  ColliderShape s;
  s.kind = Kind::ConvexHull;
  s.points = std::move(points);
  return s;
}

ColliderShape ColliderShape::triangleMesh(std::vector<Vec3> vertices, std::vector<unsigned> indices) {
  ColliderShape s;
  s.kind = Kind::TriangleMesh;
  // Mesh vertices share the points field with convex hulls, so kind decides how points is to be
  // read.
  s.points = std::move(vertices);
  s.indices = std::move(indices);
  return s;
}

ColliderShape ColliderShape::compound(std::vector<ChildShape> children) {
  ColliderShape s;
  s.kind = Kind::Compound;
  s.children = std::move(children);
  return s;
}

ChildShape childShape(ColliderShape shape, Vec3 position, Quat rotation) {
  ChildShape child;
  child.position = position;
  child.rotation = rotation;
  child.shape.push_back(std::move(shape));
  return child;
}

}  // namespace cueless
