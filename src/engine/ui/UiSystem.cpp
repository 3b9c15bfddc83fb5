/*
 * Turns a frame's touches, mouse position and keys into presses, hover, focus and clicks on UI
 * elements. For each frame route marks the touches that are over the UI, sends presses, moves and
 * releases to components, and then runs hover, focus and shortcuts. Touches and mouse find their
 * target through elementAt, the topmost element at a point; keys find theirs through focusables
 * and shortcutButton, which a shown modal panel narrows to its own controls and the buttons marked
 * as above screens. Handlers can remove elements, so those kept for later are stored together with
 * their lifetime.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <vector>

#include "core/Component.h"
#include "core/Scene.h"
#include "core/SceneObject.h"

namespace cueless {

namespace {

// A fader that lets pointers through, or is switched off for them, hides its
// whole subtree from the hit test.
bool passesPointer(const UiElement& element) {
  // The walk starts at the element itself and one such fader is enough; a blocking fader further
  // out does not undo it.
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
  // The size is read anew and the component fetched by index on each turn, because a handler may
  // add components and so move the list. A handler that destroys the object ends the round for the
  // components after it.
  for (std::size_t k = 0; k < o.components().size(); ++k) {
    if (o.destroyed()) return;
    Component& c = *o.components()[k];
    if (!c.enabled() || c.destroyed()) continue;
    o.scene().call(c, moment);
  }
}

// An element counts as inside itself.
bool inside(const UiElement& element, const UiElement& root) {
  for (const UiElement* e = &element; e; e = e->parentElement())
    if (e == &root) return true;
  return false;
}

bool isAboveScreens(const UiElement& element) {
  auto* button = dynamic_cast<const UiButton*>(&element);
  return button && button->aboveScreens;
}

bool anyKeyDown(const InputState& input, std::initializer_list<Key> keys) {
  return std::any_of(keys.begin(), keys.end(), [&](Key k) { return input.keyDown(k); });
}

// An element of another type is not interactable and so cannot take the focus. A dropdown without
// options is left out too, and press and step rely on that: an empty one would mean a remainder by
// zero and a clamp with reversed bounds.
bool interactable(const UiElement& element) {
  if (auto* b = dynamic_cast<const UiButton*>(&element)) return b->interactable;
  if (auto* t = dynamic_cast<const UiToggle*>(&element)) return t->interactable;
  if (auto* d = dynamic_cast<const UiDropdown*>(&element)) return d->interactable && !d->options.empty();
  return false;
}

}  // namespace

// Null when no modal panel is shown, which the callers read as no limit on what keys can reach.
UiPanel* UiSystem::topScreen(const Scene& scene) {
  UiPanel* top = nullptr;
  int topOrder = 0;
  for (SceneObject* o : scene.objects()) {
    auto* p = o->uiAs<UiPanel>();
    if (!p || !p->modal || !p->shown()) continue;
    const int order = sortOrderOf(*p);
    if (top && order < topOrder) continue;  // equal order: later in scene order is on top
    top = p;
    topOrder = order;
  }
  return top;
}

std::vector<UiElement*> UiSystem::focusables(const Scene& scene) {
  const UiPanel* screen = topScreen(scene);
  std::vector<UiElement*> found;
  for (SceneObject* o : scene.objects()) {
    UiElement* e = o->ui();
    // These are the tests of elementAt plus interactable, so the focus does not land on what is
    // hidden or closed to the pointer.
    if (!e || !e->takesPointer() || !interactable(*e) || !e->shown() || passesPointer(*e)) continue;
    if (screen && !inside(*e, *screen) && !isAboveScreens(*e)) continue;
    found.push_back(e);
  }
  // Those over the screen come after its own controls.
  std::stable_partition(found.begin(), found.end(), [](const UiElement* e) { return !isAboveScreens(*e); });
  return found;
}

UiElement* UiSystem::focus() const { return focus_.get(); }

// Null stands both for an unknown name and for an object without a UI element.
UiElement* UiSystem::findElement(const Scene& scene, const std::string& name) {
  SceneObject* o = scene.find(name);
  return o ? o->ui() : nullptr;
}

UiElement* UiSystem::elementAt(const Scene& scene, Vec2 point, Vec2 screenSize) {
  UiElement* best = nullptr;
  int bestOrder = 0;
  for (SceneObject* o : scene.objects()) {
    UiElement* e = o->ui();
    // A control that is not interactable still counts as a hit, so it covers whatever lies beneath
    // it.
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
  // A copy, so that the marks can be written back in one go and the loops do not depend on what
  // handlers do to the input.
  std::vector<Touch> touches = input.touches();
  std::vector<UiElement*> hits(touches.size(), nullptr);
  // Every touch is marked before any handler runs, so each handler of this
  // frame sees which fingers are over the UI. A finger stays over the UI from
  // a press on an element until it lifts.
  for (std::size_t i = 0; i < touches.size(); ++i) {
    Touch& t = touches[i];
    if (t.phase == TouchPhase::Began) hits[i] = elementAt(scene, t.position, screenSize);
    // Since pressed_ changes only in the second loop, a finger that lifts in this frame still
    // reads as over the UI.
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
        // The button looks held only while the finger is over it, and lights again if the finger
        // slides back. The move itself is sent to the pressed element wherever the finger is.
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
  // These come after the touches and look at the scene afresh, so a screen opened or closed by a
  // handler above already counts for this frame's keys.
  hover(scene, input);
  navigate(scene, input);
  pressShortcuts(scene, input);
}

void UiSystem::hover(const Scene& scene, const InputState& input) {
  UiElement* over = input.pointer() ? elementAt(scene, *input.pointer(), input.screenSize()) : nullptr;
  // Done before the early return below, because the mouse can go from one choice to another within
  // the same row.
  if (auto* row = dynamic_cast<UiDropdown*>(over))
    row->hoveredChoice = row->choiceAt(*input.pointer(), input.screenSize());
  if (hovered_.get() == over) return;
  if (UiElement* old = hovered_.get()) {
    old->hovered = false;
    if (auto* row = dynamic_cast<UiDropdown*>(old)) row->hoveredChoice = -1;
  }
  hovered_ = over ? Held{over, over->lifetime()} : Held{};
  if (over) over->hovered = true;
}

void UiSystem::navigate(const Scene& scene, const InputState& input) {
  // A new touch ends keyboard play, which takes the focus ring away until a key or a pad brings it
  // back.
  for (const Touch& t : input.touches())
    if (t.phase == TouchPhase::Began) keyboard_ = false;
  UiPanel* screen = topScreen(scene);
  const bool screenUp = screen != nullptr;
  // A pad has no pointer: a screen shows its focus to a pad player at once, for A to press.
  if (screenUp && input.fromPad()) keyboard_ = true;
  // Most frames have no keyboard player and no key of the focus going down: nothing to walk.
  if (!keyboard_ && !anyKeyDown(input, {Key::Tab, Key::Up, Key::Down, Key::Left, Key::Right, Key::Enter}))
    return setFocus(nullptr);
  const std::vector<UiElement*> scope = focusables(scene);
  UiElement* current = focus_.get();
  auto at = std::find(scope.begin(), scope.end(), current);
  // A control that was hidden, disabled or covered by a new screen is no longer in scope, so it is
  // dropped as the place to move from.
  if (at == scope.end()) current = nullptr;
  // Shift counts when held or pressed with Tab within one frame.
  const bool shift = input.key(Key::Shift) || input.keyDown(Key::Shift);
  int move = input.keyDown(Key::Tab) ? (shift ? -1 : 1) : 0;
  // Without a screen only Tab moves the focus, and the arrows do nothing here.
  if (screenUp) {
    move += (input.keyDown(Key::Down) ? 1 : 0) - (input.keyDown(Key::Up) ? 1 : 0);
    const int side = (input.keyDown(Key::Right) ? 1 : 0) - (input.keyDown(Key::Left) ? 1 : 0);
    // On a focused dropdown Left and Right change the value and leave the focus in place;
    // elsewhere they move it as Up and Down do.
    auto* row = dynamic_cast<UiDropdown*>(current);
    if (row && keyboard_)
      step(*row, side);
    else
      move += side;
  }
  const int count = static_cast<int>(scope.size());
  if (move != 0 && count > 0) {
    // With three controls and no focus, a forward move starts from -1 and lands on 0, the first. A
    // backward one starts from 0 and reaches -1, which wraps to 2, the last. The count is added
    // because a C++ remainder keeps the sign of a negative number.
    const int from = current ? static_cast<int>(at - scope.begin()) : (move > 0 ? -1 : 0);
    current = scope[static_cast<std::size_t>(((from + move) % count + count) % count)];
    keyboard_ = true;
  }
  // A screen that came up under a keyboard player gets back the control it
  // was left from (the one that led on from it), else its first.
  if (keyboard_ && !current && screenUp && count > 0) current = leftFrom(*screen, scope);
  setFocus(keyboard_ ? current : nullptr);
  // Stored on every frame with a focus, so the entry is already up to date when the screen is
  // left.
  if (screen && focus_.get()) remember(*screen, *focus_.get());
  if (!keyboard_ || !current) return;
  // Space presses only while a screen is up, Enter also without one. This comes last, as the click
  // may change the scene that the steps above looked at.
  if (input.keyDown(Key::Enter) || (screenUp && input.keyDown(Key::Space))) press(*current);
}

// The scope must not be empty, since the fallback is its first entry; navigate checks the count
// before calling.
UiElement* UiSystem::leftFrom(const UiPanel& screen, const std::vector<UiElement*>& scope) const {
  auto it = left_.find(&screen);
  // The map is keyed by address, which a later panel may reuse, so an entry counts only if its
  // stored screen is still this one. A remembered control that is gone or out of scope gives way
  // to the first.
  UiElement* last =
      it != left_.end() && it->second.screen.get() == &screen ? it->second.focus.get() : nullptr;
  return std::find(scope.begin(), scope.end(), last) != scope.end() ? last : scope.front();
}

void UiSystem::remember(UiPanel& screen, UiElement& focus) {
  // Screens of a scene that has gone leave nothing behind.
  std::erase_if(left_, [](const auto& entry) { return !entry.second.screen.get(); });
  left_[&screen] = {{&screen, screen.lifetime()}, {&focus, focus.lifetime()}};
}

// Clears the flag on the old element before setting the new one, so that one element at a time
// shows the ring.
void UiSystem::setFocus(UiElement* element) {
  if (focus_.get() == element) return;
  if (UiElement* old = focus_.get()) old->focused = false;
  focus_ = element ? Held{element, element->lifetime()} : Held{};
  if (element) element->focused = true;
}

void UiSystem::press(UiElement& element) {
  if (auto* button = dynamic_cast<UiButton*>(&element)) return button->click();
  if (auto* toggle = dynamic_cast<UiToggle*>(&element)) return toggle->setIsOn(!toggle->isOn());
  auto* dropdown = dynamic_cast<UiDropdown*>(&element);
  if (!dropdown) return;
  const int count = static_cast<int>(dropdown->options.size());
  // A key press has no position to choose by, so it goes on to the next option and wraps: of
  // three, 2 is followed by 0.
  dropdown->setValue((dropdown->value() + 1) % count);
}

// Stops at the ends where press wraps: with three options, a step right from 2 stays at 2.
void UiSystem::step(UiDropdown& dropdown, int by) {
  const int last = static_cast<int>(dropdown.options.size()) - 1;
  dropdown.setValue(std::clamp(dropdown.value() + by, 0, last));
}

void UiSystem::pressShortcuts(const Scene& scene, const InputState& input) {
  bool anyDown = false;
  for (int k = 0; k < static_cast<int>(Key::Count); ++k)
    anyDown = anyDown || input.keyDown(static_cast<Key>(k));
  if (!anyDown) return;
  const UiPanel* screen = topScreen(scene);
  auto ownOfScreen = [screen](const UiButton& b) { return !screen || inside(b, *screen); };
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    const Key key = static_cast<Key>(k);
    if (!input.keyDown(key)) continue;
    const UiButton* top = shortcutButton(scene, key, ownOfScreen);
    // The screen's own button wins over one above screens with the same key. Without a screen this
    // second search is not needed, as the first accepts every button.
    if (!top && screen) top = shortcutButton(scene, key, [](const UiButton& b) { return b.aboveScreens; });
    if (top) top->click();
  }
}

// Hidden or disabled buttons are passed over, so the key falls to the next one below that can take
// it.
const UiButton* UiSystem::shortcutButton(const Scene& scene, Key key,
                                         const std::function<bool(const UiButton&)>& eligible) {
  const UiButton* top = nullptr;
  int topOrder = 0;
  for (SceneObject* o : scene.objects()) {
    auto* b = o->uiAs<UiButton>();
    if (!b || b->shortcut != key || !b->shown() || !b->interactable || passesPointer(*b) || !eligible(*b))
      continue;
    const int order = sortOrderOf(*b);
    if (top && order < topOrder) continue;  // equal order: later in scene order is on top
    top = b;
    topOrder = order;
  }
  return top;
}

void UiSystem::release(Scene& scene, const Touch& touch, Vec2 screenSize) {
  auto it = pressed_.find(touch.fingerId);
  if (it == pressed_.end()) return;
  // Copied and erased before any handler runs, so the finger is already free when onRelease is
  // called.
  const Held held = it->second;
  pressed_.erase(it);
  if (held.lifetime.expired()) return;  // its scene has gone
  UiElement& element = *held.element;
  hold(element, false);
  // Tested before onRelease, so a handler that moves or hides the element does not change whether
  // this lift is a click. A cancelled touch or a lift elsewhere sends onRelease alone.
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
    // Tested here because elementAt also returns controls that are not interactable.
    if (toggle->interactable) toggle->setIsOn(!toggle->isOn());
    return;
  }
  auto* dropdown = dynamic_cast<UiDropdown*>(&element);
  if (!dropdown || !dropdown->interactable) return;
  const int choice = dropdown->choiceAt(point, screenSize);
  // A negative choice means the point is on none, and the value stays as it is.
  if (choice >= 0) dropdown->setValue(choice);
}

}  // namespace cueless
