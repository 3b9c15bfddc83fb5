#include "engine/physics/BulletBody.h"

#include <algorithm>

#include "core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletPhysicsWorld.h"

namespace cueless {

namespace {
// Bullet's default sleep speeds (0.8 units/s, 1 rad/s) would stop a slowly
// rolling ball dead; these only put balls that have all but stopped to sleep.
constexpr float kSleepLinear = 0.05f;  // units/s
constexpr float kSleepAngular = 0.1f;  // radians/s
// Continuous collision for spheres: sweep when a substep moves the ball more
// than half its radius, with a sphere a little smaller than the ball so that
// it does not catch on the bed it rolls over.
constexpr float kCcdThreshold = 0.5f;    // of the radius
constexpr float kCcdSweptRadius = 0.9f;  // of the radius

const btVector3 kZero(0, 0, 0);
}  // namespace

BulletBody::BulletBody(BulletPhysicsWorld& world, SceneObject& owner, const PhysicsDesc& desc,
                       std::uint32_t id)
    : world_(world),
      owner_(owner),
      id_(id),
      rigid_(desc.dynamic || desc.kinematic),
      trigger_(desc.isTrigger),
      holdsBeyond_(desc.isTrigger ? desc.holdsBeyond : std::nullopt),
      continuous_(desc.continuous),
      kinematic_(desc.kinematic),
      mass_(desc.mass),
      drag_(desc.drag),
      angularDrag_(desc.angularDrag),
      maxAngularVelocity_(desc.maxAngularVelocity),
      shape_(desc.shape) {
  const Vec3 scale = owner.lossyScale();
  if (scale != Vec3(1)) shape_.setScale(scale);

  const PhysicsMaterial& m = desc.material;
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &shape_.shape());
  info.m_startWorldTransform = toBt(owner.position(), owner.rotation());
  info.m_friction = m.friction;
  info.m_restitution = m.restitution;
  // Bullet skips rolling resistance unless spinning friction is set as well.
  info.m_rollingFriction = m.rollingFriction;
  info.m_spinningFriction = m.spinningFriction > 0 ? m.spinningFriction : m.rollingFriction;
  info.m_linearDamping = 0;  // drag is ours, applied each step
  info.m_angularDamping = 0;
  info.m_linearSleepingThreshold = kSleepLinear;
  info.m_angularSleepingThreshold = kSleepAngular;
  rigidBody_ = std::make_unique<btRigidBody>(info);
  rigidBody_->setUserPointer(this);
  if (trigger_)
    rigidBody_->setCollisionFlags(rigidBody_->getCollisionFlags() |
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (!desc.useGravity) {
    rigidBody_->setFlags(rigidBody_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigidBody_->setGravity(kZero);
  }
  applyMotionKind();
  applyContinuous();
  lastFinitePose_ = rigidBody_->getWorldTransform();
  world_.dynamics().addRigidBody(rigidBody_.get());
  inWorld_ = true;
}

BulletBody::~BulletBody() {
  if (inWorld_) world_.dynamics().removeRigidBody(rigidBody_.get());
  world_.release(*this);
}

Vec3 BulletBody::velocity() const { return fromBt(rigidBody_->getLinearVelocity()); }

void BulletBody::setVelocity(Vec3 v) {
  if (!simulated()) return;
  rigidBody_->setLinearVelocity(toBt(v));
  wake();
}

Vec3 BulletBody::angularVelocity() const { return fromBt(rigidBody_->getAngularVelocity()); }

void BulletBody::setAngularVelocity(Vec3 w) {
  if (!simulated()) return;
  rigidBody_->setAngularVelocity(toBt(w));
  wake();
}

void BulletBody::setMass(float mass) {
  mass_ = mass;
  if (!simulated()) return;
  applyMass();
  wake();
}

Vec3 BulletBody::position() const { return fromBt(rigidBody_->getWorldTransform().getOrigin()); }

Quat BulletBody::rotation() const { return fromBt(rigidBody_->getWorldTransform().getRotation()); }

void BulletBody::setPose(Vec3 position, Quat rotation) {
  // Sets the interpolation pose too, so the next step starts from here.
  rigidBody_->setCenterOfMassTransform(toBt(position, rotation));
  refreshBroadphase();
  if (simulated()) wake();
}

void BulletBody::setScale(Vec3 scale) {
  shape_.setScale(scale);
  applyMass();
  applyContinuous();
  refreshBroadphase();
  if (simulated()) wake();
}

void BulletBody::addForce(Vec3 force, ForceMode mode) {
  if (!simulated()) return;
  switch (mode) {
    case ForceMode::Force:
      pendingAcceleration_ += force / mass_;
      break;
    case ForceMode::Acceleration:
      pendingAcceleration_ += force;
      break;
    case ForceMode::Impulse:
      rigidBody_->setLinearVelocity(rigidBody_->getLinearVelocity() + toBt(force / mass_));
      break;
    case ForceMode::VelocityChange:
      rigidBody_->setLinearVelocity(rigidBody_->getLinearVelocity() + toBt(force));
      break;
  }
  wake();  // a sleeping body would drop the force
}

void BulletBody::setKinematic(bool kinematic) {
  if (!rigid_ || kinematic == kinematic_) return;
  kinematic_ = kinematic;
  // Bullet files static and moving bodies apart: take it out to switch.
  if (inWorld_) world_.dynamics().removeRigidBody(rigidBody_.get());
  applyMotionKind();
  if (inWorld_) world_.dynamics().addRigidBody(rigidBody_.get());
}

void BulletBody::setEnabled(bool enabled) {
  if (enabled == inWorld_) return;
  inWorld_ = enabled;
  if (!enabled) {
    world_.dynamics().removeRigidBody(rigidBody_.get());
    world_.forgetContacts(*this);
    return;
  }
  world_.dynamics().addRigidBody(rigidBody_.get());
  if (simulated()) wake();
}

void BulletBody::beginStep(float dt) {
  btRigidBody& rb = *rigidBody_;
  stepStartVelocity_ = fromBt(rb.getLinearVelocity());
  awakeAtStepStart_ = rb.isActive();
  if (!simulated()) return;
  const btVector3 v = rb.getLinearVelocity() + toBt(pendingAcceleration_ * dt);
  pendingAcceleration_ = Vec3(0);
  rb.setLinearVelocity(v / (1 + drag_ * dt));
  rb.setAngularVelocity(rb.getAngularVelocity() / (1 + angularDrag_ * dt));
  clampAngularVelocity();
}

void BulletBody::clampAngularVelocity() {
  if (!simulated()) return;
  const btVector3 w = rigidBody_->getAngularVelocity();
  const float limit = std::max(maxAngularVelocity_, 0.0f);
  const float length = w.length();
  if (length > limit) rigidBody_->setAngularVelocity(w * (limit / length));
}

bool BulletBody::recoverIfNonFinite() {
  btRigidBody& rb = *rigidBody_;
  const bool posed = isFinite(rb.getWorldTransform());
  if (posed) lastFinitePose_ = rb.getWorldTransform();
  if (posed && isFinite(rb.getLinearVelocity()) && isFinite(rb.getAngularVelocity())) return false;
  rb.setLinearVelocity(kZero);
  rb.setAngularVelocity(kZero);
  rb.clearForces();
  pendingAcceleration_ = Vec3(0);
  stepStartVelocity_ = Vec3(0);
  rb.setCenterOfMassTransform(lastFinitePose_);
  refreshBroadphase();
  return true;
}

void BulletBody::publishPose() const {
  const btTransform& pose = rigidBody_->getWorldTransform();
  owner_.applyBodyPose(fromBt(pose.getOrigin()), fromBt(pose.getRotation()));
}

void BulletBody::applyMass() {
  btRigidBody& rb = *rigidBody_;
  btVector3 inertia = kZero;
  if (!simulated()) {
    rb.setMassProps(0, inertia);  // infinite mass: static or moved by the game
  } else {
    shape_.shape().calculateLocalInertia(mass_, inertia);
    rb.setMassProps(mass_, inertia);
  }
  rb.updateInertiaTensor();
}

void BulletBody::applyMotionKind() {
  btRigidBody& rb = *rigidBody_;
  int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rb.setCollisionFlags(flags);
  applyMass();
  if (kinematic_) {
    rb.setLinearVelocity(kZero);
    rb.setAngularVelocity(kZero);
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else if (rigid_) {
    rb.forceActivationState(ACTIVE_TAG);
    wake();
  }
}

void BulletBody::applyContinuous() {
  if (!continuous_ || !shape_.isSphere()) return;
  const float radius = shape_.sphereRadius();
  rigidBody_->setCcdMotionThreshold(radius * kCcdThreshold);
  rigidBody_->setCcdSweptSphereRadius(radius * kCcdSweptRadius);
}

void BulletBody::refreshBroadphase() {
  // A pose that is not finite would poison the broadphase; the next step resets it.
  if (inWorld_ && isFinite(rigidBody_->getWorldTransform()))
    world_.dynamics().updateSingleAabb(rigidBody_.get());
}

void BulletBody::wake() { rigidBody_->activate(true); }

}  // namespace cueless
