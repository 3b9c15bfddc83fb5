// The level data of every scene: what the components are given, named as the
// fields that hold it, and screens a finger can use.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "camera/CameraController.h"
#include "camera/CameraTouch.h"
#include "content/Scenes.h"
#include "core/AnimPlayer.h"
#include "core/Ui.h"
#include "fixtures/FakeEngine.h"
#include "flow/GameController.h"
#include "flow/LevelManager.h"
#include "flow/StartCountdown.h"
#include "player/PlayerController.h"
#include "player/VirtualJoystick.h"
#include "scoring/ScoreManager.h"
#include "settings/Settings.h"

namespace cueless {
namespace {

struct Level {
  std::string scene;
  std::size_t racked8, racked9;  // templates in ballList8Ball and ballList9Ball
  std::string cloth;
};

const std::vector<Level> kLevels = {{"UK8Ball", 15, 0, "tableCloth"},
                                    {"US8Ball", 15, 0, "tableCloth"},
                                    {"9Ball", 0, 9, "tableCloth"},
                                    {"RivalReds", 15, 0, "tableCloth"},
                                    {"Ice", 15, 0, "iceBed"}};

std::string nameOf(const UiElement* e) { return e ? e->object().name() : "(none)"; }
std::string nameOf(const SceneObject* o) { return o ? o->name() : "(none)"; }
// The element whose rectangle a field holds.
std::string nameOf(const Scene& scene, const UiRect* rect) {
  for (const SceneObject* o : scene.objects())
    if (o->ui() && &o->ui()->rect == rect) return o->name();
  return "(none)";
}
std::string clipName(const SoundClip* clip) { return clip ? clip->name : "(none)"; }

template <class T>
T& only(const Scene& scene) {
  const auto all = scene.findObjectsOfType<T>();
  EXPECT_EQ(all.size(), 1u) << T().typeName();
  return *all.front();
}

class LevelScenes : public ::testing::TestWithParam<Level> {
 protected:
  LevelScenes() { registerScenes(engine.loader); }
  Scene& load() {
    Scene& s = engine.load(GetParam().scene);
    engine.frame();  // first frames: the flow takes what it needs
    return s;
  }
  testing::FakeEngine engine;
};

TEST_P(LevelScenes, EveryElementAFieldHoldsCarriesTheFieldsName) {
  Scene& s = load();
  const auto& level = only<LevelManager>(s);
  const auto& settings = only<Settings>(s);
  const auto& stick = only<VirtualJoystick>(s);
  const std::vector<std::pair<std::string, std::string>> fields = {
      {"pauseMenuCanvas", nameOf(level.pauseMenuCanvas)},
      {"settingsCanvas", nameOf(level.settingsCanvas)},
      {"controlsCanvas", nameOf(level.controlsCanvas)},
      {"timerText", nameOf(level.timerText)},
      {"virtualJoystickGO", nameOf(level.virtualJoystickGO)},
      {"hideIcon", nameOf(level.hideIcon)},
      {"countdownCanvas", nameOf(level.countdownCanvas)},
      {"highScoreLevelCanvas", nameOf(level.highScoreLevelCanvas)},
      {"highScoreLevel", nameOf(level.highScoreLevel)},
      {"highScoreLevel", nameOf(level.highScoreLevelCanvasGroup)},
      {"finishResultsCanvas", nameOf(only<ScoreManager>(s).finishResultsCanvas)},
      {"hideFinishResultsCanvas", nameOf(only<ScoreManager>(s).hideFinishResultsCanvas)},
      {"timerCanvas", nameOf(only<ScoreManager>(s).timerCanvas)},
      {"countdownCanvas", nameOf(only<StartCountdown>(s).countdownCanvas)},
      {"joystickAlignmentToggle", nameOf(settings.joystickAlignmentToggle)},
      {"cameraInvertToggle", nameOf(settings.cameraInvertToggle)},
      {"cameraDistanceToggle", nameOf(settings.cameraDistanceToggle)},
      {"soundToggle", nameOf(settings.soundToggle)},
      {"fpsToggle", nameOf(settings.fpsToggle)},
      {"joystickBackground", nameOf(stick.joystickBackground)},
      {"joystickCursor", nameOf(stick.joystickCursor)},
      {"joystickContainerTransform", nameOf(s, stick.joystickContainerTransform)},
      {"ballsLeftContainerTransform", nameOf(s, stick.ballsLeftContainerTransform)},
      {"shotsTakenContainerTransform", nameOf(s, stick.shotsTakenContainerTransform)},
  };
  for (const auto& [field, name] : fields) EXPECT_EQ(name, field);
  // The joystick's component sits on the element that takes its pointer.
  EXPECT_EQ(&stick.object(), level.virtualJoystickGO);
  EXPECT_TRUE(level.virtualJoystickGO->ui()->takesPointer());
}

TEST_P(LevelScenes, GivesTheFlowItsSoundsTableAndBalls) {
  Scene& s = load();
  const auto& level = only<LevelManager>(s);
  const auto& player = only<PlayerController>(s);
  const auto& countdown = only<StartCountdown>(s);
  const std::vector<std::pair<std::string, const SoundClip*>> clips = {
      {"menuSelect", level.menuSelect},
      {"menuSelectGlass", level.menuSelectGlass},
      {"flyby", level.flyby},
      {"floorHit", level.floorHit},
      {"ballDrop", level.ballDrop},
      {"tableMechanism", level.tableMechanism},
      {"coinInsert", level.coinInsert},
      {"chalkCue", level.chalkCue},
      {"ballRack", level.ballRack},
      {"jump", player.jumpCueHit},
      {"ballHit", player.ballHit},
      {"tableHit", player.tableHit},
      {"woodHit", player.woodHit},
      {"metalHit", player.metalHit},
      {"pocketSink", player.pocketSink},
      {"fire", player.fire},
      {"countdown", countdown.countdownAudio}};
  for (const auto& [name, clip] : clips) EXPECT_EQ(clipName(clip), name);
  for (const SoundSource* source : {level.source, player.source, countdown.source})
    EXPECT_NE(source, nullptr);

  const auto& game = only<GameController>(s);
  ASSERT_TRUE(game.tableBed && level.tableBase && level.pocketCover);
  EXPECT_EQ(game.tableBed->surface->name(), GetParam().cloth);
  EXPECT_EQ(level.tableBase->surface->name(), "tableWood");
  EXPECT_EQ(level.pocketCover->surface->name(), "tableMetal");
  EXPECT_EQ(level.tableWood, level.tableBase->surface);  // taken at the opening

  // The racking has used up its list; the balls stand on the table.
  EXPECT_TRUE(level.ballList8Ball.empty() && level.ballList9Ball.empty());
  EXPECT_EQ(level.ballScripts.size(), GetParam().racked8 + GetParam().racked9);

  ASSERT_NE(countdown.animator, nullptr);
  EXPECT_TRUE(countdown.animator->hasState("Countdown"));
  ASSERT_NE(countdown.startBreak, nullptr);
  EXPECT_TRUE(countdown.startBreak->hasState("BreakExit"));

  EXPECT_EQ(nameOf(&player.object()), "PlayerBall");
  EXPECT_EQ(player.playerMat->name(), "playerBall");
  EXPECT_TRUE(player.halo && !player.halo->enabled);
  EXPECT_TRUE(player.jumpSpeed > 0 && player.moveSpeed > 0);
  EXPECT_EQ(nameOf(player.cam), "MainCamera");
  EXPECT_EQ(&only<CameraTouch>(s).object(), player.cam);
  EXPECT_EQ(&only<CameraController>(s).object(), player.cam);
  EXPECT_NE(s.sky(), nullptr);
}

bool overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

const UiElement& element(const Scene& scene, const char* name) {
  const SceneObject* o = scene.find(name);
  EXPECT_TRUE(o && o->ui()) << name;
  return *o->ui();
}

// The cards keep clear of the HUD they share the screen with: the record
// panel of the score, the clock, the joystick and the pause menu beside it, the controls screen
// of every pill; on a phone held upright the countdown's disc keeps off the
// middle of the screen, where the ball sits (the record panel's room below the
// ball is too tight for this square: tests/app/desktop/table_in_view_test.cpp
// draws the real ball through the real camera).
TEST_P(LevelScenes, CardsKeepClearOfTheHudAndTheBall) {
  Scene& s = load();
  auto& stick = only<VirtualJoystick>(s);
  for (const Vec2 screen : {Vec2{1920, 1080}, Vec2{1080, 1920}, Vec2{720, 1280}}) {
    const bool upright = screen.y > screen.x;
    engine.services.input.setScreenOrientation(upright ? ScreenOrientation::Portrait
                                                       : ScreenOrientation::LandscapeLeft);
    stick.onFrame();  // the joystick takes its corner for the orientation
    const std::string at =
        std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y));
    const ScreenRect records = element(s, "highScoreLevel").screenRect(screen);
    const ScreenRect controls = element(s, "controlsCanvasCard").screenRect(screen);
    const ScreenRect pause = element(s, "pauseMenuCanvasCard").screenRect(screen);
    EXPECT_FALSE(overlap(records, pause)) << at;
    EXPECT_TRUE(pause.x >= 0 && pause.x + pause.width <= screen.x) << at;
    for (const char* hud : {"scoreCanvas", "scoreCaptionPill", "timerCanvas", "joystickBackground",
                            "togglePauseMenuButton", "ballsLeftCanvas", "shotsTakenCanvas"}) {
      const ScreenRect r = element(s, hud).screenRect(screen);
      EXPECT_FALSE(overlap(records, r)) << hud << " " << at;
      EXPECT_FALSE(overlap(controls, r)) << hud << " " << at;
    }
    if (!upright) continue;
    const float side = screen.x / 6;
    const ScreenRect ball{screen.x / 2 - side / 2, screen.y / 2 - side / 2, side, side};
    const ScreenRect disc = element(s, "countdownDisc").screenRect(screen);
    EXPECT_FALSE(overlap(disc, ball)) << at;
    // The upright play view frames the rack in the screen's top third, under
    // the clock: the cards stand below the ball mid-screen.
    for (const ScreenRect& card : {disc, records}) EXPECT_LT(card.y + card.height, screen.y / 2) << at;
  }
}

