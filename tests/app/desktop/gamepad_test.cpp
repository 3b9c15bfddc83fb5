// A gamepad alone drives every screen: SDL's virtual pad, headless, through
// the desktop's input and the UI router into the game's own scenes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SceneObject.h"
#include "engine/ui/UiSystem.h"
#include "fixtures/SdlGame.h"
#include "fixtures/VirtualPad.h"
#include "scoring/ScoreManager.h"

namespace cueless {
namespace {

constexpr const char* kPlay = "(play)";  // no screen up

class Gamepad : public SdlGame<> {
 protected:
  void plugIn() {
    pad_ = attachVirtualPad();
    ASSERT_NE(pad_, nullptr) << SDL_GetError();
    frame();
  }
  void pullOut() {
    const SDL_JoystickID id = SDL_JoystickInstanceID(pad_);
    SDL_JoystickClose(pad_);
    pad_ = nullptr;
    int index = 0;
    while (index < SDL_NumJoysticks() && SDL_JoystickGetDeviceInstanceID(index) != id) ++index;
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    frame();
  }
  void press(SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(pad_, button, 1);
    frame();
    SDL_JoystickSetVirtualButton(pad_, button, 0);
    frame();
  }
  // The left stick pushed to full and let go.
  void flick(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(pad_, axis, value);
    frame();
    SDL_JoystickSetVirtualAxis(pad_, axis, 0);
    frame();
  }
  std::string screen() {
    const UiPanel* top = UiSystem::topScreen(engine.scene());
    return top ? top->object().name() : kPlay;
  }
  std::string focus() {
    const UiElement* e = ui_.focus();
    return e ? e->object().name() : "(none)";
  }
};

// The menu from the pad alone: A presses the focus a screen shows at once,
// B leads back to the button the player came from, the D-pad and the left
// stick move the focus, and Start (the main screen's Escape) hides the menu
// and brings it back.
TEST_F(Gamepad, DrivesTheMenuScreens) {
  engine.load("MainMenu");
  plugIn();
  constexpr auto kStick = SDL_CONTROLLER_BUTTON_INVALID;  // the left stick pushed down
  const struct {
    SDL_GameControllerButton button;
    const char* screen;
    const char* focus;
  } steps[] = {
      {SDL_CONTROLLER_BUTTON_A, "mainPlayMenuCanvas", "eightBallUKButton"},
      {SDL_CONTROLLER_BUTTON_B, "mainMenuCanvas", "playButton"},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "mainMenuCanvas", "extraButton"},
      {SDL_CONTROLLER_BUTTON_A, "mainExtraMenuCanvas", "rivalRedsButton"},
      {SDL_CONTROLLER_BUTTON_B, "mainMenuCanvas", "extraButton"},
      {kStick, "mainMenuCanvas", "controlsButton"},
      {SDL_CONTROLLER_BUTTON_A, "mainControlsCanvas", "controlsBackButton"},
      {SDL_CONTROLLER_BUTTON_B, "mainMenuCanvas", "controlsButton"},
      {kStick, "mainMenuCanvas", "settingsButton"},
      {SDL_CONTROLLER_BUTTON_A, "mainSettingsCanvas", "joystickAlignmentToggle"},
      {SDL_CONTROLLER_BUTTON_B, "mainMenuCanvas", "settingsButton"},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, "mainMenuCanvas", "controlsButton"},
      {SDL_CONTROLLER_BUTTON_START, kPlay, "(none)"},
      {SDL_CONTROLLER_BUTTON_START, "mainMenuCanvas", "controlsButton"},
  };
  int k = 0;
  for (const auto& s : steps) {
    if (s.button == kStick)
      flick(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    else
      press(s.button);
    EXPECT_EQ(screen(), s.screen) << "step " << k;
    EXPECT_EQ(focus(), s.focus) << "step " << k;
    ++k;
  }
  EXPECT_TRUE(engine.services.input.fromPad());
}

// In a level: Start pauses and resumes, the pause menu's buttons lead to the
// settings and B back to the button that led there, B on the pause menu
// plays on; a pad pulled out pauses the level, and one plugged in then works
// at once.
TEST_F(Gamepad, PausesTheLevelAndDrivesItsScreens) {
  engine.load("UK8Ball");
  plugIn();
  engine.frames(30);
  const struct {
    SDL_GameControllerButton button;
    const char* screen;
    const char* focus;
  } steps[] = {
      {SDL_CONTROLLER_BUTTON_START, "pauseMenuCanvas", "resumeButton"},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "pauseMenuCanvas", "retryButton"},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "pauseMenuCanvas", "settingsButton"},
      {SDL_CONTROLLER_BUTTON_A, "settingsCanvas", "joystickAlignmentToggle"},
      {SDL_CONTROLLER_BUTTON_B, "pauseMenuCanvas", "settingsButton"},
      {SDL_CONTROLLER_BUTTON_START, kPlay, "(none)"},
      {SDL_CONTROLLER_BUTTON_START, "pauseMenuCanvas", "settingsButton"},
      {SDL_CONTROLLER_BUTTON_B, kPlay, "(none)"},
  };
  int k = 0;
  for (const auto& s : steps) {
    press(s.button);
    EXPECT_EQ(screen(), s.screen) << "step " << k;
    EXPECT_EQ(focus(), s.focus) << "step " << k;
    ++k;
  }
  pullOut();
  EXPECT_EQ(screen(), "pauseMenuCanvas");
  EXPECT_EQ(engine.services.clock.timeScale(), 0);
  plugIn();
  press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(screen(), kPlay);
  EXPECT_EQ(engine.services.clock.timeScale(), 1);
}

// The results come up under a pad player with the focus shown on Play
// again: the D-pad moves it to Menu, and A leads there.
TEST_F(Gamepad, LeadsFromTheResults) {
  Scene& level = engine.load("UK8Ball");
  plugIn();
  press(SDL_CONTROLLER_BUTTON_A);  // a jump: the player plays with the pad
  level.findObjectOfType<ScoreManager>()->FinishResult();
  frame();
  EXPECT_EQ(screen(), "finishResultsCanvas");
  EXPECT_EQ(focus(), "retryBackButton");
  press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(focus(), "exitToMenuBackButton");
  press(SDL_CONTROLLER_BUTTON_A);
  frame();
  EXPECT_EQ(engine.scene().name(), "MainMenu");
}

}  // namespace
}  // namespace cueless
