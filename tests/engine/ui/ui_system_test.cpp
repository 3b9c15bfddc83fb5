#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Scene.h"
#include "fixtures/BareRuntime.h"

namespace cueless {
namespace {

using testing::BareRuntime;
using Journal = std::vector<std::string>;

// Writes each pointer moment as "press 2 (10,20) over" (finger, position, and
// whether that finger reads as over the UI at that moment).
class PointerLog : public ComponentOf<PointerLog> {
 public:
  explicit PointerLog(Journal* journal) : journal_(journal) {}
  std::string_view typeName() const override { return "PointerLog"; }
  void onPress(const PointerEvent& e) override { note("press", e); }
  void onMove(const PointerEvent& e) override { note("move", e); }
  void onRelease(const PointerEvent& e) override { note("release", e); }

 private:
  void note(const char* moment, const PointerEvent& e) {
    const bool over = services().input.isOverUi(e.fingerId);
    journal_->push_back(std::string(moment) + " " + std::to_string(e.fingerId) + " (" +
                        std::to_string(static_cast<int>(e.position.x)) + "," +
                        std::to_string(static_cast<int>(e.position.y)) + ")" + (over ? " over" : ""));
  }
  Journal* journal_;
};

UiRect box(Vec2 bottomLeft, Vec2 size) { return {{0, 0}, {0, 0}, {0, 0}, bottomLeft, size}; }

// A 1920x1080 screen at scale 1 with one canvas; touches are fed frame by frame.
class UiRouting : public ::testing::Test {
 protected:
  void SetUp() override { rt_.services.ui = &ui_; }
  void build(std::function<void(Scene&)> more) {
    scene_ = &rt_.start([this, more](Scene& s) {
      canvas_ = &s.create("canvas");
      canvas_->setUi(std::make_unique<UiCanvas>());
      more(s);
    });
  }
  template <class T = UiImage>
  T& element(Scene& s, const std::string& name, UiRect rect, SceneObject* parent = nullptr) {
    T& e = s.create(name, parent ? parent : canvas_).setUi(std::make_unique<T>());
    e.rect = rect;
    e.raycastTarget = true;
    return e;
  }
  void frame(std::vector<Touch> touches) {
    rt_.services.input.setTouches(std::move(touches));
    rt_.frame();
  }
  // A tap: down in one frame, up in the next.
  void tap(Vec2 down, Vec2 up, int finger = 0, TouchPhase end = TouchPhase::Ended) {
    frame({{finger, TouchPhase::Began, down}});
    frame({{finger, end, up}});
  }
  std::string hitAt(Vec2 p) const {
    const UiElement* e = UiSystem::elementAt(*scene_, p, {1920, 1080});
    return e ? e->object().name() : "";
  }

