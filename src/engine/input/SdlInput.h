#pragma once
// The desktop's input: SDL events of one frame folded into the game's
// InputState. The host polls SDL, hands every event to handle(), then calls
// sample() once before the frame runs.
#include <memory>

#include "core/Input.h"

union SDL_Event;

namespace cueless {

class SdlInput {
 public:
  // Opens SDL's game controller and sensor subsystems where they exist.
  SdlInput();
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  void handle(const SDL_Event& event);
  // Writes the frame into `input`. dt in seconds; windowSize in window points
  // (SDL's mouse coordinates), drawableSize in pixels (the GL framebuffer).
  void sample(InputState& input, float dt, Vec2 windowSize, Vec2 drawableSize);

  // A key, button, click or touch went down since the last sample.
  bool pressedThisFrame() const;
  // While blocked (an advert card covers the game) the game sees no touches,
  // keys or axes, and fingers that touched meanwhile stay unseen until lifted.
  void setBlocked(bool blocked);
  // A short rumble of every pad that can, 0..1 of its motors' strength.
  void rumble(float strength);

  // Axis targets beyond this (after the dead zone) count as full deflection.
  static constexpr float kStickDeadZone = 0.2f;
  // A left stick pushed this far (after the dead zone) steps a screen's focus.
  static constexpr float kStickStep = 0.5f;
  static constexpr int kRumbleMs = 90;  // one contact's rumble
  // Real touch ids are shifted past the mouse's finger 0.
  static constexpr int kTouchIdOffset = 1;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace cueless
