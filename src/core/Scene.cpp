/*
 * Keeps a scene's objects and takes their components through creation, first frame, per-frame
 * handlers and removal. Objects stay in owned_ until the scene itself goes, so raw pointers in the
 * other lists stay readable after a removal. begin() runs onCreate for what was built before it;
 * later objects go through create() or instantiate(). New components wait in pendingFirstFrame_
 * until runFirstFrames() enters them in started_, the list the frame handlers walk. destroy() just
 * queues an object: the queue is flushed when a handler returns, and endFrame() prunes the lists.
 */
#include "core/Scene.h"

#include <algorithm>

#include "core/Services.h"
#include "core/Ui.h"
#include "core/Wiring.h"

namespace cueless {

namespace {
// Stable, so components of equal priority keep the order they were gathered in.
void sortByStartOrder(std::vector<Component*>& components) {
  std::stable_sort(components.begin(), components.end(), [](const Component* a, const Component* b) {
    return a->startPriority() < b->startPriority();
  });
}
}  // namespace

Scene::Scene(std::string name, int buildIndex, Services& services)
    : name_(std::move(name)), buildIndex_(buildIndex), services_(services), sequences_(services) {}

Scene::~Scene() {
  // Sequences and timers go first: they may point into components.
  invokes_.clear();
  for (auto& o : owned_)
    for (const auto& c : o->components()) sequences_.stopAll(*c);
  for (auto& o : owned_) o->tearDown();
}

SceneObject& Scene::create(std::string name, SceneObject* parent) {
  owned_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& object = *owned_.back();
  object.serial_ = nextSerial_++;
  order_.push_back(&object);
  object.setParent(parent);
  if (begun_) object.goLive();
  return object;
}

SceneObject& Scene::createTemplate(std::string name) {
  owned_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& object = *owned_.back();
  // A template gets no serial and no place in order_, so begin() and the find functions pass it
  // by.
  object.template_ = true;
  return object;
}

SceneObject& Scene::copyTree(const SceneObject& original, SceneObject* parent,
                             std::vector<Component*>& created) {
  SceneObject& copy = create(original.name(), parent);
  copy.copyFrom(original);
  for (const auto& c : copy.components()) created.push_back(c.get());
  for (const SceneObject* child : original.children()) copyTree(*child, &copy, created);
  return copy;
}

SceneObject& Scene::instantiate(const SceneObject& original, Vec3 position, Quat rotation) {
  std::vector<Component*> created;
  const bool wasBegun = begun_;
  begun_ = false;  // the copy goes live once it is whole
  SceneObject& copy = copyTree(original, nullptr, created);
  begun_ = wasBegun;
  // The pose is set before goLive() and onCreate run, so both see the copy where it was asked for.
  copy.localPosition_ = position;
  copy.localRotation_ = rotation;
  if (begun_) {
    std::vector<SceneObject*> tree{&copy};
    // The list grows while it is walked, hence the index. Parents go live before their children,
    // and the whole tree before the first onCreate.
    for (std::size_t i = 0; i < tree.size(); ++i)
      for (SceneObject* child : tree[i]->children()) tree.push_back(child);
    for (SceneObject* o : tree) o->goLive();
    createComponents(created);
  }
  return copy;
}

void Scene::begin() {
  begun_ = true;
  // A copy, so that an object created during the walk cannot upset it by growing order_; with
  // begun_ already true, create() makes that object live itself.
  std::vector<SceneObject*> objects = order_;
  std::vector<Component*> created;
  for (SceneObject* o : objects) {
    o->goLive();
    for (const auto& c : o->components()) created.push_back(c.get());
  }
  sortByStartOrder(created);
  createComponents(created);
  checkWiring();
}

void Scene::createComponents(const std::vector<Component*>& created) {
  for (Component* c : created) {
    if (c->destroyed()) continue;
    // Queued before onCreate, so whatever onCreate makes lands behind its maker.
    pendingFirstFrame_.push_back(c);
    call(*c, [](Component& x) { x.onCreate(); });
    pendingWiring_.push_back(c);
  }
}

void Scene::checkWiring() {
  for (const Component* c : pendingWiring_)
    if (!c->destroyed()) logWiring(*c);
  pendingWiring_.clear();
}

void Scene::logWiring(const Component& c) {
  if (!services_.log) return;
  WiringCheck check;
  c.visitFields(check);
  for (std::string_view field : check.missing()) {
    std::string line = wiringLine(c, field);
    if (std::find(wiringLogged_.begin(), wiringLogged_.end(), line) != wiringLogged_.end()) continue;
    services_.log->write(line);
    wiringLogged_.push_back(std::move(line));
  }
}

void Scene::componentAdded(Component& c) {
  if (!begun_) return;
  createComponents({&c});
}

void Scene::destroy(SceneObject& object) {
  if (object.destroyed() || object.isTemplate()) return;
  if (std::find(pendingDestroy_.begin(), pendingDestroy_.end(), &object) == pendingDestroy_.end())
    pendingDestroy_.push_back(&object);
}

void Scene::markDestroyed(SceneObject& object) {
  // An object can be reached twice, on its own and through its parent; the flag is set before the
  // teardown, so the second visit ends here.
  if (object.destroyed_) return;
  object.destroyed_ = true;
  for (const auto& c : object.components()) {
    c->destroyed_ = true;
    sequences_.stopAll(*c);
    cancelInvokes(*c);
  }
  object.tearDown();
  for (SceneObject* child : object.children()) markDestroyed(*child);
}

void Scene::flushDestroyed() {
  while (!pendingDestroy_.empty()) {
    std::vector<SceneObject*> batch;
    // Removals queued during the teardown go to the emptied list, not into the batch being walked,
    // and the outer loop takes them next.
    batch.swap(pendingDestroy_);
    for (SceneObject* o : batch) markDestroyed(*o);
  }
}

void Scene::endFrame() {
  flushDestroyed();
  std::erase_if(order_, [](const SceneObject* o) { return o->destroyed(); });
  std::erase_if(pendingFirstFrame_, [](const Component* c) { return c->destroyed(); });
  std::erase_if(started_, [](const Started& s) { return s.component->destroyed(); });
}

SceneObject* Scene::find(const std::string& name) const {
  for (SceneObject* o : order_)
    if (!o->destroyed() && o->name() == name) return o;
  return nullptr;
}

SceneObject* Scene::findWithTag(const std::string& tag) const {
  for (SceneObject* o : order_)
    if (!o->destroyed() && o->activeInHierarchy() && o->tag() == tag) return o;
  return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(const std::string& tag) const {
  std::vector<SceneObject*> found;
  for (SceneObject* o : order_)
    if (!o->destroyed() && o->activeInHierarchy() && o->tag() == tag) found.push_back(o);
  return found;
}

void Scene::invokeRepeating(Component& owner, std::function<void()> call, float delay, float interval) {
  invokes_.push_back({nextInvokeId_++, &owner, std::make_shared<const std::function<void()>>(std::move(call)),
                      services_.clock.preciseTime() + delay, interval});
}

void Scene::cancelInvokes(const Component& owner) {
  std::erase_if(invokes_, [&](const Invoke& i) { return i.owner == &owner; });
}

void Scene::runFirstFrames() {
  // Components made by last frame's handlers are checked once their maker has
  // had its say (an instance's fields may be set right after instantiate).
  checkWiring();
  ready_.clear();
  std::erase_if(pendingFirstFrame_, [this](Component* c) {
    // An inactive or disabled component stays queued and gets its first frame once it is active.
    if (!c->isActiveAndEnabled()) return false;
    ready_.push_back(c);
    return true;
  });
  if (ready_.empty()) return;
  sortByStartOrder(ready_);
  for (Component* c : ready_) {
    // Only destruction is checked again: a component disabled by an earlier first frame in this
    // batch still gets its own. Components made by these handlers wait for the next call.
    if (c->destroyed()) continue;
    markStarted(*c);
    call(*c, [](Component& x) { x.onFirstFrame(); });
  }
}

void Scene::markStarted(Component& c) {
  c.started_ = true;
  const auto& siblings = c.object_->components();
  const auto at =
      std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == &c; });
  const Started entry{c.object_->serial_, static_cast<std::size_t>(at - siblings.begin()), &c};
  const auto before = [](const Started& x, const Started& y) {
    return x.serial != y.serial ? x.serial < y.serial : x.index < y.index;
  };
  // Keeps the list in scene order however late a component starts: with (serial, index) entries
  // (3,0), (3,1), (7,0), a late (5,0) goes in before (7,0). Start priority plays no part here.
  started_.insert(std::upper_bound(started_.begin(), started_.end(), entry, before), entry);
}