  UiSystem ui_;
  BareRuntime rt_;
  Scene* scene_ = nullptr;
  SceneObject* canvas_ = nullptr;
  Journal journal_;
};

TEST_F(UiRouting, HitTestTakesTheTopmostShownElementThatTakesThePointer) {
  UiFader* passThrough = nullptr;
  UiFader* locked = nullptr;
  UiButton* greyed = nullptr;
  build([&](Scene& s) {
    // A canvas with a higher sort order is on top even though it comes first.
    SceneObject& popupCanvas = s.create("popupCanvas");
    popupCanvas.setUi(std::make_unique<UiCanvas>()).sortOrder = 1;
    element(s, "popup", box({0, 0}, {100, 100}), &popupCanvas);

    element(s, "back", box({0, 0}, {1000, 1000}));
    element(s, "front", box({200, 0}, {100, 100}));  // later in scene order: on top of "back"
    element<UiImage>(s, "decor", box({400, 0}, {100, 100})).raycastTarget = false;
    element(s, "hidden", box({600, 0}, {100, 100})).enabled = false;
    greyed = &element<UiButton>(s, "greyed", box({800, 0}, {100, 100}));
    passThrough = &element<UiFader>(s, "passThrough", box({0, 200}, {100, 100}));
    element(s, "underPassThrough", box({0, 0}, {100, 100}), &passThrough->object());
    locked = &element<UiFader>(s, "locked", box({200, 200}, {100, 100}));
    element(s, "underLocked", box({0, 0}, {100, 100}), &locked->object());
  });
  passThrough->raycastTarget = locked->raycastTarget = false;
  passThrough->blocksPointer = false;
  locked->interactable = false;
  greyed->interactable = false;

  struct Case {
    Vec2 point;
    std::string hit;
  };
  const std::vector<Case> cases{
      {{50, 50}, "popup"},   {{250, 50}, "front"}, {{450, 50}, "back"},  {{650, 50}, "back"},
      {{850, 50}, "greyed"}, {{50, 250}, "back"},  {{250, 250}, "back"}, {{1500, 50}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(hitAt(c.point), c.hit) << c.point.x << "," << c.point.y;

  // The same elements are hit once their faders let pointers in.
  locked->interactable = true;
  passThrough->blocksPointer = true;
  EXPECT_EQ(hitAt({250, 250}), "underLocked");
  EXPECT_EQ(hitAt({50, 250}), "underPassThrough");
}

TEST_F(UiRouting, PressMoveAndReleaseGoToTheElementTheFingerWentDownOn) {
  build([&](Scene& s) {
    SceneObject& pad = element(s, "pad", box({0, 0}, {400, 400})).object();
    pad.add<PointerLog>(&journal_);
    pad.add<PointerLog>(&journal_).setEnabled(false);  // switched off: hears nothing
  });
  frame({{1, TouchPhase::Began, {100, 100}}, {2, TouchPhase::Began, {1000, 100}}});
  EXPECT_TRUE(rt_.services.input.isOverUi(1));
  EXPECT_FALSE(rt_.services.input.isOverUi(2));
  // The pad's finger keeps its pad while it drags off it; the other finger,
  // dragged onto the pad, is still not over the UI.
  frame({{1, TouchPhase::Moved, {900, 100}}, {2, TouchPhase::Moved, {100, 100}}});
  EXPECT_TRUE(rt_.services.input.isOverUi(1));
  EXPECT_FALSE(rt_.services.input.isOverUi(2));
  frame({{1, TouchPhase::Stationary, {900, 100}}, {2, TouchPhase::Stationary, {100, 100}}});
  EXPECT_TRUE(rt_.services.input.isOverUi(1));
  frame({{1, TouchPhase::Ended, {900, 120}}, {2, TouchPhase::Ended, {100, 100}}});
  EXPECT_TRUE(rt_.services.input.isOverUi(1));
  frame({});
  EXPECT_FALSE(rt_.services.input.isOverUi(1));
  EXPECT_EQ(journal_,
            (Journal{"press 1 (100,100) over", "move 1 (900,100) over", "release 1 (900,120) over"}));
}

TEST_F(UiRouting, ButtonClicksOnlyOnAReleaseOverItself) {
  int clicks = 0;
  UiButton* button = nullptr;
  build([&](Scene& s) {
    button = &element<UiButton>(s, "pauseButton", box({100, 100}, {200, 100}));
    button->onClick = [&] { ++clicks; };
    element(s, "cover", box({1000, 0}, {100, 100}));
  });
  struct Case {
    const char* what;
    Vec2 down, up;
    TouchPhase end;
    int clicks;
  };
  const std::vector<Case> cases{
      {"released over it", {150, 150}, {290, 190}, TouchPhase::Ended, 1},
      {"dragged off it", {150, 150}, {500, 150}, TouchPhase::Ended, 0},
      {"released over another element", {150, 150}, {1050, 50}, TouchPhase::Ended, 0},
      {"pressed elsewhere", {500, 150}, {150, 150}, TouchPhase::Ended, 0},
      {"cancelled over it", {150, 150}, {150, 150}, TouchPhase::Cancelled, 0},
  };
  for (const Case& c : cases) {
    clicks = 0;
    tap(c.down, c.up, 0, c.end);
    EXPECT_EQ(clicks, c.clicks) << c.what;
  }
  // A greyed-out button still stops the finger but does nothing.
  button->interactable = false;
  clicks = 0;
  frame({{4, TouchPhase::Began, {150, 150}}});
  EXPECT_TRUE(rt_.services.input.isOverUi(4));
  frame({{4, TouchPhase::Ended, {150, 150}}});
  EXPECT_EQ(clicks, 0);
}

// A button looks pressed while the pointer that went down on it is over it:
// dragged off, it lets go of the look; back over it, it takes it again.
TEST_F(UiRouting, ButtonLooksPressedOnlyWhileHeldOverIt) {
  UiButton* button = nullptr;
  build([&](Scene& s) { button = &element<UiButton>(s, "pauseButton", box({100, 100}, {200, 100})); });
  struct Step {
    TouchPhase phase;
    Vec2 at;
    bool held;
  };
  for (const Step& step :
       {Step{TouchPhase::Began, {150, 150}, true}, Step{TouchPhase::Moved, {500, 150}, false},
        Step{TouchPhase::Moved, {160, 150}, true}, Step{TouchPhase::Ended, {160, 150}, false},
        Step{TouchPhase::Began, {500, 150}, false}, Step{TouchPhase::Moved, {150, 150}, false}}) {
    frame({{0, step.phase, step.at}});
    EXPECT_EQ(button->held, step.held) << step.at.x;
  }
}

TEST_F(UiRouting, ToggleFlipsAndDropdownPicksTheChoiceUnderTheRelease) {
  UiToggle* toggle = nullptr;
  UiDropdown* dropdown = nullptr;
  build([&](Scene& s) {
    toggle = &element<UiToggle>(s, "soundToggle", box({0, 0}, {100, 100}));
    dropdown = &element<UiDropdown>(s, "clothDropdown", box({300, 0}, {300, 100}));
  });
  std::vector<bool> flips;
  std::vector<int> picks;
  toggle->onValueChanged = [&](bool on) { flips.push_back(on); };
  dropdown->onValueChanged = [&](int v) { picks.push_back(v); };
  dropdown->options = {"Green", "Blue", "Red"};

  tap({50, 50}, {50, 50});
  tap({50, 50}, {50, 50});
  tap({50, 50}, {500, 50});  // released off it: no flip
  toggle->interactable = false;
  tap({50, 50}, {50, 50});
  EXPECT_EQ(flips, (std::vector<bool>{true, false}));

  tap({310, 50}, {599, 50});  // down on the first choice, up on the third
  tap({550, 50}, {510, 50});  // the choice it already has: no notification
  tap({450, 50}, {350, 50});
  tap({450, 50}, {450, 50});
  dropdown->interactable = false;
  tap({350, 50}, {350, 50});
  EXPECT_EQ(picks, (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(dropdown->value(), 1);
}

// Removes its own object when pressed, as a dismissable card might.
class RemoveOnPress : public ComponentOf<RemoveOnPress> {
 public:
  explicit RemoveOnPress(Journal* journal) : journal_(journal) {}
  std::string_view typeName() const override { return "RemoveOnPress"; }
  void onPress(const PointerEvent&) override {
    journal_->push_back("press");
    scene().destroy(object());
  }
  void onRelease(const PointerEvent&) override { journal_->push_back("release"); }

 private:
  Journal* journal_;
};

TEST_F(UiRouting, APressedElementThatGoesAwayHearsNoMore) {
  build([&](Scene& s) {
    SceneObject& card = element(s, "card", box({0, 0}, {400, 400})).object();
    card.add<RemoveOnPress>(&journal_);
    card.add<PointerLog>(&journal_);  // removed before its turn comes
  });
  frame({{0, TouchPhase::Began, {100, 100}}});
  frame({{0, TouchPhase::Moved, {120, 100}}});
  frame({{0, TouchPhase::Ended, {120, 100}}});
  EXPECT_EQ(journal_, (Journal{"press"}));

  // A finger held while the scene reloads lifts over the new scene's copy of
  // the element, which it never pressed.
  rt_.loader.add({"Other", 1, [&](Scene& s) {
                    SceneObject& c = s.create("canvas");
                    c.setUi(std::make_unique<UiCanvas>());
                    SceneObject& pad = s.create("pad", &c);
                    pad.setUi(std::make_unique<UiImage>()).rect = box({0, 0}, {400, 400});
                    pad.ui()->raycastTarget = true;
                    pad.add<PointerLog>(&journal_);
                  }});
  journal_.clear();
  rt_.runtime.loadNow("Other");
  frame({{5, TouchPhase::Began, {100, 100}}});
  rt_.runtime.loadNow("Other");
  frame({{5, TouchPhase::Moved, {110, 100}}});
  EXPECT_TRUE(rt_.services.input.isOverUi(5));  // it began over the UI
  frame({{5, TouchPhase::Ended, {110, 100}}});
  EXPECT_EQ(journal_, (Journal{"press 5 (100,100) over"}));
  EXPECT_EQ(UiSystem::findElement(*rt_.runtime.scene(), "pad"), rt_.runtime.scene()->find("pad")->ui());
  EXPECT_EQ(UiSystem::findElement(*rt_.runtime.scene(), "nothing"), nullptr);
}

TEST_F(UiRouting, AFingerThatComesDownAgainReleasesFirst) {
  build([&](Scene& s) { element(s, "pad", box({0, 0}, {400, 400})).object().add<PointerLog>(&journal_); });
  frame({{0, TouchPhase::Began, {100, 100}}});
  frame({{0, TouchPhase::Began, {200, 200}}});  // its end was never reported
  EXPECT_EQ(journal_,
            (Journal{"press 0 (100,100) over", "release 0 (200,200) over", "press 0 (200,200) over"}));
}

}  // namespace
}  // namespace cueless

namespace cueless {
namespace {

// A key clicks the topmost shown button it is the shortcut of, and only that one.
TEST_F(UiRouting, AKeyClicksTheTopmostShownButtonItIsTheShortcutOf) {
  Journal clicks;
  UiButton* front = nullptr;
  build([&](Scene& s) {
    auto& back = element<UiButton>(s, "back", box({0, 0}, {100, 100}));
    back.shortcut = Key::Escape;
    back.onClick = [&] { clicks.push_back("back"); };
    front = &element<UiButton>(s, "front", box({500, 0}, {100, 100}));
    front->shortcut = Key::Escape;
    front->onClick = [&] { clicks.push_back("front"); };
    auto& other = element<UiButton>(s, "other", box({900, 0}, {100, 100}));
    other.shortcut = Key::Space;
    other.onClick = [&] { clicks.push_back("other"); };
  });
  auto press = [&] {
    rt_.services.input.setKey(Key::Escape, true, true);
    frame({});
    rt_.services.input.setKey(Key::Escape, true, false);
    frame({});  // held, not gone down: nothing more
  };
  press();
  EXPECT_EQ(clicks, (Journal{"front"}));
  front->enabled = false;
  press();
  EXPECT_EQ(clicks, (Journal{"front", "back"}));
}

}  // namespace
}  // namespace cueless

namespace cueless {
namespace {

// The mouse resting over a control shows it hovered, whether a button is held
// or not; moving off, hiding it or the mouse leaving the window clears it.
TEST_F(UiRouting, TheControlUnderTheRestingMouseShowsHovered) {
  UiButton* a = nullptr;
  UiButton* b = nullptr;
  build([&](Scene& s) {
    a = &element<UiButton>(s, "a", box({0, 0}, {100, 100}));
    b = &element<UiButton>(s, "b", box({200, 0}, {100, 100}));
  });
  auto rest = [&](std::optional<Vec2> at) {
    rt_.services.input.setPointer(at);
    frame({});
    return std::string(a->hovered ? "a" : "") + (b->hovered ? "b" : "");
  };
  EXPECT_EQ(rest(Vec2{50, 50}), "a");
  EXPECT_EQ(rest(Vec2{250, 50}), "b");
  EXPECT_EQ(rest(Vec2{150, 50}), "");
  EXPECT_EQ(rest(Vec2{50, 50}), "a");
  EXPECT_EQ(rest(std::nullopt), "");
  EXPECT_EQ(rest(Vec2{250, 50}), "b");
  b->enabled = false;
  EXPECT_EQ(rest(Vec2{250, 50}), "");
}

// Over a row of choices only the choice under the mouse lights, and none once it moves off.
TEST_F(UiRouting, OnlyTheChoiceUnderTheMouseShowsHovered) {
  UiDropdown* row = nullptr;
  build([&](Scene& s) {
    row = &element<UiDropdown>(s, "row", box({0, 0}, {300, 100}));
    row->options = {"low", "mid", "high"};
  });
  for (auto [x, want] : {std::pair{50.0f, 0}, {250.0f, 2}, {150.0f, 1}, {400.0f, -1}, {50.0f, 0}}) {
    rt_.services.input.setPointer(Vec2{x, 50});
    frame({});
    EXPECT_EQ(row->hoveredChoice, want) << x;
  }
}

// A screen (a modal panel) of three controls over a HUD button: the keys move
// the focus among the screen's controls and press the focused one; without
// the screen, only Tab moves it (the arrows drive the ball) and only Enter
// presses (Space jumps). A touch hides the focus.
class UiFocus : public UiRouting {
 protected:
  void SetUp() override {
    UiRouting::SetUp();
    build([&](Scene& s) {
      hud_ = &element<UiButton>(s, "hud", box({1800, 1000}, {80, 80}));
      hud_->onClick = [&] { clicks_.push_back("hud"); };
      screen_ = &element<UiPanel>(s, "screen", box({0, 0}, {1920, 1080}));
      screen_->raycastTarget = false;
      screen_->modal = true;
      auto& first = element<UiButton>(s, "first", box({800, 800}, {300, 100}), &screen_->object());
      first.onClick = [&] { clicks_.push_back("first"); };
      auto& off = element<UiButton>(s, "off", box({800, 650}, {300, 100}), &screen_->object());
      off.interactable = false;  // never focused
      toggle_ = &element<UiToggle>(s, "toggle", box({800, 500}, {300, 100}), &screen_->object());
      choice_ = &element<UiDropdown>(s, "choice", box({800, 350}, {300, 100}), &screen_->object());
      choice_->options = {"one", "two", "three"};
      auto& back = element<UiButton>(s, "back", box({800, 200}, {300, 100}), &screen_->object());
      back.shortcut = Key::Escape;
      back.onClick = [&] { clicks_.push_back("back"); };
      hud_->shortcut = Key::Escape;  // the HUD's, answered only without the screen
      over_ = &element<UiButton>(s, "over", box({1800, 800}, {80, 80}));
      over_->aboveScreens = true;
      over_->onClick = [&] { clicks_.push_back("over"); };
    });
  }
  // Presses the keys together for one frame; returns the focused control's name.
  std::string keys(std::initializer_list<Key> down, bool shift = false) {
    rt_.services.input.setKey(Key::Shift, false, shift);  // pressed and let go within the frame
    for (Key k : down) rt_.services.input.setKey(k, true, true);
    frame({});
    for (Key k : down) rt_.services.input.setKey(k, false, false);
    return ui_.focus() ? ui_.focus()->object().name() : "";
  }
  UiButton* hud_ = nullptr;
  UiButton* over_ = nullptr;  // drawn over every screen
  UiPanel* screen_ = nullptr;
  UiToggle* toggle_ = nullptr;
  UiDropdown* choice_ = nullptr;
  Journal clicks_;
};

TEST_F(UiFocus, KeysMoveAVisibleFocusAmongTheScreensControls) {
  struct Step {
    std::initializer_list<Key> keys;
    bool shift;
    const char* focus;
  };
  const Step steps[] = {
      {{Key::Tab}, false, "first"},   {{Key::Down}, false, "toggle"}, {{Key::Tab}, false, "choice"},
      {{Key::Down}, false, "back"},   {{Key::Down}, false, "over"},   {{Key::Down}, false, "first"},
      {{Key::Up}, false, "over"},     {{Key::Tab}, true, "back"},     {{Key::Up}, false, "choice"},
      {{Key::Left}, false, "choice"}, {{Key::Up}, false, "toggle"},   {{Key::Right}, false, "choice"},
  };
  for (const Step& step : steps) EXPECT_EQ(keys(step.keys, step.shift), step.focus);
  EXPECT_TRUE(scene_->find("choice")->ui()->focused);
  EXPECT_FALSE(scene_->find("toggle")->ui()->focused);
  EXPECT_EQ(choice_->value(), 0) << "Left and Right step a focused row only";
  keys({Key::Right});
  keys({Key::Right});
  keys({Key::Right});
  EXPECT_EQ(choice_->value(), 2) << "and stop at its end";
  EXPECT_TRUE(clicks_.empty());
}

TEST_F(UiFocus, EnterAndSpacePressTheFocusAndEscapeGoesBackWithinTheScreen) {
  keys({Key::Enter});
  EXPECT_TRUE(clicks_.empty()) << "no focus shown, nothing pressed";
  keys({Key::Tab});
  keys({Key::Enter});
  keys({Key::Space});
  EXPECT_EQ(clicks_, (Journal{"first", "first"}));
  keys({Key::Down});
  keys({Key::Space});
  EXPECT_TRUE(toggle_->isOn());
  keys({Key::Down});
  keys({Key::Enter});
  EXPECT_EQ(choice_->value(), 1);
  keys({Key::Escape});
  EXPECT_EQ(clicks_, (Journal{"first", "first", "back"})) << "the screen's Escape, not the HUD's";
  // A screen with no Escape of its own leaves it to the button over the screens.
  scene_->find("back")->uiAs<UiButton>()->shortcut.reset();
  over_->shortcut = Key::Escape;
  keys({Key::Escape});
  EXPECT_EQ(clicks_.back(), "over");
  // A touch hides the focus, and Enter then presses nothing.
  frame({{0, TouchPhase::Began, {10, 10}}});
  frame({{0, TouchPhase::Ended, {10, 10}}});
  EXPECT_EQ(ui_.focus(), nullptr);
  EXPECT_FALSE(choice_->focused);
  keys({Key::Enter});
  EXPECT_EQ(choice_->value(), 1);
}

TEST_F(UiFocus, WithoutAScreenOnlyTabMovesAndOnlyEnterPresses) {
  screen_->enabled = false;
  EXPECT_EQ(keys({Key::Down}), "");
  EXPECT_EQ(keys({Key::Tab}), "hud");
  keys({Key::Space});
  EXPECT_TRUE(clicks_.empty());
  keys({Key::Enter});
  keys({Key::Escape});
  EXPECT_EQ(clicks_, (Journal{"hud", "hud"}));
  // The screen comes up under a keyboard player: its first control takes the focus.
  screen_->enabled = true;
  EXPECT_EQ(keys({}), "first");
}

}  // namespace
}  // namespace cueless
