#pragma once
// The input of one frame, sampled by the host before the frame runs.
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Math.h"

namespace cueless {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0};       // screen pixels, origin bottom left, y up
  Vec2 deltaPosition{0};  // since the previous frame
  bool overUi = false;    // began over a UI element
};

// Tab, Enter and Shift come last, so that the keys before them keep their places.
enum class Key { W, A, S, D, Up, Down, Left, Right, Space, Escape, Tab, Enter, Shift, Count };
enum class Axis { Horizontal, Vertical };

enum class DeviceOrientation {
  Unknown,
  Portrait,
  PortraitUpsideDown,
  LandscapeLeft,
  LandscapeRight,
  FaceUp,
  FaceDown
};
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class InputState {
 public:
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int index) const { return touches_.at(index); }
  bool isOverUi(int fingerId) const;

  bool key(Key k) const { return held_[index(k)]; }
  bool keyDown(Key k) const { return down_[index(k)]; }  // went down this frame
  float axis(Axis a) const { return a == Axis::Horizontal ? horizontal_ : vertical_; }
  Vec3 acceleration() const { return acceleration_; }  // in g
  DeviceOrientation deviceOrientation() const { return deviceOrientation_; }
  ScreenOrientation screenOrientation() const { return screenOrientation_; }
  void setScreenOrientation(ScreenOrientation o) { screenOrientation_ = o; }
  Vec2 screenSize() const { return screenSize_; }
  // Where the mouse rests over the screen, buttons held or not (pixels, origin
  // bottom left); empty without a mouse or when it has left the window.
  const std::optional<Vec2>& pointer() const { return pointer_; }
  // Whether the player has a touch screen; without one the texts say "Click".
  bool touchScreen() const { return touchScreen_; }
  // The last input came from a gamepad: the screens show their focus at
  // once and the texts say "Press A".
  bool fromPad() const { return fromPad_; }
  // A gamepad was pulled out since the last frame.
  bool padRemoved() const { return padRemoved_; }
  // Of a text's wordings, the one for how the player plays: the pad's while
  // a pad is played, the mouse's without a touch screen, else the touch's;
  // an empty wording gives way to the next.
  std::string_view wording(std::string_view touch, std::string_view mouse, std::string_view pad) const {
    if (fromPad_ && !pad.empty()) return pad;
    return touchScreen_ || mouse.empty() ? touch : mouse;
  }

  // Game side: a short rumble of the pads, 0..1, the strongest asked for
  // this frame; the host plays it and clears it.
  void requestRumble(float strength) { rumble_ = std::max(rumble_, std::clamp(strength, 0.0f, 1.0f)); }
  float takeRumble() { return std::exchange(rumble_, 0.0f); }

  // Host side: what this frame saw.
  void setTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
  void setKey(Key k, bool held, bool wentDown) {
    held_[index(k)] = held;
    down_[index(k)] = wentDown;
  }
  void setAxes(float horizontal, float vertical) {
    horizontal_ = horizontal;
    vertical_ = vertical;
  }
  void setAcceleration(Vec3 g) { acceleration_ = g; }
  void setDeviceOrientation(DeviceOrientation o) { deviceOrientation_ = o; }
  void setScreenSize(Vec2 size) { screenSize_ = size; }
  void setPointer(std::optional<Vec2> at) { pointer_ = at; }
  void setTouchScreen(bool present) { touchScreen_ = present; }
  void setFromPad(bool fromPad) { fromPad_ = fromPad; }
  void setPadRemoved(bool removed) { padRemoved_ = removed; }

 private:
  static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
  std::vector<Touch> touches_;
  std::array<bool, static_cast<std::size_t>(Key::Count)> held_{};
  std::array<bool, static_cast<std::size_t>(Key::Count)> down_{};
  float horizontal_ = 0, vertical_ = 0;
  Vec3 acceleration_{0, 0, -1};
  DeviceOrientation deviceOrientation_ = DeviceOrientation::LandscapeLeft;
  ScreenOrientation screenOrientation_ = ScreenOrientation::LandscapeLeft;
  Vec2 screenSize_{1920, 1080};
  std::optional<Vec2> pointer_;
  bool touchScreen_ = true;
  bool fromPad_ = false;
  bool padRemoved_ = false;
  float rumble_ = 0;
};

// Smooths a raw axis toward its target at 3 units per second, snapping
// through zero when the direction reverses.
class AxisSmoother {
 public:
  float update(float target, float dt);
  float value() const { return value_; }

 private:
  float value_ = 0;
};

// The tilt the arrow keys and a stick stand for on a device without an
// accelerometer (the desktop, the scenario runner): Right and Up tilt the
// device towards +x and +y, at most kMaxTilt g each way, followed at
// kTiltRate g per second; the rest of gravity points out of its back.
// Each press tilts for at least kTapSeconds: a quick tap often goes down and
// up between two frames, and is never seen held.
class KeyTilt {
 public:
  static constexpr float kMaxTilt = 0.5f;     // g
  static constexpr float kTiltRate = 2.0f;    // g per second
  static constexpr float kTapSeconds = 0.1f;  // s, a brisk keystroke
  // From the arrows input holds or pressed this frame and a stick's deflection (-1..1 each way).
  Vec3 update(const InputState& input, Vec2 stick, float dt);
  void reset() {
    tilt_ = Vec2{0};
    tapLeft_.fill(0);
  }

 private:
  // +x, -x, +y, -y
  static constexpr std::array<Key, 4> kArrows{Key::Right, Key::Left, Key::Up, Key::Down};
  Vec2 tilt_{0};
  std::array<float, kArrows.size()> tapLeft_{};  // s each arrow still counts as pressed
};

}  // namespace cueless
