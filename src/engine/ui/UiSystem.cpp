#include "engine/ui/UiSystem.h"

#include <vector>

#include "core/Component.h"
#include "core/Scene.h"
#include "core/SceneObject.h"

namespace cueless {

namespace {

// A fader that lets pointers through, or is switched off for them, hides its
// whole subtree from the hit test.
bool passesPointer(const UiElement& element) {
  for (const UiElement* e = &element; e; e = e->parentElement()) {
    auto* fader = dynamic_cast<const UiFader*>(e);
    if (fader && (!fader->blocksPointer || !fader->interactable)) return true;
  }
  return false;
}

int sortOrderOf(const UiElement& element) {
  const UiCanvas* canvas = element.canvas();
  return canvas ? canvas->sortOrder : 0;
}

// Sends a pointer moment to every enabled component of the element's object;
// removals a handler asks for take effect when it returns.
template <class F>
void send(UiElement& element, F&& moment) {
  SceneObject& o = element.object();
  for (std::size_t k = 0; k < o.components().size(); ++k) {
    if (o.destroyed()) return;
    Component& c = *o.components()[k];
    if (!c.enabled() || c.destroyed()) continue;
    o.scene().call(c, moment);
  }
}

}  // namespace

UiElement* UiSystem::findElement(const Scene& scene, const std::string& name) {
  SceneObject* o = scene.find(name);
  return o ? o->ui() : nullptr;
}

UiElement* UiSystem::elementAt(const Scene& scene, Vec2 point, Vec2 screenSize) {
  UiElement* best = nullptr;
  int bestOrder = 0;
  for (SceneObject* o : scene.objects()) {
    UiElement* e = o->ui();
    if (!e || !e->takesPointer() || !e->shown() || passesPointer(*e)) continue;
    if (!e->screenRect(screenSize).contains(point)) continue;
    const int order = sortOrderOf(*e);
    if (best && order < bestOrder) continue;  // equal order: later in scene order is on top
    best = e;
    bestOrder = order;
  }
  return best;
}

void UiSystem::route(Scene& scene, InputState& input) {
  const Vec2 screenSize = input.screenSize();
  std::vector<Touch> touches = input.touches();
  std::vector<UiElement*> hits(touches.size(), nullptr);
  // Every touch is marked before any handler runs, so each handler of this
  // frame sees which fingers are over the UI. A finger stays over the UI from
  // a press on an element until it lifts.
  for (std::size_t i = 0; i < touches.size(); ++i) {
    Touch& t = touches[i];
    if (t.phase == TouchPhase::Began) hits[i] = elementAt(scene, t.position, screenSize);
    t.overUi = t.phase == TouchPhase::Began ? hits[i] != nullptr : pressed_.count(t.fingerId) > 0;
  }
  input.setTouches(touches);

  for (std::size_t i = 0; i < touches.size(); ++i) {
    const Touch& t = touches[i];
    switch (t.phase) {
      case TouchPhase::Began:
        // A finger that comes down again without having lifted lets go first.
        if (pressed_.count(t.fingerId))
          release(scene, {t.fingerId, TouchPhase::Cancelled, t.position}, screenSize);
        if (!hits[i]) break;
        pressed_[t.fingerId] = {hits[i], hits[i]->lifetime()};
        hold(*hits[i], true);
        send(*hits[i], [&](Component& c) { c.onPress({t.fingerId, t.position}); });
        break;
      case TouchPhase::Moved: {
        auto it = pressed_.find(t.fingerId);
        if (it == pressed_.end() || it->second.lifetime.expired()) break;
        hold(*it->second.element, elementAt(scene, t.position, screenSize) == it->second.element);
        send(*it->second.element, [&](Component& c) { c.onMove({t.fingerId, t.position}); });
        break;
      }
      case TouchPhase::Ended:
      case TouchPhase::Cancelled:
        release(scene, t, screenSize);
        break;
      case TouchPhase::Stationary:
        break;
    }
  }
  pressShortcuts(scene, input);
}

void UiSystem::pressShortcuts(const Scene& scene, const InputState& input) {
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    const Key key = static_cast<Key>(k);
    if (!input.keyDown(key)) continue;
    const UiButton* top = nullptr;
    int topOrder = 0;
    for (SceneObject* o : scene.objects()) {
      auto* b = o->uiAs<UiButton>();
      if (!b || b->shortcut != key || !b->shown() || !b->interactable || passesPointer(*b)) continue;
      const int order = sortOrderOf(*b);
      if (top && order < topOrder) continue;  // equal order: later in scene order is on top
      top = b;
      topOrder = order;
    }
    if (top) top->click();
  }
}

void UiSystem::release(Scene& scene, const Touch& touch, Vec2 screenSize) {
  auto it = pressed_.find(touch.fingerId);
  if (it == pressed_.end()) return;
  const Press held = it->second;
  pressed_.erase(it);
  if (held.lifetime.expired()) return;  // its scene has gone
  UiElement& element = *held.element;
  hold(element, false);
  const bool over =
      touch.phase == TouchPhase::Ended && elementAt(scene, touch.position, screenSize) == &element;
  send(element, [&](Component& c) { c.onRelease({touch.fingerId, touch.position}); });
  if (over && !element.object().destroyed()) act(element, touch.position, screenSize);
}

void UiSystem::hold(UiElement& element, bool held) {
  if (auto* button = dynamic_cast<UiButton*>(&element)) button->held = held;
}

void UiSystem::act(UiElement& element, Vec2 point, Vec2 screenSize) {
  if (auto* button = dynamic_cast<UiButton*>(&element)) return button->click();
  if (auto* toggle = dynamic_cast<UiToggle*>(&element)) {
    if (toggle->interactable) toggle->setIsOn(!toggle->isOn());
    return;
  }
  auto* dropdown = dynamic_cast<UiDropdown*>(&element);
  if (!dropdown || !dropdown->interactable) return;
  const int choice = dropdown->choiceAt(point, screenSize);
  if (choice >= 0) dropdown->setValue(choice);
}

}  // namespace cueless