const std::vector<Vec2> kFiveScreens = {{1920, 1080}, {1280, 720}, {800, 600}, {720, 1280}, {1080, 2400}};

// Paused, the record panel and the pause menu are two cards of one size:
// side by side in landscape, tops and bottoms level and a clear gap between;
// upright the pause menu over the record panel, centred above it. The
// countdown's disc stands where the record panel stood.
TEST_P(LevelScenes, PausedTheRecordPanelAndThePauseMenuPairUp) {
  Scene& s = load();
  const GameMode& mode = *only<GameController>(s).mode;
  for (const Vec2 screen : kFiveScreens) {
    const std::string at =
        std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y));
    const ScreenRect records = element(s, "highScoreLevel").screenRect(screen);
    const ScreenRect pause = element(s, "pauseMenuCanvasCard").screenRect(screen);
    const ScreenRect disc = element(s, "countdownDisc").screenRect(screen);
    // The mode's runs chart stands clear of both cards and of the HUD left showing.
    const ScreenRect runs = element(s, ("runs" + std::string(mode.recordSuffix)).c_str()).screenRect(screen);
    EXPECT_FALSE(overlap(runs, records)) << at;
    EXPECT_FALSE(overlap(runs, pause)) << at;
    EXPECT_TRUE(runs.x >= 0 && runs.y >= 0 && runs.x + runs.width <= screen.x &&
                runs.y + runs.height <= screen.y)
        << at;
    for (const char* hud : {"scoreCanvas", "timerCanvas", "ballsLeftCanvas", "shotsTakenCanvas"})
      EXPECT_FALSE(overlap(runs, element(s, hud).screenRect(screen))) << hud << " " << at;
    EXPECT_FLOAT_EQ(records.width, pause.width) << at;
    EXPECT_FLOAT_EQ(records.height, pause.height) << at;
    const float scale = element(s, "highScoreLevel").canvasScale(screen);
    EXPECT_NEAR(disc.centre().x, records.centre().x, 1) << at;
    EXPECT_NEAR(disc.centre().y, records.centre().y, 1) << at;
    if (screen.y > screen.x) {
      EXPECT_GE(pause.y - (records.y + records.height), 16 * scale) << at;
      EXPECT_FLOAT_EQ(records.x, pause.x) << at;
      continue;
    }
    EXPECT_FLOAT_EQ(records.y, pause.y) << at;
    EXPECT_GE(records.x - (pause.x + pause.width), 16 * scale) << at;
    EXPECT_GE(pause.x, 0) << at;
  }
}

