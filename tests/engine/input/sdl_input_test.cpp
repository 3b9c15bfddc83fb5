/*
 * Feeds made-up SDL events to SdlInput and checks the InputState the game would read. Helpers push
 * key, mouse, finger and pad events onto SDL's queue; frame() then hands them to handle() and
 * calls sample() once, so whatever is pushed between two calls of frame() belongs to the same
 * frame. The state is kept from frame to frame, which lets tests follow a press, a drag or a
 * smoothed axis over time. Positions go in as window points or touch fractions from the top left
 * and come out as drawable pixels from the bottom left.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

namespace cueless {
namespace {

// Events go through SDL's own queue, as they do in the game.
class SdlInputTest : public ::testing::Test {
 protected:
  // SDL has to be running before SdlInput is made, and a failed ASSERT here keeps the test body
  // from running.
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    input_ = std::make_unique<SdlInput>();
  }
  void TearDown() override {
    // Released before SDL_Quit(), while the library it uses is still up; this is why input_ is a
    // pointer and not a plain member.
    input_.reset();
    SDL_Quit();
  }

  // The step dt sets how far smoothed values move. Tests pass a long one, such as a whole second,
  // to let an axis reach its target.
  void frame(float dt = 0.02f) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) input_->handle(e);
    input_->sample(state, dt, window, drawable);
  }
  // SDL_PushEvent gives 1 when the event is queued, 0 when a filter drops it and a negative number
  // on error, so only 1 will do.
  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // Only the scancode is filled in, so keys have to be recognised by their place on the keyboard
  // and not by the character they type.
  static void key(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    push(e);
  }
  // SDL_Event is a union: motion and button events keep their coordinates in different members, so
  // the type decides which one is filled.
  static void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    push(e);
  }
  // SDL gives touch positions as fractions of the window, 0 to 1 from the top left, unlike the
  // mouse's points.
  static void finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    push(e);
  }
  static void padButton(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = 3;
    e.cbutton.button = static_cast<Uint8>(button);
    push(e);
  }
  static void padAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 3;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    push(e);
  }
  // A real sensor would take the place of the tilt made from keys, so the tilt test asks this
  // first.
  static bool hasAccelerometer() {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) return true;
    }
    return false;
  }

  std::unique_ptr<SdlInput> input_;
  InputState state;
  Vec2 window{100, 50};
  Vec2 drawable{200, 100};  // a hi-DPI window: two pixels per point
};

TEST_F(SdlInputTest, KeysAreHeldAndGoDownOnlyInTheirFrame) {
  key(SDL_SCANCODE_W, true);
  frame();
  EXPECT_TRUE(state.key(Key::W));
  EXPECT_TRUE(state.keyDown(Key::W));
  EXPECT_FALSE(state.key(Key::S));

  key(SDL_SCANCODE_W, true, /*repeat=*/true);
  frame();
  EXPECT_TRUE(state.key(Key::W));
  EXPECT_FALSE(state.keyDown(Key::W)) << "a key repeat is no new press";

  key(SDL_SCANCODE_W, false);
  frame();
  EXPECT_FALSE(state.key(Key::W));

  // Tapped within one frame: seen going down, no longer held.
  key(SDL_SCANCODE_SPACE, true);
  key(SDL_SCANCODE_SPACE, false);
  frame();
  // keyDown() is true while key() is already false, so a quick tap is not lost to code that looks
  // for presses.
  EXPECT_TRUE(state.keyDown(Key::Space));
  EXPECT_FALSE(state.key(Key::Space));
}

// The keys that drive the menus: Tab, either Enter, either Shift.
TEST_F(SdlInputTest, MenuKeysMapToTheirGameKeys) {
  const std::pair<SDL_Scancode, Key> keys[] = {{SDL_SCANCODE_TAB, Key::Tab},
                                               {SDL_SCANCODE_RETURN, Key::Enter},
                                               {SDL_SCANCODE_KP_ENTER, Key::Enter},
                                               {SDL_SCANCODE_LSHIFT, Key::Shift},
                                               {SDL_SCANCODE_RSHIFT, Key::Shift}};
  for (auto [code, want] : keys) {
    key(code, true);
    frame();
    EXPECT_TRUE(state.keyDown(want)) << SDL_GetScancodeName(code);
    // Lifted before the next pair, because two scancodes share Enter and two share Shift, and each
    // must be seen going down from a released key.
    key(code, false);
    frame();
    EXPECT_FALSE(state.key(want)) << SDL_GetScancodeName(code);
  }
}

