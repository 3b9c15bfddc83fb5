#pragma once
// Routes each frame's touches to the UI tree: hit testing, the over-UI flag of
// every touch, and press, move and release for the element a finger went down on.
// Also the desktop's habits: the element under the resting mouse shows hovered,
// and the keys move a visible focus (Tab and Shift+Tab anywhere; the arrows
// too while a screen is up, where Left and Right step a row of choices) and
// press it (Enter; Space too while a screen is up). A touch hides the focus.
// A gamepad comes as those keys (the D-pad and the left stick as the arrows,
// A as Space, B and Start as Escape), and a screen shows its focus to a pad
// player at once.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Input.h"
#include "core/Ui.h"

namespace cueless {

class Scene;

class UiSystem : public UiRouter {
 public:
  void route(Scene& scene, InputState& input) override;

  // The UI element on the live object of that name; null when there is none.
  static UiElement* findElement(const Scene& scene, const std::string& name);
  // The topmost shown element under a screen point that takes the pointer:
  // the highest canvas sort order first, then the latest in scene order.
  static UiElement* elementAt(const Scene& scene, Vec2 point, Vec2 screenSize);
  // The topmost shown modal panel (highest canvas sort order, then the latest
  // in scene order); null when none is shown.
  static UiPanel* topScreen(const Scene& scene);
  // The controls the focus moves among, in scene order: those of the top
  // screen, or every shown one when no screen is up.
  static std::vector<UiElement*> focusables(const Scene& scene);
  UiElement* focus() const;

 private:
  void release(Scene& scene, const Touch& touch, Vec2 screenSize);
  // An element and its lifetime, so a pointer to it is never followed after
  // it went (what a finger went down on, the hovered one, the focus).
  struct Held {
    UiElement* element = nullptr;
    std::weak_ptr<const int> lifetime;
    UiElement* get() const { return element && !lifetime.expired() ? element : nullptr; }
  };
  // Keys that went down click the topmost shown button they are the shortcut
  // of, within the top screen while one is up.
  static void pressShortcuts(const Scene& scene, const InputState& input);
  // The topmost shown button of that shortcut among the eligible; null when none.
  static const UiButton* shortcutButton(const Scene& scene, Key key,
                                        const std::function<bool(const UiButton&)>& eligible);
  void hover(const Scene& scene, const InputState& input);
  void navigate(const Scene& scene, const InputState& input);
  void setFocus(UiElement* element);
  // The control of the screen the focus was last on while it was up, if it
  // is still among scope; else scope's first.
  UiElement* leftFrom(const UiPanel& screen, const std::vector<UiElement*>& scope) const;
  void remember(UiPanel& screen, UiElement& focus);
  static void press(UiElement& element);
  static void step(UiDropdown& dropdown, int by);
  static void act(UiElement& element, Vec2 point, Vec2 screenSize);
  // A button shows pressed while the pointer that went down on it stays over it.
  static void hold(UiElement& element, bool held);
  std::map<int, Held> pressed_;  // by finger id
  Held hovered_, focus_;
  // Each screen's last focused control, so that coming back to a screen
  // (Escape from the one it led to) puts the focus where the player left it.
  struct LeftAt {
    Held screen, focus;
  };
  std::map<const UiPanel*, LeftAt> left_;
  bool keyboard_ = false;  // the focus is shown: keys drive the UI until a touch
};

}  // namespace cueless
