#pragma once
// Routes each frame's touches to the UI tree: hit testing, the over-UI flag of
// every touch, and press, move and release for the element a finger went down on.
#include <map>
#include <memory>
#include <string>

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

 private:
  // What a finger went down on; the element may since have gone.
  struct Press {
    UiElement* element = nullptr;
    std::weak_ptr<const int> lifetime;
  };
  void release(Scene& scene, const Touch& touch, Vec2 screenSize);
  // Keys that went down click the topmost shown button they are the shortcut of.
  static void pressShortcuts(const Scene& scene, const InputState& input);
  static void act(UiElement& element, Vec2 point, Vec2 screenSize);
  // A button shows pressed while the pointer that went down on it stays over it.
  static void hold(UiElement& element, bool held);
  std::map<int, Press> pressed_;  // by finger id
};

}  // namespace cueless