// The mouse is seen where it rests, a button held or not, in drawable pixels
// from the bottom left; it is gone when it leaves the window. Moving it
// without a button held is no touch.
TEST_F(SdlInputTest, TheRestingMouseIsThePointer) {
  frame();
  EXPECT_FALSE(state.pointer().has_value());
  mouse(SDL_MOUSEMOTION, 10, 5);
  frame();
  ASSERT_TRUE(state.pointer().has_value());
  // Two pixels per point, with y turned over: x = 10 * 2 = 20, y = 100 - 5 * 2 = 90.
  EXPECT_EQ(*state.pointer(), Vec2(20, 90));
  EXPECT_EQ(state.touchCount(), 0);
  frame();
  EXPECT_TRUE(state.pointer().has_value()) << "it stays where it rests";
  SDL_Event leave{};
  leave.type = SDL_WINDOWEVENT;
  leave.window.event = SDL_WINDOWEVENT_LEAVE;
  push(leave);
  frame();
  EXPECT_FALSE(state.pointer().has_value());
  // A press alone brings the pointer back after the leave, with no motion event: (50, 25) becomes
  // (100, 100 - 50).
  mouse(SDL_MOUSEBUTTONDOWN, 50, 25);
  frame();
  EXPECT_EQ(state.pointer(), std::optional<Vec2>(Vec2(100, 50)));
  input_->setBlocked(true);
  frame();
  EXPECT_FALSE(state.pointer().has_value()) << "not while an advert covers the game";
}

TEST_F(SdlInputTest, GamepadSouthJumpsAndStartPauses) {
  padButton(SDL_CONTROLLER_BUTTON_A, true);
  padButton(SDL_CONTROLLER_BUTTON_START, true);
  frame();
  EXPECT_TRUE(state.keyDown(Key::Space));
  EXPECT_TRUE(state.key(Key::Space));
  EXPECT_TRUE(state.keyDown(Key::Escape));

  // The keyboard's Space lifting does not release the pad's held button.
  key(SDL_SCANCODE_SPACE, true);
  key(SDL_SCANCODE_SPACE, false);
  padButton(SDL_CONTROLLER_BUTTON_START, false);
  frame();
  EXPECT_TRUE(state.key(Key::Space));
  EXPECT_FALSE(state.key(Key::Escape));
}

TEST_F(SdlInputTest, AxesSmoothTowardTheKeysAndSnapThroughZeroOnReversal) {
  key(SDL_SCANCODE_D, true);
  key(SDL_SCANCODE_UP, true);
  frame(0.1f);
  // The axis moves at 3 per second, so 0.1 s gives 0.3; the next 0.5 s would add 1.5 and is held
  // at 1.
  EXPECT_NEAR(state.axis(Axis::Horizontal), 0.3f, 1e-5f);
  EXPECT_NEAR(state.axis(Axis::Vertical), 0.3f, 1e-5f);
  frame(0.5f);
  EXPECT_FLOAT_EQ(state.axis(Axis::Horizontal), 1.0f);

  key(SDL_SCANCODE_D, false);
  key(SDL_SCANCODE_LEFT, true);
  frame(0.1f);
  // On reversal the axis drops from 1 to 0 at once and then moves 0.3 the other way; without the
  // snap it would read 0.7.
  EXPECT_NEAR(state.axis(Axis::Horizontal), -0.3f, 1e-5f);

  // Both directions held cancel out.
  key(SDL_SCANCODE_DOWN, true);
  frame(1.0f);
  EXPECT_FLOAT_EQ(state.axis(Axis::Vertical), 0.0f);
}

TEST_F(SdlInputTest, LeftStickDrivesTheAxesBeyondItsDeadZone) {
  // 3000 of 32767 is about 0.09 of the full throw.
  padAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
  frame(1.0f);
  EXPECT_FLOAT_EQ(state.axis(Axis::Horizontal), 0.0f);

  padAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  padAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  frame(1.0f);
  EXPECT_FLOAT_EQ(state.axis(Axis::Horizontal), 1.0f);

  padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  // SDL's stick y grows downward, so the sign is turned over. The range is one longer on the
  // negative side, and the result must still be 1 and not 32768 / 32767.
  padAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away from the player
  frame(1.0f);
  EXPECT_FLOAT_EQ(state.axis(Axis::Horizontal), 0.0f);
  EXPECT_FLOAT_EQ(state.axis(Axis::Vertical), 1.0f);
}