// The results' final score and its caption stand as a pair centred on the
// card, and the badge's face holds a six-character score ("-12345") at some
// 0.7 of the type size a figure.
TEST_P(LevelScenes, TheFinalScoreIsCentredAndRoomyOnTheResults) {
  Scene& s = load();
  for (const Vec2 screen : kFiveScreens) {
    const ScreenRect card = element(s, "finishResultsCanvasCard").screenRect(screen);
    const ScreenRect caption = element(s, "finishFinalScoreCaption").screenRect(screen);
    const ScreenRect badge = element(s, "finishBadgeIcon").screenRect(screen);
    EXPECT_NEAR((caption.x + badge.x + badge.width) / 2, card.centre().x, 1) << screen.x;
    EXPECT_LT(caption.x + caption.width, badge.x) << screen.x;
    const auto& figure = *s.find("finishFinalScoreText")->uiAs<TextLabel>();
    const float fontPixels = figure.fontSize * figure.canvasScale(screen);
    EXPECT_GE(element(s, "finishBadgeFace").screenRect(screen).width, 6 * 0.7f * fontPixels) << screen.x;
  }
}

// After the finish only the results, their hide button, retry and the way out
// are offered: the pause button and the joystick go with the in-play
// displays, and neither the button's Escape nor a call opens the pause menu.
TEST_P(LevelScenes, TheFinishLeavesNoWayToPause) {
  Scene& s = load();
  auto& level = only<LevelManager>(s);
  auto& score = only<ScoreManager>(s);
  score.FinishResult();
  engine.frame();
  EXPECT_FALSE(element(s, "togglePauseMenuButton").shown());
  EXPECT_FALSE(element(s, "joystickBackground").shown());
  EXPECT_TRUE(element(s, "toggleFinishResultsButton").shown());
  level.TogglePauseMenu();
  EXPECT_FALSE(level.pauseMenuCanvas->shown());
  EXPECT_EQ(engine.services.clock.timeScale(), 1.0f);
  EXPECT_TRUE(score.finishResultsCanvas->shown());
  // Round like every other round button.
  const auto* hide = s.find("toggleFinishResultsButton")->uiAs<UiButton>();
  EXPECT_FLOAT_EQ(hide->cornerRadius, hide->rect.sizeDelta.y / 2);
  EXPECT_GT(hide->rect.sizeDelta.y, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, LevelScenes, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return "_" + info.param.scene; });

