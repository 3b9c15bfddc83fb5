#pragma once
// A loaded scene: its objects in scene order, their components and moments,
// the running timed sequences and repeated calls.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Physics.h"
#include "core/SceneObject.h"
#include "core/TimedSequence.h"

namespace cueless {

struct Services;

class SequenceScheduler {
 public:
  explicit SequenceScheduler(const Services& services) : services_(services) {}
  ~SequenceScheduler();
  double now() const;
  long frame() const;

  SequenceId start(Component& owner, TimedSequence sequence);
  // A sequence may stop itself (or one that started it): it finishes the step
  // it is in, and its remaining steps are dropped.
  void stop(SequenceId id);
  void stopAll(const Component& owner);
  bool running(SequenceId id) const;
  // The id the next start gives, known before its first step runs.
  SequenceId nextId() const { return nextId_; }
  // Resumes every sequence whose wait has ended (step 5 of the frame).
  void resumeDue();
  std::size_t count() const { return running_.size(); }

 private:
  struct Running {
    SequenceId id;
    const Component* owner;
    TimedSequence::Handle handle;
  };
  // A sequence in the middle of a step; stopped ones are freed when the step ends.
  struct Resuming {
    TimedSequence::Handle handle;
    bool stopped;
  };
  bool due(const Running& r) const;
  void resume(SequenceId id, TimedSequence::Handle handle);
  void finishIfDone(SequenceId id);
  const Services& services_;
  std::vector<Running> running_;
  std::vector<Resuming> resuming_;  // innermost last
  std::vector<SequenceId> due_;     // kept to spare allocations
  SequenceId nextId_ = 1;
};

class Scene {
 public:
  Scene(std::string name, int buildIndex, Services& services);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  Services& services() const { return services_; }
  bool begun() const { return begun_; }
  // The surface the renderer draws as this scene's sky (none: a plain backdrop).
  Surface* sky() const { return sky_; }
  void setSky(Surface* sky) { sky_ = sky; }

  // A live object, last in scene order.
  SceneObject& create(std::string name, SceneObject* parent = nullptr);
  // A template: never live, only copied.
  SceneObject& createTemplate(std::string name);
  // A live copy of a template (or of any object) and of its children; the
  // copy's components are copies of the template's and get onCreate here.
  SceneObject& instantiate(const SceneObject& original, Vec3 position, Quat rotation);
  // Takes effect after the current handler returns.
  void destroy(SceneObject& object);

  const std::vector<SceneObject*>& objects() const { return order_; }
  SceneObject* find(const std::string& name) const;
  SceneObject* findWithTag(const std::string& tag) const;  // active objects only
  std::vector<SceneObject*> findAllWithTag(const std::string& tag) const;
  template <class T>
  T* findObjectOfType() const {
    for (SceneObject* o : order_) {
      if (o->destroyed() || !o->activeInHierarchy()) continue;
      if (T* t = o->get<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType() const {
    std::vector<T*> found;
    for (SceneObject* o : order_) {
      if (o->destroyed() || !o->activeInHierarchy()) continue;
      for (const auto& c : o->components())
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    }
    return found;
  }

  // Timed sequences, owned by their component.
  SequenceId start(Component& owner, TimedSequence sequence) {
    return sequences_.start(owner, std::move(sequence));
  }
  void stop(SequenceId id) { sequences_.stop(id); }
  void stopAll(const Component& owner) { sequences_.stopAll(owner); }
  bool running(SequenceId id) const { return sequences_.running(id); }
  SequenceScheduler& sequences() { return sequences_; }

  // Calls call every `interval` seconds of scaled game time, the first time
  // after `delay` seconds, while the owner lives.
  void invokeRepeating(Component& owner, std::function<void()> call, float delay, float interval);
  void cancelInvokes(const Component& owner);

  // Runtime side: the moments of one frame (DESIGN §2).
  // Creates engine parts, then onCreate in start order, then the wiring checks.
  void begin();
  // Checks the wiring of components created since, then the first frames.
  void runFirstFrames();
  void runPhysicsStep();
  void dispatchPhysicsEvents(const std::vector<PhysicsEvent>& events);
  void runFrame();
  void runTimers();
  void runLateFrame();
  void runOverlay(Overlay& overlay);
  void endFrame();  // drops destroyed objects from the scene order
  // A component handler; removals it asked for take effect when it returns.
  template <class F>
  void call(Component& c, F&& handler) {
    handler(c);
    if (!pendingDestroy_.empty()) flushDestroyed();
  }
  void componentAdded(Component& c);  // a component added to a live object

 private:
  friend class SceneObject;
  // A component that has had its first frame, at its place in the scene
  // order: its object's creation serial, then its place on the object.
  struct Started {
    std::uint64_t serial;
    std::size_t index;
    Component* component;
  };
  struct Invoke {
    unsigned long id;
    const Component* owner;
    std::shared_ptr<const std::function<void()>> call;  // shared: a call may cancel its own timer
    double next;
    float interval;
  };
  template <class F>
  void eachStarted(F&& handler);
  void createComponents(const std::vector<Component*>& created);
  void checkWiring();
  void markStarted(Component& c);
  void logWiring(const Component& c);
  void flushDestroyed();
  void markDestroyed(SceneObject& object);
  SceneObject& copyTree(const SceneObject& original, SceneObject* parent, std::vector<Component*>& created);

  std::string name_;
  int buildIndex_;
  Services& services_;
  bool begun_ = false;
  Surface* sky_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> owned_;  // live, destroyed and templates
  std::vector<SceneObject*> order_;                  // live objects in scene order
  std::vector<SceneObject*> pendingDestroy_;
  std::vector<Component*> pendingFirstFrame_;
  std::vector<Component*> ready_;  // this frame's first frames, kept to spare allocations
  std::vector<Started> started_;   // the walk of every frame's moments
  std::uint64_t nextSerial_ = 1;
  std::vector<Component*> pendingWiring_;  // had onCreate, not yet checked
  std::vector<std::string> wiringLogged_;  // each line once per scene
  std::vector<Invoke> invokes_;
  std::vector<unsigned long> dueInvokes_;  // kept to spare allocations
  unsigned long nextInvokeId_ = 1;
  SequenceScheduler sequences_;
};

}  // namespace cueless
