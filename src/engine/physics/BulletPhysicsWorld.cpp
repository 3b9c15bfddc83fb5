#include "engine/physics/BulletPhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <LinearMath/btPoolAllocator.h>

#include <algorithm>
#include <utility>

#include "engine/physics/BulletBody.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/SeamlessTops.h"

namespace cueless {

namespace {
// The closest hit along a ray that passes through trigger zones and through
// the caster's own collider.
class DownRay : public btCollisionWorld::ClosestRayResultCallback {
 public:
  DownRay(const btVector3& from, const btVector3& to, const SceneObject* ignore)
      : ClosestRayResultCallback(from, to), ignore_(ignore) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!object->hasContactResponse()) return false;
    const auto* body = static_cast<const BulletBody*>(object->getUserPointer());
    return body && &body->owner() != ignore_;
  }

 private:
  const SceneObject* ignore_;
};

btDefaultCollisionConstructionInfo poolsForATable() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = BulletPhysicsWorld::kManifoldPool;
  info.m_defaultMaxCollisionAlgorithmPoolSize = BulletPhysicsWorld::kAlgorithmPool;
  return info;
}

std::size_t bytesOf(const btPoolAllocator& pool) {
  return static_cast<std::size_t>(pool.getMaxCount()) * static_cast<std::size_t>(pool.getElementSize());
}
}  // namespace

BulletPhysicsWorld::BulletPhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>(poolsForATable())),
      sphereBox_(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()),
      boxSphere_(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          configuration_.get())) {
  // A ball meets the table's boxes in closed form: every substep gives it a
  // fresh contact with each box it touches, which the seamless tops shape.
  boxSphere_->m_swapped = true;
  dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBox_.get());
  dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSphere_.get());
  dynamics_->setGravity(btVector3(0, -kGravity, 0));
  // Only moving bodies get new bounds each substep: a static one moves only
  // through BulletBody::setPose, which refreshes its bounds itself.
  dynamics_->setForceUpdateAllAabbs(false);
  // A fast ball meets a cushion through a predictive contact; without this
  // it would lose a third of its bounce there.
  dynamics_->setApplySpeculativeContactRestitution(true);
  btContactSolverInfo& solver = dynamics_->getSolverInfo();
  // Every overlap is pushed apart on the side, never through the velocity:
  // otherwise a slow ball sunk a little into a cushion comes back faster
  // than its restitution gives (0.9 of 2 units/s in place of 0.78).
  solver.m_splitImpulsePenetrationThreshold = 0;
  // A ball grazing a cushion (0.17 units/s into it at 2 units/s and 85
  // degrees) still bounces; gravity's pull over a substep stays below it.
  solver.m_restitutionVelocityThreshold = 0.05f;
  solver.m_numIterations = kSolverIterations;
  installSeamlessTops();
}

BulletPhysicsWorld::~BulletPhysicsWorld() = default;

std::unique_ptr<Body> BulletPhysicsWorld::createBody(SceneObject& owner, const PhysicsDesc& desc) {
  auto body = std::make_unique<BulletBody>(*this, owner, desc, nextId_++);
  markSeamless(body->rigidBody());
  // Static colliders act only once touched: Bullet would otherwise brake a
  // slow ball at a cushion before it arrives and drop most of its bounce.
  if (!desc.dynamic && !desc.kinematic) body->rigidBody().setContactProcessingThreshold(0);
  bodies_.push_back(body.get());
  return body;
}

void BulletPhysicsWorld::release(const BulletBody& body) {
  contacts_.forget(body);
  std::erase(bodies_, &body);
}

void BulletPhysicsWorld::recover(BulletBody& body) {
  if (body.recoverIfNonFinite()) ++nonFiniteResets_;
}

void BulletPhysicsWorld::step(float dt, std::vector<PhysicsEvent>& events) {
  if (!(dt > 0)) return;
  contacts_.beginStep();
  for (BulletBody* body : bodies_) {
    if (!body->inWorld()) continue;
    body->beginStep(dt);
    recover(*body);
  }
  // Substeps of our own, so that contacts are read and bodies checked after
  // each: a bounce may begin and end inside one fixed step.
  const float substep = dt / kSubsteps;
  for (int i = 0; i < kSubsteps; ++i) {
    dynamics_->stepSimulation(substep, 0, substep);
    for (BulletBody* body : bodies_) {
      // A sleeping body did not move in the substep: nothing to clamp or check.
      if (!body->inWorld() || !body->simulated() || !body->rigidBody().isActive()) continue;
      body->clampAngularVelocity();
      recover(*body);
    }
    contacts_.scan(*dynamics_, bodies_);
  }
  contacts_.finishStep(events);
  for (const BulletBody* body : bodies_)
    if (body->inWorld() && body->simulated() && body->movedThisStep()) body->publishPose();
}

std::optional<RayHit> BulletPhysicsWorld::raycastDown(Vec3 origin, float maxDistance,
                                                      const SceneObject* ignore) {
  if (!(maxDistance > 0)) return std::nullopt;
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin - Vec3(0, maxDistance, 0));
  DownRay ray(from, to, ignore);
  dynamics_->rayTest(from, to, ray);
  if (!ray.hasHit()) return std::nullopt;
  const auto* body = static_cast<const BulletBody*>(ray.m_collisionObject->getUserPointer());
  return RayHit{&body->owner(), fromBt(ray.m_hitPointWorld), fromBt(ray.m_hitNormalWorld.normalized()),
                ray.m_closestHitFraction * maxDistance};
}

std::size_t BulletPhysicsWorld::poolBytes() const {
  return bytesOf(*configuration_->getPersistentManifoldPool()) +
         bytesOf(*configuration_->getCollisionAlgorithmPool());
}

int BulletPhysicsWorld::takeNonFiniteResets() { return std::exchange(nonFiniteResets_, 0); }

}  // namespace cueless