// Every control of every scene, shown or not, is big enough for a finger
// and lies on the screen: a landscape 1080p one and a phone held upright,
// 1080 px wide.
// The menu's music (half the sound bank) is not held in a level, and the menu has it again, the same,
// when it comes back.
TEST(SceneSounds, ALevelLetsTheMenusMusicGoAndTheMenuMakesItAgain) {
  testing::FakeEngine engine;
  registerScenes(engine.loader);
  const auto musicOf = [](const Scene& menu) {
    const SceneObject* music = menu.find("menuMusic");
    return music && music->source() ? music->source()->clip() : nullptr;
  };
  const SoundClip* music = musicOf(engine.load("MainMenu"));
  ASSERT_NE(music, nullptr);
  const std::vector<short> played = music->samples;
  ASSERT_FALSE(played.empty());
  engine.load("UK8Ball");
  EXPECT_TRUE(music->samples.empty());
  EXPECT_EQ(musicOf(engine.load("MainMenu")), music);
  EXPECT_EQ(music->samples, played);
}

TEST(SceneScreens, EveryControlFitsAFingerOnTheScreen) {
  testing::FakeEngine engine;
  registerScenes(engine.loader);
  constexpr float kFinger = 48;
  for (const Vec2 screen : {Vec2{1920, 1080}, Vec2{1080, 1920}}) {
    for (const char* name : {"MainMenu", "UK8Ball", "US8Ball", "9Ball", "RivalReds", "Ice"}) {
      Scene& s = engine.load(name);
      engine.frame();
      int controls = 0;
      for (const SceneObject* o : s.objects()) {
        const UiElement* e = o->ui();
        if (!e || !e->takesPointer()) continue;
        ++controls;
        const ScreenRect r = e->screenRect(screen);
        const std::string where = std::string(name) + " " + o->name() + " at " + std::to_string(r.x) + "," +
                                  std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
                                  std::to_string(r.height) + " on " + std::to_string(screen.x);
        EXPECT_GE(std::min(r.width, r.height), kFinger) << where;
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.x && r.y + r.height <= screen.y) << where;
      }
      EXPECT_GT(controls, 0) << name;
    }
  }
}