template <class F>
void Scene::eachStarted(F&& handler) {
  // By index: a handler starts nothing, but it may destroy or deactivate what comes later.
  for (std::size_t i = 0; i < started_.size(); ++i) {
    Component& c = *started_[i].component;
    if (c.isActiveAndEnabled()) call(c, handler);
  }
}

void Scene::runPhysicsStep() {
  eachStarted([](Component& c) { c.onPhysicsStep(); });
}

void Scene::runFrame() {
  eachStarted([](Component& c) { c.onFrame(); });
}

void Scene::runLateFrame() {
  eachStarted([](Component& c) { c.onLateFrame(); });
}

void Scene::runOverlay(Overlay& overlay) {
  eachStarted([&](Component& c) { c.onOverlayDraw(overlay); });
}

void Scene::runTimers() {
  sequences_.resumeDue();
  // Removals still queued by the sequences take effect before due timers are gathered, so a
  // destroyed owner's timers are already gone.
  flushDestroyed();
  // The microsecond of slack keeps rounding from delaying a call by a frame: at 1.9999995 s a
  // timer due at 2.0 already runs.
  const double now = services_.clock.preciseTime() + 1e-6;
  // A call may add or cancel timers: run only those due now, found again by id.
  dueInvokes_.clear();
  for (const Invoke& i : invokes_)
    if (i.next <= now) dueInvokes_.push_back(i.id);
  for (std::size_t k = 0; k < dueInvokes_.size(); ++k) {
    const unsigned long id = dueInvokes_[k];
    auto it = std::find_if(invokes_.begin(), invokes_.end(), [id](const Invoke& i) { return i.id == id; });
    if (it == invokes_.end()) continue;
    // Moved on before the call, which may change invokes_ and invalidate the iterator. The step
    // counts from the due time, not from now, so lateness does not add up: due at 2.0 with
    // interval 0.5 and run at 2.1, it is next due at 2.5. A timer runs at most once per pass,
    // however far behind. An interval of zero or less puts the next call 1e9 seconds away, in
    // effect a single call.
    it->next += it->interval > 0 ? it->interval : 1e9f;
    const auto callback = it->call;
    (*callback)();
    flushDestroyed();
  }
}

