#pragma once
// The game's physics on Bullet. Gravity 9.81 units/s² down; each fixed step
// runs as four Bullet substeps, and its contact and zone events come out
// once, at the end of the step. Bullet combines two materials by multiplying
// their friction and their restitution.
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Physics.h"
#include "engine/physics/ContactTracker.h"

namespace cueless {

class BulletBody;

class BulletPhysicsWorld final : public PhysicsWorld {
 public:
  static constexpr int kSubsteps = 4;
  static constexpr float kGravity = 9.81f;  // units/s²
  // The contact solver's passes a substep (Bullet's default 10): the
  // cushions, pockets and break hold the same, and a break's step costs a
  // tenth less. Four passes left the rack 3 % less lively just after the
  // break (docs/PERFORMANCE.md).
  static constexpr int kSolverIterations = 6;
  // Bullet's pools, sized for a pool table: a game holds at most about 60
  // contact manifolds and 100 collision algorithms at once (a break, the
  // icy level's snowballs); past the pool Bullet takes each from the heap.
  // Bullet's own default, 4,096 of each, keeps 4.4 MB resident.
  static constexpr int kManifoldPool = 256;   // manifolds, 880 bytes each
  static constexpr int kAlgorithmPool = 256;  // collision algorithms, 192 bytes each

  BulletPhysicsWorld();
  ~BulletPhysicsWorld() override;
  BulletPhysicsWorld(const BulletPhysicsWorld&) = delete;
  BulletPhysicsWorld& operator=(const BulletPhysicsWorld&) = delete;

  std::unique_ptr<Body> createBody(SceneObject& owner, const PhysicsDesc& desc) override;
  void step(float dt, std::vector<PhysicsEvent>& events) override;
  std::optional<RayHit> raycastDown(Vec3 origin, float maxDistance,
                                    const SceneObject* ignore = nullptr) override;
  int takeNonFiniteResets() override;
  // The bytes Bullet's two pools hold, used or not.
  std::size_t poolBytes() const;

  // Body side.
  btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }
  void forgetContacts(const BulletBody& body) { contacts_.forget(body); }
  void release(const BulletBody& body);  // the body is going away

 private:
  void recover(BulletBody& body);

  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox_, boxSphere_;  // outlive the dispatcher
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
  std::vector<BulletBody*> bodies_;  // in creation order, in the world or not
  ContactTracker contacts_;
  std::uint32_t nextId_ = 1;
  int nonFiniteResets_ = 0;
};

}  // namespace cueless
