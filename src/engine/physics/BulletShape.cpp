/*
 * Builds a tree of Bullet shapes from a collider description, recursing through compound children.
 * Each shape goes through own(), which stores it in parts_ and hands back a raw pointer, and root_
 * points at the top one. Bullet's compound and mesh shapes do not own what they refer to, so this
 * object must outlive their use.
 */
#include "engine/physics/BulletShape.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"

namespace cueless {

namespace {
// Bullet pads a hull with its margin on the outside; at the default 0.04 a
// ball would float visibly above a hull-built bed.
constexpr float kHullMargin = 0.004f;
}  // namespace

// root_ is declared last, so both vectors already exist when build() fills them.
BulletShape::BulletShape(const ColliderShape& shape) : root_(build(shape)) {}

template <class T, class... Args>
T* BulletShape::own(Args&&... args) {
  auto part = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = part.get();
  parts_.push_back(std::move(part));
  return raw;
}

btCollisionShape* BulletShape::build(const ColliderShape& shape) {
  switch (shape.kind) {
    case ColliderShape::Kind::Sphere:
      return own<btSphereShape>(shape.radius);
    case ColliderShape::Kind::Box:
      return own<btBoxShape>(toBt(shape.halfExtents));
    case ColliderShape::Kind::ConvexHull: {
      auto* hull = own<btConvexHullShape>();
      // Passing false puts off the bounds update, which then runs once after the last point.
      for (const Vec3& p : shape.points) hull->addPoint(toBt(p), false);
      hull->recalcLocalAabb();
      hull->setMargin(kHullMargin);
      return hull;
    }
    case ColliderShape::Kind::Compound:
      return buildCompound(shape);
    case ColliderShape::Kind::TriangleMesh:
      return buildTriangleMesh(shape);
  }
  return own<btSphereShape>(shape.radius);
}

btCollisionShape* BulletShape::buildCompound(const ColliderShape& shape) {
  auto* compound = own<btCompoundShape>();
  for (const ChildShape& child : shape.children) {
    if (child.shape.empty()) continue;
    compound->addChildShape(toBt(child.position, child.rotation), build(child.shape.front()));
  }
  return compound;
}

btCollisionShape* BulletShape::buildTriangleMesh(const ColliderShape& shape) {
  auto mesh = std::make_unique<btTriangleMesh>();
  const std::vector<Vec3>& v = shape.points;
  // Leftover indices are dropped: 7 indices give triangles at 0 and 3.
  for (std::size_t i = 0; i + 2 < shape.indices.size(); i += 3)
    mesh->addTriangle(toBt(v[shape.indices[i]]), toBt(v[shape.indices[i + 1]]),
                      toBt(v[shape.indices[i + 2]]));
  auto* meshShape = own<btBvhTriangleMeshShape>(mesh.get(), true);
  // The shape keeps a raw pointer to the mesh; moving the unique_ptr leaves that address
  // unchanged.
  meshes_.push_back(std::move(mesh));
  return meshShape;
}

float BulletShape::sphereRadius() const {
  return isSphere() ? static_cast<const btSphereShape*>(root_)->getRadius() : 0.0f;
}

void BulletShape::setScale(Vec3 scale) {
  if (isSphere()) {
    // Scale (1, -2, 1.5) becomes 2 on each axis, so radius 0.5 reads as 1.
    const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    scale = Vec3(s);
  }
  root_->setLocalScaling(toBt(scale));
}

}  // namespace cueless