TEST_F(SdlInputTest, MouseIsFingerZeroInDrawablePixelsFromTheBottomLeft) {
  mouse(SDL_MOUSEBUTTONDOWN, 10, 5);
  frame();
  ASSERT_EQ(state.touchCount(), 1);
  EXPECT_EQ(state.touch(0).fingerId, 0);
  EXPECT_EQ(state.touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(state.touch(0).position, Vec2(20, 90));

  mouse(SDL_MOUSEMOTION, 20, 5);
  frame();
  ASSERT_EQ(state.touchCount(), 1);
  EXPECT_EQ(state.touch(0).phase, TouchPhase::Moved);
  // The mouse moved 10 points, which is 20 pixels; deltas are scaled like positions.
  EXPECT_EQ(state.touch(0).deltaPosition, Vec2(20, 0));

  frame();
  ASSERT_EQ(state.touchCount(), 1);
  EXPECT_EQ(state.touch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(state.touch(0).deltaPosition, Vec2(0, 0));

  mouse(SDL_MOUSEBUTTONUP, 20, 25);
  frame();
  ASSERT_EQ(state.touchCount(), 1);
  EXPECT_EQ(state.touch(0).phase, TouchPhase::Ended);
  // The release carries its own position, (20, 25) in points, though no motion event led there.
  // The ended touch is reported for one frame and then dropped.
  EXPECT_EQ(state.touch(0).position, Vec2(40, 50));
  frame();
  EXPECT_EQ(state.touchCount(), 0);

  // Motion without a button held is no touch.
  mouse(SDL_MOUSEMOTION, 30, 30);
  frame();
  EXPECT_EQ(state.touchCount(), 0);
}

// A touch has one phase per frame, so the release is held back to the next frame; otherwise the
// game would miss either the start or the end of the click.
TEST_F(SdlInputTest, AClickWithinOneFrameBeginsThenEnds) {
  mouse(SDL_MOUSEBUTTONDOWN, 50, 25);
  mouse(SDL_MOUSEBUTTONUP, 50, 25);
  frame();
  ASSERT_EQ(state.touchCount(), 1);
  EXPECT_EQ(state.touch(0).phase, TouchPhase::Began);
  frame();
  ASSERT_EQ(state.touchCount(), 1);
  EXPECT_EQ(state.touch(0).phase, TouchPhase::Ended);
  frame();
  EXPECT_EQ(state.touchCount(), 0);
}

TEST_F(SdlInputTest, TouchesKeepTheirFingerIdsPastTheMouse) {
  finger(SDL_FINGERDOWN, 0, 0.25f, 0.0f);
  finger(SDL_FINGERDOWN, 3, 0.5f, 0.75f);
  frame();
  ASSERT_EQ(state.touchCount(), 2);
  // Ids are SDL's plus one, since 0 belongs to the mouse. Position (0.25, 0) of a 200 by 100
  // drawable is (50, 100), the top edge.
  EXPECT_EQ(state.touch(0).fingerId, 1);
  EXPECT_EQ(state.touch(0).position, Vec2(50, 100));
  EXPECT_EQ(state.touch(1).fingerId, 4);
  EXPECT_EQ(state.touch(1).position, Vec2(100, 25));

  finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f);
  finger(SDL_FINGERUP, 0, 0.25f, 0.0f);
  frame();
  ASSERT_EQ(state.touchCount(), 2);
  // The lifted finger keeps its slot for the frame in which it ends, so the other one is still at
  // index 1.
  EXPECT_EQ(state.touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(state.touch(1).phase, TouchPhase::Moved);
  EXPECT_EQ(state.touch(1).deltaPosition, Vec2(0, 25));
}

// SDL can make mouse events out of touches and touches out of mouse events, marked with these two
// ids. Counting them would report one finger twice.
TEST_F(SdlInputTest, MouseAndTouchCopiesOfEachOtherAreIgnored) {
  mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);
  finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
  frame();
  EXPECT_EQ(state.touchCount(), 0);
}

TEST_F(SdlInputTest, DeviceOrientationFollowsTheWindowShape) {
  struct Case {
    Vec2 size;
    DeviceOrientation expected;
  };
  for (Case c :
       {Case{{1280, 720}, DeviceOrientation::LandscapeLeft}, Case{{720, 1280}, DeviceOrientation::Portrait},
        Case{{800, 800}, DeviceOrientation::Portrait}}) {
    window = drawable = c.size;
    // Set again before each sample, to show that sampling changes the device orientation but not
    // the one the game asked for. A square window counts as portrait.
    state.setScreenOrientation(ScreenOrientation::Portrait);
    frame();
    EXPECT_EQ(state.deviceOrientation(), c.expected) << c.size.x << "x" << c.size.y;
    EXPECT_EQ(state.screenSize(), c.size);
    EXPECT_EQ(state.screenOrientation(), ScreenOrientation::Portrait) << "the game's choice stays";
  }
}

TEST_F(SdlInputTest, ArrowKeysAndRightStickTiltAnEmulatedDevice) {
  if (hasAccelerometer()) GTEST_SKIP() << "this machine has a real accelerometer";
  frame();
  EXPECT_EQ(state.acceleration(), Vec3(0, 0, -1)) << "lying flat, face up";

  key(SDL_SCANCODE_RIGHT, true);
  frame(0.1f);
  // The tilt grows by 2 per second, 0.2 after 0.1 s, until it stops at kMaxTilt.
  EXPECT_NEAR(state.acceleration().x, 0.2f, 1e-5f) << "the tilt builds up";
  frame(1.0f);
  Vec3 g = state.acceleration();
  EXPECT_FLOAT_EQ(g.x, KeyTilt::kMaxTilt);
  EXPECT_FLOAT_EQ(g.y, 0.0f);
  // Gravity keeps length 1, so z shrinks as x grows; z below -0.8 means that the greatest tilt
  // stays under 0.6.
  EXPECT_NEAR(g.x * g.x + g.y * g.y + g.z * g.z, 1.0f, 1e-5f);
  EXPECT_LT(g.z, -0.8f);

  key(SDL_SCANCODE_RIGHT, false);
  padAxis(SDL_CONTROLLER_AXIS_RIGHTY, -32768);  // pushed away: the top edge dips
  frame(1.0f);
  EXPECT_FLOAT_EQ(state.acceleration().x, 0.0f);
  EXPECT_FLOAT_EQ(state.acceleration().y, KeyTilt::kMaxTilt);
}

TEST_F(SdlInputTest, ABlockedFrameHidesInputAndSwallowsItsTouches) {
  key(SDL_SCANCODE_D, true);
  // Brings the axis to 1 first, so that the 0 read during the block shows it was dropped and not
  // merely never built up.
  frame(1.0f);
  input_->setBlocked(true);
  mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  key(SDL_SCANCODE_ESCAPE, true);
  // The queue is drained by hand instead of through frame(), so that pressedThisFrame() can be
  // asked between the events and the sample.
  SDL_Event e;
  while (SDL_PollEvent(&e)) input_->handle(e);
  EXPECT_TRUE(input_->pressedThisFrame()) << "the host dismisses the card with it";
  input_->sample(state, 0.02f, window, drawable);
  EXPECT_EQ(state.touchCount(), 0);
  EXPECT_FALSE(state.key(Key::D));
  EXPECT_FALSE(state.keyDown(Key::Escape));
  EXPECT_FLOAT_EQ(state.axis(Axis::Horizontal), 0.0f);

  input_->setBlocked(false);
  // The button went down during the block, so its later motion and release must not turn into a
  // touch either.
  mouse(SDL_MOUSEMOTION, 20, 10);
  mouse(SDL_MOUSEBUTTONUP, 20, 10);
  frame(0.1f);
  EXPECT_EQ(state.touchCount(), 0) << "the click that closed the card never reaches the game";
  EXPECT_TRUE(state.key(Key::D));
  // D was held throughout and counts again without a new key event, but the axis starts over from
  // 0: 0.3 after 0.1 s, not the earlier 1.
  EXPECT_NEAR(state.axis(Axis::Horizontal), 0.3f, 1e-5f);
}

}  // namespace
}  // namespace cueless
