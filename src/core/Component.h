#pragma once
// The base of every game component and the moments the engine calls it at.
#include <memory>
#include <string_view>

#include "core/Math.h"

namespace cueless {

class SceneObject;
class Scene;
struct Services;
class FieldVisitor;
class Overlay;

// A body of this component's object began touching another body.
struct Contact {
  SceneObject* other = nullptr;
  Vec3 relativeVelocity{0};  // this body's velocity minus the other's, before the step
};

// A pointer (touch finger or mouse) on a UI element. Screen pixels, origin bottom left.
struct PointerEvent {
  int fingerId = 0;
  Vec2 position{0};
};

// Start-order priorities: lower runs first, equal ones keep scene order. A
// component that others read at their start takes an earlier tier and says
// why where it does.
namespace startOrder {
constexpr int kFirst = -100;
constexpr int kEarly = -50;
constexpr int kDefault = 0;
}  // namespace startOrder

class Component {
 public:
  virtual ~Component() = default;

  // The class name as the state dump shows it.
  virtual std::string_view typeName() const = 0;
  virtual std::unique_ptr<Component> clone() const = 0;
  virtual int startPriority() const { return startOrder::kDefault; }

  virtual void onCreate() {}
  virtual void onFirstFrame() {}
  virtual void onFrame() {}
  virtual void onPhysicsStep() {}
  virtual void onLateFrame() {}
  virtual void onContact(const Contact&) {}
  virtual void onZoneEnter(SceneObject&) {}
  virtual void onZoneExit(SceneObject&) {}
  virtual void onPress(const PointerEvent&) {}
  virtual void onMove(const PointerEvent&) {}
  virtual void onRelease(const PointerEvent&) {}
  virtual void onOverlayDraw(Overlay&) {}

  // Every field the state dump shows and every reference the component must
  // have once onCreate has run, in one list (core/FieldVisitor.h); the scene
  // logs each required reference that is unset (docs/ARCHITECTURE.md, Fields).
  virtual void visitFields(FieldVisitor&) const {}

  bool enabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  // Enabled, on a live object that is active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  bool destroyed() const { return destroyed_; }

  SceneObject& object() const { return *object_; }
  Scene& scene() const;
  Services& services() const;

 protected:
  Component() = default;
  Component(const Component& other) : enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool started_ = false;
  bool destroyed_ = false;
};

// Gives a component class its type name and its copy for template instances.
template <class Derived>
class ComponentOf : public Component {
 public:
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace cueless