void Scene::dispatchPhysicsEvents(const std::vector<PhysicsEvent>& events) {
  auto send = [this](SceneObject* target, auto&& handler) {
    if (!target || target->destroyed()) return;
    // By index with the size read afresh, since a handler may add components to the object.
    for (std::size_t k = 0; k < target->components().size(); ++k) {
      Component& c = *target->components()[k];
      if (c.started() && c.isActiveAndEnabled()) call(c, handler);
    }
  };
  for (const PhysicsEvent& e : events) {
    if (!e.a || !e.b || e.a->destroyed() || e.b->destroyed()) continue;
    switch (e.kind) {
      case PhysicsEvent::Kind::ContactBegin:
        send(e.a, [&](Component& c) { c.onContact({e.b, e.relativeVelocity}); });
        // The velocity is a's minus b's, so b gets it negated: with a at 3 and b at 1 along x, a
        // is told 2 and b is told -2.
        send(e.b, [&](Component& c) { c.onContact({e.a, -e.relativeVelocity}); });
        break;
      case PhysicsEvent::Kind::ZoneEnter:
        send(e.a, [&](Component& c) { c.onZoneEnter(*e.b); });
        send(e.b, [&](Component& c) { c.onZoneEnter(*e.a); });
        break;
      case PhysicsEvent::Kind::ZoneExit:
        send(e.a, [&](Component& c) { c.onZoneExit(*e.b); });
        send(e.b, [&](Component& c) { c.onZoneExit(*e.a); });
        break;
    }
  }
}

}  // namespace cueless
