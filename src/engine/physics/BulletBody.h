#pragma once
// The physics of one scene object on Bullet: a static collider, a trigger
// zone, or a dynamic or kinematic body. The rigid body's user pointer is this
// object, so contacts and ray hits name the owner.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

#include "core/Physics.h"
#include "engine/physics/BulletShape.h"

namespace cueless {

class BulletPhysicsWorld;

class BulletBody final : public Body {
 public:
  BulletBody(BulletPhysicsWorld& world, SceneObject& owner, const PhysicsDesc& desc, std::uint32_t id);
  ~BulletBody() override;
  BulletBody(const BulletBody&) = delete;
  BulletBody& operator=(const BulletBody&) = delete;

  bool isDynamic() const override { return rigid_; }
  Vec3 velocity() const override;
  void setVelocity(Vec3 v) override;
  Vec3 angularVelocity() const override;
  void setAngularVelocity(Vec3 w) override;
  float drag() const override { return drag_; }
  void setDrag(float drag) override { drag_ = drag; }
  float mass() const override { return mass_; }
  void setMass(float mass) override;
  float maxAngularVelocity() const override { return maxAngularVelocity_; }
  void setMaxAngularVelocity(float w) override { maxAngularVelocity_ = w; }
  Vec3 position() const override;
  Quat rotation() const override;
  void setPose(Vec3 position, Quat rotation) override;
  void setScale(Vec3 scale) override;
  void addForce(Vec3 force, ForceMode mode) override;
  void setKinematic(bool kinematic) override;
  bool kinematic() const override { return kinematic_; }
  void setEnabled(bool enabled) override;

  // World side.
  SceneObject& owner() const { return owner_; }
  std::uint32_t id() const { return id_; }
  bool isTrigger() const { return trigger_; }
  const std::optional<WorldBox>& holdsBeyond() const { return holdsBeyond_; }
  bool inWorld() const { return inWorld_; }
  bool simulated() const { return rigid_ && !kinematic_; }  // moved by the solver
  btRigidBody& rigidBody() { return *rigidBody_; }
  const btRigidBody& rigidBody() const { return *rigidBody_; }
  // Start of a fixed step of dt seconds: keeps the velocity for the step's
  // contacts, then adds the pending forces and applies drag.
  void beginStep(float dt);
  void clampAngularVelocity();
  Vec3 stepStartVelocity() const { return stepStartVelocity_; }
  // False for a body that slept through the whole step: its owner still stands where it does.
  bool movedThisStep() const { return awakeAtStepStart_ || rigidBody_->isActive(); }
  // Puts a body that turned non-finite back on its last finite pose, at rest.
  // True when it had to.
  bool recoverIfNonFinite();
  void publishPose() const;  // the owner's transform follows the body

 private:
  void applyMass();
  void applyMotionKind();
  void applyContinuous();
  void refreshBroadphase();
  void wake();

  BulletPhysicsWorld& world_;
  SceneObject& owner_;
  const std::uint32_t id_;
  const bool rigid_;
  const bool trigger_;
  const std::optional<WorldBox> holdsBeyond_;
  const bool continuous_;
  bool kinematic_;
  bool inWorld_ = false;
  float mass_;
  float drag_;
  float angularDrag_;
  float maxAngularVelocity_;
  Vec3 pendingAcceleration_{0};  // from Force and Acceleration, units/s²
  Vec3 stepStartVelocity_{0};
  bool awakeAtStepStart_ = true;
  BulletShape shape_;
  std::unique_ptr<btRigidBody> rigidBody_;
  btTransform lastFinitePose_;
};

}  // namespace cueless