// The menu offers Quit only where the program can end itself: a browser's tab it cannot close.
TEST(SceneScreens, TheMenuOffersQuitOnlyWhereTheProgramCanEnd) {
  for (const bool quittable : {true, false}) {
    testing::FakeEngine engine;
    engine.platform.quittable = quittable;
    registerScenes(engine.loader);
    Scene& s = engine.load("MainMenu");
    engine.frame();
    EXPECT_EQ(s.find("quitGameButton") != nullptr, quittable);
    EXPECT_NE(s.find("settingsButton"), nullptr);
  }
}

// Held upright, the type is read at arm's length: no text of a screen, the
// menu's or a level's, is drawn below 18 px on a 1080 px wide phone.
TEST(SceneScreens, UprightTextStaysReadable) {
  testing::FakeEngine engine;
  registerScenes(engine.loader);
  const Vec2 upright{1080, 1920};
  constexpr float kSmallest = 18;
  for (const char* name : {"MainMenu", "UK8Ball"}) {
    Scene& s = engine.load(name);
    engine.frame();
    for (const SceneObject* o : s.objects()) {
      const auto* text = o->uiAs<TextLabel>();
      if (!text || text->text.empty()) continue;
      EXPECT_GE(text->fontSize * text->canvasScale(upright), kSmallest) << name << " " << o->name();
    }
  }
}

// The menu's cards keep clear of the hide button and the hint at the foot of
// the main screen; the settings card, which spans the screen, has neither
// beside it, and Back brings the hide button back.
TEST(SceneScreens, TheMenuCardsKeepClearOfTheHideButtonAndTheHint) {
  testing::FakeEngine engine;
  registerScenes(engine.loader);
  Scene& s = engine.load("MainMenu");
  engine.frame();
  const UiElement& hide = element(s, "toggleMainMenuButton");
  const UiElement& hint = element(s, "mainInfoCanvas");
  for (const Vec2 screen : kFiveScreens) {
    const ScreenRect card = element(s, "mainMenuCanvasCard").screenRect(screen);
    EXPECT_FALSE(overlap(card, hide.screenRect(screen))) << screen.x;
    EXPECT_FALSE(overlap(card, hint.screenRect(screen))) << screen.x;
  }
  EXPECT_TRUE(hide.shown());
  EXPECT_TRUE(hint.shown());
  s.find("settingsButton")->uiAs<UiButton>()->click();
  engine.frame();  // the menu shows its hint again each frame while a screen is up
  EXPECT_TRUE(element(s, "mainSettingsCanvas").shown());
  EXPECT_FALSE(hide.shown());
  EXPECT_FALSE(hint.shown());
  s.find("settingsBackButton")->uiAs<UiButton>()->click();
  engine.frame();
  EXPECT_TRUE(element(s, "mainMenuCanvas").shown());
  EXPECT_TRUE(hide.shown());
  EXPECT_TRUE(hint.shown());
}

// The frame-rate pill in the top-left corner keeps clear of the HUD's
// displays there, in the levels and on the menu's table, at every size.
TEST(SceneScreens, TheFrameRatePillKeepsClearOfTheHud) {
  testing::FakeEngine engine;
  registerScenes(engine.loader);
  const struct {
    const char* scene;
    std::vector<const char*> hud;
  } scenes[] = {{"UK8Ball", {"scoreCaptionPill", "scoreCanvas", "timerCanvas", "togglePauseMenuButton"}},
                {"MainMenu", {"mainMenuHighScoreCanvas", "toggleMainMenuButton"}}};
  for (const auto& c : scenes) {
    Scene& s = engine.load(c.scene);
    engine.frame();
    for (const Vec2 screen : kFiveScreens) {
      for (const char* counter : {"frameRateDisplays", "FPSAverage", "FPSAverageCaption"})
        for (const char* hud : c.hud)
          EXPECT_FALSE(overlap(element(s, counter).screenRect(screen), element(s, hud).screenRect(screen)))
              << c.scene << " " << counter << " over " << hud << " at " << screen.x;
    }
  }
}

}  // namespace
}  // namespace cueless
