#pragma once
// An object of a scene: name, tag, active flag, transform, components and the
// engine parts it carries (physics, sound source, renderer, UI element, camera).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Audio.h"
#include "core/Component.h"
#include "core/Math.h"
#include "core/Physics.h"
#include "core/Render.h"

namespace cueless {

class Scene;
class UiElement;

class SceneObject {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  Scene& scene() const { return *scene_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(const std::string& tag) const { return tag_ == tag; }
  static constexpr const char* kUntagged = "Untagged";

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);
  bool destroyed() const { return destroyed_; }
  bool isTemplate() const { return template_; }

  // Transform. Local values are relative to the parent.
  SceneObject* parent() const { return parent_; }
  void setParent(SceneObject* parent);
  const std::vector<SceneObject*>& children() const { return children_; }
  SceneObject* findChild(const std::string& name) const;  // direct or deeper
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);
  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat q);
  void setPose(Vec3 position, Quat rotation);
  Vec3 lossyScale() const;
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 transformPoint(Vec3 local) const;

  // Components.
  template <class T, class... Args>
  T& add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <class T>
  T* get() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Physics: the description is kept for copies; the body exists while the object is live.
  void setPhysics(PhysicsDesc desc);
  const std::optional<PhysicsDesc>& physicsDesc() const { return physicsDesc_; }
  Body* body() const { return body_ && body_->isDynamic() ? body_.get() : nullptr; }
  Body* collider() const { return body_.get(); }
  // Physics side: the body moved; the transform follows without moving it back.
  void applyBodyPose(Vec3 position, Quat rotation);

  void setSoundSource(SoundSourceDesc desc);
  SoundSource* source() const { return source_.get(); }

  void setRenderer(MeshRenderer renderer) { renderer_ = std::move(renderer); }
  MeshRenderer* renderer() { return renderer_ ? &*renderer_ : nullptr; }
  const MeshRenderer* renderer() const { return renderer_ ? &*renderer_ : nullptr; }

  void setCamera(Camera camera) { camera_ = camera; }
  Camera* camera() { return camera_ ? &*camera_ : nullptr; }
  const Camera* camera() const { return camera_ ? &*camera_ : nullptr; }

  void setGlow(Glow glow) { glow_ = glow; }
  Glow* glow() { return glow_ ? &*glow_ : nullptr; }
  const Glow* glow() const { return glow_ ? &*glow_ : nullptr; }

  template <class T>
  T& setUi(std::unique_ptr<T> element) {
    T& ref = *element;
    attachUi(std::move(element));
    return ref;
  }
  UiElement* ui() const { return ui_.get(); }
  template <class T>
  T* uiAs() const {
    return dynamic_cast<T*>(ui_.get());
  }

 private:
  friend class Scene;
  void attach(std::unique_ptr<Component> c);
  void attachUi(std::unique_ptr<UiElement> element);
  void goLive();                    // creates the engine parts
  void tearDown();                  // releases the engine parts
  void syncBodyEnabled();           // bodies of inactive objects leave the world
  void refreshActiveInHierarchy();  // after its own or a parent's flag or parent changed
  void copyFrom(const SceneObject& other);

  Scene* scene_;
  std::string name_;
  std::string tag_ = kUntagged;
  bool active_ = true;
  bool activeInHierarchy_ = true;  // active_ here and up the parent chain, kept as they change
  bool destroyed_ = false;
  bool template_ = false;
  bool live_ = false;
  std::uint64_t serial_ = 0;  // place in the scene order, given at creation
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  Vec3 localPosition_{0};
  Quat localRotation_ = identityQuat();
  Vec3 localScale_{1};
  std::vector<std::unique_ptr<Component>> components_;
  std::optional<PhysicsDesc> physicsDesc_;
  std::unique_ptr<Body> body_;
  std::optional<SoundSourceDesc> sourceDesc_;
  std::unique_ptr<SoundSource> source_;
  std::optional<MeshRenderer> renderer_;
  std::optional<Camera> camera_;
  std::optional<Glow> glow_;
  std::unique_ptr<UiElement> ui_;
};

}  // namespace cueless
