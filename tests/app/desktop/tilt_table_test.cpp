// The menu's tilt table as a desktop player reaches it: the menu hidden by the
// mouse, the keys or a pad, then the first arrow press, through SDL's events,
// the desktop's input and the UI router into the menu scene's ball.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/Scene.h"
#include "core/SceneObject.h"
#include "core/Ui.h"
#include "engine/ui/UiSystem.h"
#include "fixtures/FakeEngine.h"
#include "fixtures/SdlGame.h"
#include "fixtures/VirtualPad.h"
#include "flow/MainMenu.h"
#include "player/Accelerometer.h"

namespace cueless {
namespace {

constexpr int kMenuFrames = 120;  // the menu is up a while before the player hides it

enum class Hide { Click, TabEnter, Escape, PadB };
enum class Press { Hold, TapWithinAFrame };

class TiltTable : public SdlGame<::testing::TestWithParam<std::tuple<Hide, Press>>> {
 protected:
  void SetUp() override {
    SdlGame::SetUp();
    if (HasFatalFailure()) return;
    engine.load("MainMenu");
  }

  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    push(e);
  }
  void tap(SDL_Scancode code) {
    key(code, true);
    frame();
    key(code, false);
    frame();
  }
  // SDL's window points have y down; the screen rectangles have it up.
  void click(const std::string& name) {
    const SceneObject* o = engine.scene().find(name);
    ASSERT_NE(o, nullptr) << name;
    const Vec2 at = o->uiAs<UiElement>()->screenRect(kScreen).centre();
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<Sint32>(at.x);
      e.button.y = static_cast<Sint32>(kScreen.y - at.y);
      push(e);
      frame();
    }
  }
  void padB() {
    pad_ = attachVirtualPad();
    ASSERT_NE(pad_, nullptr) << SDL_GetError();
    frame();
    SDL_JoystickSetVirtualButton(pad_, SDL_CONTROLLER_BUTTON_B, 1);
    frame();
    SDL_JoystickSetVirtualButton(pad_, SDL_CONTROLLER_BUTTON_B, 0);
    frame();
  }
  void tabToTheEyeAndEnter() {
    for (int i = 0; i < 20 && !focusedOn("toggleMainMenuButton"); ++i) tap(SDL_SCANCODE_TAB);
    ASSERT_TRUE(focusedOn("toggleMainMenuButton"));
    tap(SDL_SCANCODE_RETURN);
  }
  bool focusedOn(const std::string& name) const {
    return ui_.focus() && ui_.focus()->object().name() == name;
  }

  void hide(Hide how) {
    switch (how) {
      case Hide::Click:
        return click("toggleMainMenuButton");
      case Hide::TabEnter:
        return tabToTheEyeAndEnter();
      case Hide::Escape:
        return tap(SDL_SCANCODE_ESCAPE);
      case Hide::PadB:
        return padB();
    }
  }
  // The strongest push towards the table's top the ball had over the frames,
  // in g of tilt.
  float strongestPushUp(int frames) {
    SceneObject* ball = engine.scene().findWithTag("Player");
    auto* body = ball ? dynamic_cast<testing::FakeBody*>(ball->body()) : nullptr;
    const Accelerometer* tilt = ball ? ball->get<Accelerometer>() : nullptr;
    if (!body || !tilt) {
      ADD_FAILURE() << "the menu has no tilt ball";
      return 0;
    }
    body->forces.clear();
    for (int i = 0; i < frames; ++i) frame();
    float strongest = 0;
    for (const testing::AddedForce& f : body->forces) strongest = std::max(strongest, f.force.z);
    return strongest / tilt->moveSpeedAccelerometer;
  }
};

// Up tilts the table's top edge down, so the ball is pushed along +z within
// a quarter of a second of the first press, whether that press is held or
// let go again before the next frame, however the menu was hidden.
TEST_P(TiltTable, TheFirstArrowPressAfterHidingTheMenuPushesTheBall) {
  const auto [how, press] = GetParam();
  for (int i = 0; i < kMenuFrames; ++i) frame();
  hide(how);
  const MainMenu* menu = engine.scene().findObjectOfType<MainMenu>();
  ASSERT_NE(menu, nullptr);
  ASSERT_FALSE(menu->menuIsShowing);
  ASSERT_EQ(UiSystem::topScreen(engine.scene()), nullptr) << "no screen keeps the arrows";
  key(SDL_SCANCODE_UP, true);
  if (press == Press::TapWithinAFrame) key(SDL_SCANCODE_UP, false);
  const float push = strongestPushUp(15);
  EXPECT_GE(push, press == Press::Hold ? 0.45f : 0.15f);
  EXPECT_LE(push, KeyTilt::kMaxTilt + 1e-5f);
}

std::string caseName(const ::testing::TestParamInfo<TiltTable::ParamType>& info) {
  constexpr const char* kHides[] = {"Click", "TabEnter", "Escape", "PadB"};
  constexpr const char* kPresses[] = {"Hold", "Tap"};
  return std::string(kHides[static_cast<int>(std::get<0>(info.param))]) +
         kPresses[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(WaysToHideAndPress, TiltTable,
                         ::testing::Combine(::testing::Values(Hide::Click, Hide::TabEnter, Hide::Escape,
                                                              Hide::PadB),
                                            ::testing::Values(Press::Hold, Press::TapWithinAFrame)),
                         caseName);

}  // namespace
}  // namespace cueless
