#pragma once
// Tilt and orientation from the page: SDL has no sensor driver in the browser, so the device's
// motion and the screen's angle come from the browser's own events.
#include <optional>

#include "core/Input.h"

namespace cueless {

class BrowserMotion {
 public:
  BrowserMotion();  // starts listening
  ~BrowserMotion();
  BrowserMotion(const BrowserMotion&) = delete;
  BrowserMotion& operator=(const BrowserMotion&) = delete;

  // Over what the keys and the window's shape said: the measured tilt once the device has
  // reported one (unless the game is blocked), and the screen's orientation where the page knows it.
  void apply(InputState& input, bool blocked) const;

  void setGravity(Vec3 measured) { gravity_ = measured; }

 private:
  std::optional<Vec3> gravity_;  // in g, with gravity itself (the game's convention)
};

}  // namespace cueless
