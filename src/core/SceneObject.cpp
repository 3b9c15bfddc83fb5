/*
 * Implements an object's place in the hierarchy, its pose, and the body and sound source it has
 * while live. Physics and sound are stored as descriptions first; goLive makes the engine parts
 * from them and tearDown releases them. Local pose and scale are what is stored, and world values
 * are worked out through the parents on each call. Setters that change them pass the result on to
 * the body if there is one.
 */
#include "core/SceneObject.h"

#include <algorithm>

#include "core/Scene.h"
#include "core/Services.h"
#include "core/Ui.h"

namespace cueless {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  // Flags are refreshed for the whole subtree first, because syncBodyEnabled reads them.
  refreshActiveInHierarchy();
  syncBodyEnabled();
}

void SceneObject::refreshActiveInHierarchy() {
  activeInHierarchy_ = active_ && (!parent_ || parent_->activeInHierarchy_);
  for (SceneObject* child : children_) child->refreshActiveInHierarchy();
}

void SceneObject::syncBodyEnabled() {
  if (body_) body_->setEnabled(activeInHierarchy() && !destroyed_);
  for (SceneObject* child : children_) child->syncBodyEnabled();
}

// The local pose is kept, so the object's world pose changes with its new parent.
void SceneObject::setParent(SceneObject* parent) {
  if (parent_ == parent) return;
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  refreshActiveInHierarchy();
}

// Depth first: a match deep under the first child wins over a direct second child of that name.
SceneObject* SceneObject::findChild(const std::string& name) const {
  for (SceneObject* child : children_) {
    if (child->name_ == name) return child;
    if (SceneObject* deeper = child->findChild(name)) return deeper;
  }
  return nullptr;
}

void SceneObject::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  if (body_) body_->setPose(position(), rotation());
}

void SceneObject::setLocalRotation(Quat q) {
  localRotation_ = q;
  if (body_) body_->setPose(position(), rotation());
}

void SceneObject::setLocalScale(Vec3 s) {
  localScale_ = s;
  if (body_) body_->setScale(lossyScale());
}

Vec3 SceneObject::position() const {
  if (!parent_) return localPosition_;
  return parent_->transformPoint(localPosition_);
}

Quat SceneObject::rotation() const {
  if (!parent_) return localRotation_;
  return parent_->rotation() * localRotation_;
}

Vec3 SceneObject::lossyScale() const {
  if (!parent_) return localScale_;
  return parent_->lossyScale() * localScale_;
}

// Scales, rotates, then moves: local (1, 0, 0) with scale 2, no rotation and position (5, 0, 0)
// gives (7, 0, 0).
Vec3 SceneObject::transformPoint(Vec3 local) const {
  return position() + rotation() * (lossyScale() * local);
}

void SceneObject::setPosition(Vec3 p) {
  if (!parent_) {
    setLocalPosition(p);
    return;
  }
  const Vec3 scale = parent_->lossyScale();
  const Vec3 local = glm::inverse(parent_->rotation()) * (p - parent_->position());
  // Undoes transformPoint: world x 7 under a parent at 5 with scale 2 gives (7 - 5) / 2 = 1. An
  // axis of zero scale cannot be undone and gives 0.
  setLocalPosition(Vec3(scale.x != 0 ? local.x / scale.x : 0, scale.y != 0 ? local.y / scale.y : 0,
                        scale.z != 0 ? local.z / scale.z : 0));
}

void SceneObject::setRotation(Quat q) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void SceneObject::setPose(Vec3 p, Quat q) {
  if (parent_) {
    setPosition(p);
    setRotation(q);
    return;
  }
  // A root sets both fields first, so the body gets one complete pose instead of two partial
  // updates.
  localPosition_ = p;
  localRotation_ = q;
  if (body_) body_->setPose(p, q);
}

// Unlike setPose, this does not send the pose back to the body.
void SceneObject::applyBodyPose(Vec3 p, Quat q) {
  // Bodies sit on root objects, so the body's pose is the local pose.
  localPosition_ = p;
  localRotation_ = q;
}

void SceneObject::attach(std::unique_ptr<Component> c) {
  // Set before componentAdded, which may run onCreate at once, and that may need the object.
  c->object_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  if (live_) scene_->componentAdded(ref);
}

void SceneObject::attachUi(std::unique_ptr<UiElement> element) {
  element->object_ = this;
  ui_ = std::move(element);
}

void SceneObject::setPhysics(PhysicsDesc desc) {
  physicsDesc_ = std::move(desc);
  // The old body is released before its replacement is made. An object not yet live keeps only the
  // description, for goLive.
  body_.reset();
  if (live_ && scene_->services().physics) {
    body_ = scene_->services().physics->createBody(*this, *physicsDesc_);
    syncBodyEnabled();
  }
}

void SceneObject::setSoundSource(SoundSourceDesc desc) {
  sourceDesc_ = desc;
  source_.reset();
  if (live_ && scene_->services().audio) source_ = scene_->services().audio->createSource(*this, desc);
}

void SceneObject::goLive() {
  if (live_) return;
  live_ = true;
  Services& services = scene_->services();
  if (physicsDesc_ && services.physics) {
    body_ = services.physics->createBody(*this, *physicsDesc_);
    // setLocalScale had no body to tell before now, so an earlier scale is handed over here.
    if (localScale_ != Vec3(1)) body_->setScale(lossyScale());
    syncBodyEnabled();
  }
  if (sourceDesc_ && services.audio) {
    source_ = services.audio->createSource(*this, *sourceDesc_);
    // Plays only on going live; setSoundSource on a live object makes the source without starting
    // it.
    if (sourceDesc_->playOnAwake && sourceDesc_->clip) source_->play();
  }
}

// May run twice, on destruction and again when the scene ends; the second run finds nothing left
// to release.
void SceneObject::tearDown() {
  if (source_) source_->stop();
  source_.reset();
  body_.reset();
  live_ = false;
}

// Copies neither name, parent nor children, which Scene::copyTree handles. It must run before
// goLive, which builds from the descriptions copied here.
void SceneObject::copyFrom(const SceneObject& other) {
  tag_ = other.tag_;
  active_ = other.active_;
  refreshActiveInHierarchy();
  localPosition_ = other.localPosition_;
  localRotation_ = other.localRotation_;
  localScale_ = other.localScale_;
  physicsDesc_ = other.physicsDesc_;
  sourceDesc_ = other.sourceDesc_;
  renderer_ = other.renderer_;
  camera_ = other.camera_;
  glow_ = other.glow_;
  if (other.ui_) attachUi(other.ui_->clone());
  for (const auto& c : other.components_) {
    auto copy = c->clone();
    copy->object_ = this;
    // A copy of a started component still needs its own first frame.
    copy->started_ = false;
    // Added directly, not through attach, so onCreate waits until the whole tree is copied.
    components_.push_back(std::move(copy));
  }
}

}  // namespace cueless
