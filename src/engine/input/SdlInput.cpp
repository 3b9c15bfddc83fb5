/*
 * Turns SDL events into the InputState the game reads each frame. handle() only records, updating
 * held keys, pads, fingers and the mouse in State as events arrive. sample() then writes that
 * state out, merging keyboard, pads, touches and tilt, and clears the one-frame marks, so a
 * frame's events must be handled before it. A press shorter than a frame still shows, because key
 * downs and touches are kept until sampled. While input is blocked, events are still recorded but
 * sample() writes neutral values.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

namespace cueless {

namespace {

constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);
constexpr int kMouseFinger = 0;

std::size_t slot(Key k) { return static_cast<std::size_t>(k); }

// Scancodes name physical positions, so the W, A, S, D block stays in place on other keyboard
// layouts. Keys without a mapping give nullopt.
std::optional<Key> keyFor(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_W:
      return Key::W;
    case SDL_SCANCODE_A:
      return Key::A;
    case SDL_SCANCODE_S:
      return Key::S;
    case SDL_SCANCODE_D:
      return Key::D;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Enter;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
      return Key::Shift;
    default:
      return std::nullopt;
  }
}

// Pad buttons become keys, so the game needs no separate path for them.
std::optional<Key> keyFor(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return Key::Space;  // the south button jumps, and presses the focus on a screen
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START:
      return Key::Escape;  // back on a screen; in play, the pause
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::Right;
    default:
      return std::nullopt;
  }
}

// A pointer on the screen: the mouse (finger 0) or a real touch.
struct Finger {
  Vec2 raw{0};              // y down: window points for the mouse, 0..1 of the window for touches
  bool normalised = false;  // raw is 0..1 of the window
  bool reported = false;    // its Began has been reported
  bool moved = false;
  bool ended = false;
  Vec2 lastPosition{0};  // drawable pixels at the last report
};

// Drawable pixels, origin bottom left, y up.
Vec2 toPixels(const Finger& f, Vec2 windowSize, Vec2 drawableSize) {
  if (f.normalised) return {f.raw.x * drawableSize.x, (1.0f - f.raw.y) * drawableSize.y};
  Vec2 scale{1.0f};
  if (windowSize.x > 0 && windowSize.y > 0) scale = drawableSize / windowSize;
  return {f.raw.x * scale.x, drawableSize.y - f.raw.y * scale.y};
}

struct Pad {
  SDL_GameController* handle = nullptr;  // null for a pad only seen through its events
  std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
  std::array<bool, kKeyCount> held{};
  std::optional<Key> stickStep;  // the arrow the left stick last stepped the focus by, while still pushed
};

// The arrow a stick pushed past the step reads as, by its stronger axis (y up).
std::optional<Key> stepOf(Vec2 stick) {
  // Measured on the stronger axis alone. On an exact diagonal the vertical arrow wins, because the
  // comparison below is strict.
  if (std::max(std::fabs(stick.x), std::fabs(stick.y)) < SdlInput::kStickStep) return std::nullopt;
  if (std::fabs(stick.x) > std::fabs(stick.y)) return stick.x > 0 ? Key::Right : Key::Left;
  return stick.y > 0 ? Key::Up : Key::Down;
}

// Sint16 reaches -32768, which would come out just below -1 without the clamp.
float axisValue(Sint16 raw) { return std::clamp(raw / 32767.0f, -1.0f, 1.0f); }

// A stick with a round dead zone, rescaled so the edge of the zone reads 0.
Vec2 deadZoned(Vec2 stick) {
  // The zone is judged on the length of the whole stick, not per axis, so the direction is kept.
  // Corners can be longer than 1: (1, 1) has length 1.41, is capped at 1 and comes out as about
  // (0.71, 0.71).
  float length = std::sqrt(stick.x * stick.x + stick.y * stick.y);
  if (length <= SdlInput::kStickDeadZone) return Vec2{0};
  float scaled = std::min(1.0f, (length - SdlInput::kStickDeadZone) / (1.0f - SdlInput::kStickDeadZone));
  return stick * (scaled / length);
}

}  // namespace

// What the events have said so far. The held arrays, pads and mouse last until an event changes
// them; wentDown, pressed and padRemoved last until the next sample().
struct SdlInput::State {
  std::array<bool, kKeyCount> keyHeld{};
  std::array<bool, kKeyCount> wentDown{};
  std::map<int, Finger> fingers;
  std::map<SDL_JoystickID, Pad> pads;
  SDL_Sensor* accelerometer = nullptr;
  AxisSmoother horizontal, vertical;
  KeyTilt tilt;
  std::optional<Vec2> mouse;  // window points, y down: where the mouse rests
  bool pressed = false;
  bool blocked = false;
  bool fromPad = false;
  bool padRemoved = false;
  Uint32 subsystems = 0;

  // A key counts as held while the keyboard or any pad holds it, so letting go on one device does
  // not release it on another.
  bool held(Key k) const {
    if (keyHeld[slot(k)]) return true;
    return std::any_of(pads.begin(), pads.end(), [k](const auto& p) { return p.second.held[slot(k)]; });
  }
  // Opposite keys cancel to 0, and two keys for the same direction still count as 1.
  float keyAxis(Key plusA, Key plusB, Key minusA, Key minusB) const {
    float plus = held(plusA) || held(plusB) ? 1.0f : 0.0f;
    float minus = held(minusA) || held(minusB) ? 1.0f : 0.0f;
    return plus - minus;
  }
  // The sum of every pad's stick, SDL's y (down) turned up.
  Vec2 stick(SDL_GameControllerAxis x, SDL_GameControllerAxis y) const {
    Vec2 sum{0};
    for (const auto& [id, pad] : pads) sum += deadZoned({pad.axes[x], -pad.axes[y]});
    return sum;
  }

  void press(int id, Vec2 raw, bool normalised) {
    // Creates the finger on its first press, and finds the old one when a lift is still waiting to
    // be reported. In that case the touch carries on as Moved, with neither an Ended nor a second
    // Began.
    Finger& f = fingers[id];
    if (f.reported) f.moved = true;  // down again before its lift was reported
    f.raw = raw;
    f.normalised = normalised;
    f.ended = false;
    pressed = true;
  }
  void move(int id, Vec2 raw) {
    auto it = fingers.find(id);
    // Mouse motion arrives with no button down too; without a finger to move, it is ignored here.
    if (it == fingers.end() || it->second.ended) return;
    it->second.raw = raw;
    it->second.moved = true;
  }
  void lift(int id, Vec2 raw) {
    auto it = fingers.find(id);
    if (it == fingers.end()) return;
    it->second.raw = raw;
    // Only marked: the finger stays in the map until takeTouches() has reported its Ended.
    it->second.ended = true;
  }

  // Reports each finger once and erases those whose Ended went out. A tap pressed and lifted
  // between two samples gives Began in the first and Ended in the second, since phaseOf() looks at
  // reported before ended.
  std::vector<Touch> takeTouches(Vec2 windowSize, Vec2 drawableSize) {
    std::vector<Touch> touches;
    for (auto it = fingers.begin(); it != fingers.end();) {
      Finger& f = it->second;
      Touch t;
      t.fingerId = it->first;
      t.position = toPixels(f, windowSize, drawableSize);
      // A new touch has no last position, so its first delta is zero.
      t.deltaPosition = f.reported ? t.position - f.lastPosition : Vec2{0};
      t.phase = phaseOf(f);
      f.lastPosition = t.position;
      f.moved = false;
      touches.push_back(t);
      bool gone = t.phase == TouchPhase::Ended;
      f.reported = true;
      // erase() returns the next finger, which keeps the loop valid while it removes entries.
      it = gone ? fingers.erase(it) : std::next(it);
    }
    return touches;
  }
  static TouchPhase phaseOf(const Finger& f) {
    if (!f.reported) return TouchPhase::Began;  // a tap within one frame ends in the next
    if (f.ended) return TouchPhase::Ended;
    return f.moved ? TouchPhase::Moved : TouchPhase::Stationary;
  }

  // The input's keys of this frame are already written.
  Vec3 acceleration(const InputState& input, float dt) {
    if (accelerometer) return sensorAcceleration();
    return tilt.update(input, stick(SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY), dt);
  }
  // SDL reports m/s² with gravity pointing up out of a device at rest; the
  // game wants g with gravity itself, so the sign turns.
  Vec3 sensorAcceleration() const {
    float data[3] = {0, 0, 0};
    // A failed read gives the value of a device lying flat. A good read at rest, (0, 0, 9.80665),
    // gives the same (0, 0, -1).
    if (SDL_SensorGetData(accelerometer, data, 3) != 0) return {0, 0, -1};
    return Vec3{data[0], data[1], data[2]} * (-1.0f / SDL_STANDARD_GRAVITY);
  }

  // Fingers are dropped without an Ended, and one still down afterwards stays unseen until it is
  // pressed again. The smoothers and the tilt restart too, so no motion from before the block
  // leaks out after it. keyHeld is left alone: a key still down reads as held once the block ends.
  void writeNeutral(InputState& input) {
    fingers.clear();
    input.setTouches({});
    for (std::size_t k = 0; k < kKeyCount; ++k) input.setKey(static_cast<Key>(k), false, false);
    horizontal = AxisSmoother{};
    vertical = AxisSmoother{};
    tilt.reset();
    input.setAxes(0, 0);
    input.setAcceleration(accelerometer ? sensorAcceleration() : Vec3{0, 0, -1});
  }

  void openAccelerometer() {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
      // Takes the first accelerometer that opens; with none, the pointer stays null and
      // acceleration() falls back to the tilt.
      if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
      accelerometer = SDL_SensorOpen(i);
      if (accelerometer) return;
    }
  }
  // Takes a device index, while removal and the other pad events carry the instance id, which is
  // the map's key.
  void addPad(int deviceIndex) {
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    Pad& pad = pads[id];
    // SDL counts opens of the same controller, so the earlier one is given back and a single close
    // in removePad() is enough.
    if (pad.handle) SDL_GameControllerClose(pad.handle);
    pad.handle = handle;
  }
  void removePad(SDL_JoystickID id) {
    auto it = pads.find(id);
    if (it == pads.end()) return;
    if (it->second.handle) SDL_GameControllerClose(it->second.handle);
    // Erasing the pad also drops its held buttons and stick values, so nothing stays pressed after
    // an unplug.
    pads.erase(it);
    padRemoved = true;
  }
  void padAxis(SDL_JoystickID id, Uint8 axis, Sint16 value) {
    if (axis >= SDL_CONTROLLER_AXIS_MAX) return;
    // Creates an entry without a handle if the pad was never added, so its events still count.
    Pad& pad = pads[id];
    pad.axes[axis] = axisValue(value);
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    // The left stick steps the focus once each time it is pushed a new way.
    const std::optional<Key> step =
        stepOf(deadZoned({pad.axes[SDL_CONTROLLER_AXIS_LEFTX], -pad.axes[SDL_CONTROLLER_AXIS_LEFTY]}));
    // Pushing right and holding steps once; rolling on to up steps again without passing the
    // centre. Only a step sets fromPad, so small stick drift does not claim the input for the pad.
    if (step && step != pad.stickStep) {
      wentDown[slot(*step)] = true;
      fromPad = true;
    }
    // Stored even when empty: a return to the centre lets the same direction step again.
    pad.stickStep = step;
  }
  void padButton(SDL_JoystickID id, Uint8 button, bool down) {
    if (down) {
      // Set before the key lookup, so a button without a mapping still counts as a press.
      pressed = true;
      fromPad = true;
    }
    std::optional<Key> key = keyFor(static_cast<SDL_GameControllerButton>(button));
    if (!key) return;
    pads[id].held[slot(*key)] = down;
    if (down) wentDown[slot(*key)] = true;
  }
  void keyboard(const SDL_KeyboardEvent& e) {
    bool down = e.type == SDL_KEYDOWN;
    // Key repeat would otherwise set wentDown again and again while a key is held.
    if (down && e.repeat) return;
    if (down) {
      pressed = true;
      fromPad = false;
    }
    std::optional<Key> key = keyFor(e.keysym.scancode);
    if (!key) return;
    keyHeld[slot(*key)] = down;
    if (down) wentDown[slot(*key)] = true;
  }
};

SdlInput::SdlInput() : state_(std::make_unique<State>()) {
  // Started one by one, so a system without sensors still gets its pads. Only those that started
  // are noted, and the destructor quits just these.
  for (Uint32 system : {Uint32{SDL_INIT_GAMECONTROLLER}, Uint32{SDL_INIT_SENSOR}}) {
    if (SDL_InitSubSystem(system) == 0) state_->subsystems |= system;
  }
  if (state_->subsystems & SDL_INIT_SENSOR) state_->openAccelerometer();
}

// Controllers and the sensor are closed before the subsystems that own them shut down.
SdlInput::~SdlInput() {
  for (auto& [id, pad] : state_->pads) {
    if (pad.handle) SDL_GameControllerClose(pad.handle);
  }
  if (state_->accelerometer) SDL_SensorClose(state_->accelerometer);
  if (state_->subsystems) SDL_QuitSubSystem(state_->subsystems);
}

void SdlInput::handle(const SDL_Event& e) {
  State& s = *state_;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      s.keyboard(e.key);
      return;
    case SDL_MOUSEBUTTONDOWN:
      // Touches arrive as touches; SDL's mouse copies of them would count twice.
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      s.pressed = true;
      s.fromPad = false;
      s.mouse = Vec2{e.button.x, e.button.y};
      // Any mouse button counts as a press, but only the left one acts as a finger.
      if (e.button.button == SDL_BUTTON_LEFT) s.press(kMouseFinger, {e.button.x, e.button.y}, false);
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      s.mouse = Vec2{e.motion.x, e.motion.y};
      s.move(kMouseFinger, {e.motion.x, e.motion.y});
      return;
    case SDL_WINDOWEVENT:
      // Outside the window the mouse rests nowhere, so sample() reports no pointer.
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) s.mouse.reset();
      return;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        s.lift(kMouseFinger, {e.button.x, e.button.y});
      }
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse already is finger 0
      // Touch ids are shifted to keep them apart from the mouse's finger 0.
      int id = static_cast<int>(e.tfinger.fingerId) + kTouchIdOffset;
      Vec2 at{e.tfinger.x, e.tfinger.y};
      if (e.type == SDL_FINGERDOWN) {
        s.press(id, at, true);
        s.fromPad = false;
      }
      if (e.type == SDL_FINGERMOTION) s.move(id, at);
      if (e.type == SDL_FINGERUP) s.lift(id, at);
      return;
    }
    case SDL_CONTROLLERDEVICEADDED:
      s.addPad(e.cdevice.which);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      s.removePad(e.cdevice.which);
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      s.padButton(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      return;
    case SDL_CONTROLLERAXISMOTION:
      s.padAxis(e.caxis.which, e.caxis.axis, e.caxis.value);
      return;
    default:
      return;
  }
}

// Call once a frame, after that frame's events have gone through handle().
void SdlInput::sample(InputState& input, float dt, Vec2 windowSize, Vec2 drawableSize) {
  State& s = *state_;
  input.setScreenSize(drawableSize);
  // A square drawable counts as portrait.
  bool wide = drawableSize.x > drawableSize.y;
  input.setDeviceOrientation(wide ? DeviceOrientation::LandscapeLeft : DeviceOrientation::Portrait);
  input.setTouchScreen(SDL_GetNumTouchDevices() > 0);
  input.setFromPad(s.fromPad);
  input.setPadRemoved(s.padRemoved);
  // The removal is reported in one sample only, blocked or not.
  s.padRemoved = false;
  input.setPointer(std::nullopt);
  if (s.mouse && !s.blocked) input.setPointer(toPixels(Finger{*s.mouse}, windowSize, drawableSize));
  if (s.blocked) {
    s.writeNeutral(input);
  } else {
    input.setTouches(s.takeTouches(windowSize, drawableSize));
    for (std::size_t k = 0; k < kKeyCount; ++k) {
      Key key = static_cast<Key>(k);
      // Held and went down are separate: a key tapped between two samples is no longer held but
      // still reports its press.
      input.setKey(key, s.held(key), s.wentDown[k]);
    }
    Vec2 left = s.stick(SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY);
    // Keys and sticks add up before the clamp: D with the stick at -0.4 gives 0.6, and D with the
    // stick at 0.5 stays at 1.
    float h = std::clamp(s.keyAxis(Key::D, Key::Right, Key::A, Key::Left) + left.x, -1.0f, 1.0f);
    float v = std::clamp(s.keyAxis(Key::W, Key::Up, Key::S, Key::Down) + left.y, -1.0f, 1.0f);
    input.setAxes(s.horizontal.update(h, dt), s.vertical.update(v, dt));
    // Must follow the setKey() loop, because the tilt is worked out from the input just written.
    input.setAcceleration(s.acceleration(input, dt));
  }
  // Cleared after a blocked frame as well, so presses made during a block do not fire when it
  // ends.
  s.wentDown.fill(false);
  s.pressed = false;
}

// True from the press until the next sample() clears it, so ask between handle() and sample(). A
// block does not hide it.
bool SdlInput::pressedThisFrame() const { return state_->pressed; }

void SdlInput::rumble(float strength) {
  if (strength <= 0) return;
  // Scaled to SDL's 16-bit range: 0.5 gives 32767, and anything above 1 gives the full 65535.
  const auto motor = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
  for (auto& [id, pad] : state_->pads)
    if (pad.handle) SDL_GameControllerRumble(pad.handle, motor, motor, static_cast<Uint32>(kRumbleMs));
}

// Takes effect at the next sample().
void SdlInput::setBlocked(bool blocked) { state_->blocked = blocked; }

}  // namespace cueless
