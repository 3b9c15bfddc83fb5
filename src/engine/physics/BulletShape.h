#pragma once
// The Bullet collision shape of one collider and the parts it is built from.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "core/Physics.h"

namespace cueless {

class BulletShape {
 public:
  explicit BulletShape(const ColliderShape& shape);
  BulletShape(const BulletShape&) = delete;
  BulletShape& operator=(const BulletShape&) = delete;

  btCollisionShape& shape() const { return *root_; }
  bool isSphere() const { return root_->getShapeType() == SPHERE_SHAPE_PROXYTYPE; }
  // Scaled radius of a sphere collider, world units.
  float sphereRadius() const;
  // The object's lossy scale. A sphere stays round and takes the largest axis.
  void setScale(Vec3 scale);

 private:
  btCollisionShape* build(const ColliderShape& shape);
  btCollisionShape* buildCompound(const ColliderShape& shape);
  btCollisionShape* buildTriangleMesh(const ColliderShape& shape);
  template <class T, class... Args>
  T* own(Args&&... args);

  std::vector<std::unique_ptr<btTriangleMesh>> meshes_;
  std::vector<std::unique_ptr<btCollisionShape>> parts_;
  btCollisionShape* root_ = nullptr;
};

}  // namespace cueless
