/*
 * Runs a whole menu scene through MenuFixture and checks what the player would see, hear and find
 * stored. A test may prepare preferences or services first, then calls start(), uses menu methods
 * or frames, and reads back panels, labels, preferences and audio records. Preferences that steer
 * the start have to be written before start(). Audio records pile up until takeSounds() drains
 * them, so a test about the sounds of a later step drains them just before it. Tables of cases
 * cover screens, orientation, music and best times.
 */
#include "flow/MainMenu.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "fixtures/MenuScene.h"

namespace cueless {
namespace {

using testing::MenuFixture;

// The order here is the order of the result of enabledScreens(). mainInfoCanvas and
// mainMenuHighScoreCanvas are left out because they are shown or hidden along with the menu as a
// whole, so tests check them by themselves.
const char* const kScreens[] = {
    "mainMenuCanvas",     "mainPlayMenuCanvas",   "mainExtraMenuCanvas", "mainExtraHighScoresCanvas",
    "mainControlsCanvas", "mainHighScoresCanvas", "mainSettingsCanvas"};

// Returns the full list, so comparing it with a single name also proves that the other listed
// screens are off.
std::vector<std::string> enabledScreens(MenuFixture& f) {
  std::vector<std::string> on;
  for (const char* name : kScreens)
    if (f.ui<UiPanel>(name).enabled) on.push_back(name);
  return on;
}

// The audio actions since the last call, as "kind clip@source".
std::vector<std::string> takeSounds(MenuFixture& f) {
  std::vector<std::string> out;
  for (const AudioRecord& r : f.engine.audio.takeRecords())
    out.push_back(r.kind + " " + r.clip + "@" + r.source);
  return out;
}

TEST(MainMenuStart, ShowsTheMainScreenAloneAndRestoresTheTimeAndTheWood) {
  MenuFixture f;
  f.engine.services.clock.setTimeScale(0);  // an exit from a paused level
  Surface& wood = f.engine.services.surfaces.get("MenuWood");
  // Black beforehand, so that the white expected below can only come from the start.
  wood.setColour({0, 0, 0, 1});
  f.start();
  EXPECT_EQ(enabledScreens(f), std::vector<std::string>{"mainMenuCanvas"});
  EXPECT_EQ(f.engine.services.clock.timeScale(), 1.0f);
  EXPECT_EQ(wood.colour(), Rgba::bytes(255, 255, 255, 255));
  EXPECT_TRUE(f.tilt().enabled());
  EXPECT_EQ(f.menu().player, &f.tilt().object());
  // The records of the menu are there from the first menu on: the default best time shows a dash.
  EXPECT_EQ(f.engine.prefs.getFloat("MainMenuBestTime"), 999.0f);
  EXPECT_EQ(f.ui<TextLabel>("mainMenuBestTimeText").text, "-");
  EXPECT_FALSE(f.ui<UiPanel>("mainMenuHighScoreCanvas").enabled);
}

// The same method goes both ways: the first call leads from one screen to the other, the second
// call leads back.
struct Flip {
  void (MainMenu::*method)();
  const char* from;
  const char* to;
};

class ScreenFlip : public ::testing::TestWithParam<Flip> {};

TEST_P(ScreenFlip, LeadsToItsScreenAndBackWithAClick) {
  const Flip c = GetParam();
  MenuFixture f;
  f.start();
  MainMenu& menu = f.menu();
  if (std::string(c.from) != "mainMenuCanvas") {  // reach the screen it starts from
    // The panels are switched by hand, so no other menu method takes part in reaching the screen.
    f.ui<UiPanel>("mainMenuCanvas").enabled = false;
    f.ui<UiPanel>(c.from).enabled = true;
  }
  // Drops the sounds of the start, which would otherwise be counted with the click.
  takeSounds(f);
  (menu.*c.method)();
  EXPECT_EQ(enabledScreens(f), std::vector<std::string>{c.to});
  EXPECT_EQ(takeSounds(f), std::vector<std::string>{"oneshot menuSelect@MainMenu"});
  (menu.*c.method)();
  EXPECT_EQ(enabledScreens(f), std::vector<std::string>{c.from});
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenFlip,
    ::testing::Values(Flip{&MainMenu::Play, "mainMenuCanvas", "mainPlayMenuCanvas"},
                      Flip{&MainMenu::Extra, "mainMenuCanvas", "mainExtraMenuCanvas"},
                      Flip{&MainMenu::Controls, "mainMenuCanvas", "mainControlsCanvas"},
                      Flip{&MainMenu::Settings, "mainMenuCanvas", "mainSettingsCanvas"},
                      Flip{&MainMenu::HighScores, "mainPlayMenuCanvas", "mainHighScoresCanvas"},
                      Flip{&MainMenu::ExtraHighScores, "mainExtraMenuCanvas", "mainExtraHighScoresCanvas"}));

TEST(MainMenuButtons, LoadTheirScenesByName) {
  const std::pair<void (MainMenu::*)(), const char*> cases[] = {
      {&MainMenu::EightBallUK, "UK8Ball"}, {&MainMenu::EightBallUS, "US8Ball"},
      {&MainMenu::US9Ball, "9Ball"},       {&MainMenu::RivalReds, "RivalReds"},
      {&MainMenu::Ice8Ball, "Ice"},        {&MainMenu::ToMainMenu, "MainMenu"}};
  // Each case gets its own fixture, because the method under test leaves the scene that start()
  // set up.
  for (const auto& [method, scene] : cases) {
    MenuFixture f;
    f.start();
    (f.menu().*method)();
    // The new scene is looked for after one frame, not straight after the call.
    f.engine.frame();
    EXPECT_EQ(f.engine.scene().name(), scene);
  }
}

TEST(MainMenuButtons, QuitSavesTheStoreBeforeTheProgramEnds) {
  // Copies the save count at the moment of quit(), so a save made only afterwards would not be
  // counted. An empty savesAtQuit means that quit() was never called.
  struct Recorder : Platform {
    testing::MemoryPrefs* prefs = nullptr;
    std::optional<int> savesAtQuit;
    void reclaimMemory() override {}
    void quit() override { savesAtQuit = prefs->saves; }
  } platform;
  // Declared after the platform, so the fixture is destroyed first and its services never point at
  // a dead platform.
  MenuFixture f;
  platform.prefs = &f.engine.prefs;
  f.engine.services.platform = &platform;
  f.start();
  // Taken after the start, so that saves made by the start itself do not count.
  const int before = f.engine.prefs.saves;
  f.menu().QuitGame();
  ASSERT_TRUE(platform.savesAtQuit.has_value());
  EXPECT_EQ(*platform.savesAtQuit, before + 1);
}

TEST(MainMenuHide, FromTheMainScreenHidesTheMenuAndGivesTheTable) {
  MenuFixture f;
  f.start();
  const GameController& game = *f.engine.scene().findObjectOfType<GameController>();
  f.menu().ToggleMainMenu();
  f.engine.frame();
  EXPECT_TRUE(enabledScreens(f).empty());
  EXPECT_FALSE(f.menu().menuIsShowing);
  // The icon is dimmed while the menu is hidden and gets its full colour back with the menu.
  EXPECT_EQ(f.ui<UiImage>("mainMenuHideIcon").colour, game.alpha100);
  EXPECT_TRUE(f.ui<TextLabel>("accelerometerText").enabled);
  EXPECT_TRUE(f.ui<UiPanel>("mainMenuHighScoreCanvas").enabled);
  EXPECT_FALSE(f.ui<UiPanel>("mainInfoCanvas").enabled);

  f.menu().ToggleMainMenu();
  f.engine.frame();
  EXPECT_EQ(enabledScreens(f), std::vector<std::string>{"mainMenuCanvas"});
  EXPECT_TRUE(f.menu().menuIsShowing);
  EXPECT_EQ(f.ui<UiImage>("mainMenuHideIcon").colour, game.alphaFull);
  EXPECT_FALSE(f.ui<TextLabel>("accelerometerText").enabled);
  EXPECT_FALSE(f.ui<UiPanel>("mainMenuHighScoreCanvas").enabled);
  EXPECT_TRUE(f.ui<UiPanel>("mainInfoCanvas").enabled);
}

// On these screens the toggle works as a way back: the menu stays up, the table's clock stays off
// and memory is reclaimed once. Only the main screen lets it hide the menu.
TEST(MainMenuHide, FromAnyOtherScreenReturnsToTheMainScreen) {
  for (const char* screen : {"mainPlayMenuCanvas", "mainHighScoresCanvas", "mainSettingsCanvas"}) {
    MenuFixture f;
    f.start();
    f.ui<UiPanel>("mainMenuCanvas").enabled = false;
    f.ui<UiPanel>(screen).enabled = true;
    const int reclaims = f.engine.platform.reclaims;
    f.menu().ToggleMainMenu();
    f.engine.frame();
    EXPECT_EQ(enabledScreens(f), std::vector<std::string>{"mainMenuCanvas"}) << screen;
    EXPECT_TRUE(f.menu().menuIsShowing);
    EXPECT_FALSE(f.menu().timeStarted) << "the table was never given to the player";
    EXPECT_EQ(f.engine.platform.reclaims, reclaims + 1);
  }
}

struct OrientationCase {
  bool menuShown;
  DeviceOrientation device;
  ScreenOrientation screenBefore, screenAfter;
};

class Orientation : public ::testing::TestWithParam<OrientationCase> {};

// With the menu hidden the screen turns to portrait whatever the device reports. With the menu
// shown it takes over the device's four upright or sideways positions.
TEST_P(Orientation, FollowsTheDeviceOnlyWhileTheMenuShows) {
  const OrientationCase c = GetParam();
  MenuFixture f;
  f.start();
  // The hide gets a frame of its own before the orientations are set, so the last frame starts
  // from a settled state.
  if (!c.menuShown) f.menu().ToggleMainMenu();
  f.engine.frame();
  InputState& input = f.engine.services.input;
  input.setScreenOrientation(c.screenBefore);
  input.setDeviceOrientation(c.device);
  f.engine.frame();
  EXPECT_EQ(input.screenOrientation(), c.screenAfter);
}

using D = DeviceOrientation;
using S = ScreenOrientation;
// The first four cases begin with a screen that differs from the expected one, so doing nothing
// would fail. Face up, face down and unknown give no direction, so the screen keeps what it had:
// LandscapeRight stays LandscapeRight under FaceUp, but becomes Portrait once the menu is hidden.
INSTANTIATE_TEST_SUITE_P(
    Cases, Orientation,
    ::testing::Values(OrientationCase{true, D::Portrait, S::LandscapeLeft, S::Portrait},
                      OrientationCase{true, D::PortraitUpsideDown, S::Portrait, S::PortraitUpsideDown},
                      OrientationCase{true, D::LandscapeLeft, S::Portrait, S::LandscapeLeft},
                      OrientationCase{true, D::LandscapeRight, S::LandscapeLeft, S::LandscapeRight},
                      OrientationCase{true, D::FaceUp, S::LandscapeRight, S::LandscapeRight},
                      OrientationCase{true, D::FaceDown, S::PortraitUpsideDown, S::PortraitUpsideDown},
                      OrientationCase{true, D::Unknown, S::LandscapeLeft, S::LandscapeLeft},
                      OrientationCase{false, D::LandscapeLeft, S::LandscapeLeft, S::Portrait},
                      OrientationCase{false, D::FaceUp, S::LandscapeRight, S::Portrait}));

// The stored flag counts like the sound setting: 0 is music on, 1 is off. An empty stored value
// means the key is never written before the start.
struct MusicCase {
  std::optional<int> stored;
  int sound;  // 0 on, 1 off
  int storedAfter;
  bool toggleOn;
  std::vector<std::string> sounds;
};

class MenuMusic : public ::testing::TestWithParam<MusicCase> {};

TEST_P(MenuMusic, StartFollowsTheStoredFlagAndTheSoundSetting) {
  const MusicCase c = GetParam();
  MenuFixture f;
  if (c.stored) f.engine.prefs.setInt("mainMenuMusic", *c.stored);
  f.engine.prefs.setInt("Sound", c.sound);
  f.start();
  EXPECT_EQ(f.engine.prefs.getInt("mainMenuMusic"), c.storedAfter);
  EXPECT_EQ(f.ui<UiToggle>("musicToggle").isOn(), c.toggleOn);
  const GameController& game = *f.engine.scene().findObjectOfType<GameController>();
  EXPECT_EQ(f.ui<UiImage>("musicToggleImg").colour, c.toggleOn ? game.alphaFull : game.alpha100);
  std::vector<std::string> music;
  // The start may record other sounds as well, so only those whose source is menuMusic are
  // compared.
  for (const std::string& s : takeSounds(f))
    if (s.find("@menuMusic") != std::string::npos) music.push_back(s);
  EXPECT_EQ(music, c.sounds);
}

// A start with a known flag of 0 gives the play command twice, and the list comparison counts
// both.
const std::vector<std::string> kStarts = {"play menuMusic@menuMusic", "play menuMusic@menuMusic"};
// With sound off no command is expected, yet the flag and the toggle still follow the stored
// value: 1 stays 1 with the toggle off, and a missing flag becomes 0 with the toggle on.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuMusic,
    ::testing::Values(MusicCase{std::nullopt, 0, 0, true, kStarts},  // the first start of the game
                      MusicCase{0, 0, 0, true, kStarts},
                      MusicCase{1, 0, 1, false, {"stop menuMusic@menuMusic", "stop menuMusic@menuMusic"}},
                      MusicCase{1, 1, 1, false, {}}, MusicCase{std::nullopt, 1, 0, true, {}},
                      // An unknown value is left to the toggle, which stores what it shows.
                      MusicCase{5, 0, 0, true, {"play menuMusic@menuMusic"}}));

// Changing the toggle does all the work here; no menu method is called. The sound setting decides
// only whether the music source gets commands, not whether the choice is stored.
TEST(MenuMusic, TheToggleStoresAndSavesItsChoiceAndChangesItsIconWithSoundOff) {
  for (int sound : {0, 1}) {
    MenuFixture f;
    f.engine.prefs.setInt("Sound", sound);
    f.start();
    takeSounds(f);
    const int saves = f.engine.prefs.saves;
    f.ui<UiToggle>("musicToggle").setIsOn(false);
    EXPECT_EQ(f.engine.prefs.getInt("mainMenuMusic"), 1);
    EXPECT_EQ(f.engine.prefs.saves, saves + 1);
    EXPECT_EQ(f.ui<UiImage>("musicToggleImg").colour.a, 100 / 255.0f);
    f.ui<UiToggle>("musicToggle").setIsOn(true);
    EXPECT_EQ(f.engine.prefs.getInt("mainMenuMusic"), 0);
    // Holds the commands of both changes, off and then on, since nothing was drained between them.
    const std::vector<std::string> heard = takeSounds(f);
    if (sound == 0)
      EXPECT_EQ(heard, (std::vector<std::string>{"stop menuMusic@menuMusic", "play menuMusic@menuMusic"}));
    else
      EXPECT_TRUE(heard.empty());
  }
}

// The 30 frames before the hide add nothing. The 60 hidden and 60 shown frames afterwards make
// 120, which is 2.0 seconds at 60 frames a second. The tolerance is far below one frame (about
// 0.017), so the frame that starts the clock must add no time.
TEST(MenuTableRun, TheClockStartsAtTheFirstHideAndRunsOnWhileTheMenuShowsAgain) {
  MenuFixture f;
  f.start();
  f.engine.frames(30);
  EXPECT_EQ(f.menu().mainMenulevelTime, 0.0f);
  f.menu().ToggleMainMenu();
  f.engine.frame();  // the frame that finds the menu hidden starts the clock
  f.engine.frames(60);
  f.menu().ToggleMainMenu();
  f.engine.frames(60);
  EXPECT_TRUE(f.menu().timeStarted);
  EXPECT_NEAR(f.menu().mainMenulevelTime, 2.0f, 1e-3f);
}

// onBlack is worked out during a frame, so writing ballsLeft alone does not change it.
TEST(MenuTableRun, TheBlackIsOnOneFrameAfterTheLastYellow) {
  MenuFixture f;
  f.start();
  EXPECT_EQ(f.menu().ballsLeft, 7);
  f.menu().ballsLeft = 1;
  f.engine.frame();
  EXPECT_FALSE(f.menu().onBlack);
  f.menu().ballsLeft = 0;
  EXPECT_FALSE(f.menu().onBlack);
  f.engine.frame();
  EXPECT_TRUE(f.menu().onBlack);
}

// saves is the number of saves the clear itself may cause: 1 for a new best, 0 when the old one
// stands.
struct ClearCase {
  std::optional<float> best;
  float run;
  float bestAfter;
  const char* finishText;
  const char* bestText;
  int saves;
};

class MenuTableClear : public ::testing::TestWithParam<ClearCase> {};

TEST_P(MenuTableClear, ShowsTheRunKeepsTheBetterTimeSavedAndStartsAFreshMenuAfterSixSeconds) {
  const ClearCase c = GetParam();
  MenuFixture f;
  if (c.best) f.engine.prefs.setFloat("MainMenuBestTime", *c.best);
  Scene& scene = f.start();
  MainMenu& menu = f.menu();
  menu.ballsLeft = 0;
  // The menu was never hidden, so its clock is not running and the run keeps exactly this value.
  menu.mainMenulevelTime = c.run;
  takeSounds(f);
  const int saves = f.engine.prefs.saves;
  // The checks below run without a frame in between, so the routine must do its storing, labels
  // and applause before its first wait.
  scene.start(menu, menu.MainMenuClear());
  EXPECT_EQ(menu.mainMenuFinishTime, c.run);
  EXPECT_EQ(f.engine.prefs.getFloat("MainMenuBestTime"), c.bestAfter);
  EXPECT_EQ(f.engine.prefs.saves - saves, c.saves);
  EXPECT_EQ(f.ui<TextLabel>("mainMenuFinishTimeText").text, c.finishText);
  EXPECT_EQ(f.ui<TextLabel>("mainMenuBestTimeText").text, c.bestText);
  EXPECT_EQ(takeSounds(f), std::vector<std::string>{"oneshot clapping@MainMenu"});

  // 359 frames are just under six seconds at 60 a second, and the two after them pass the 360th.
  f.engine.frames(359);
  EXPECT_EQ(f.menu().ballsLeft, 0) << "still the cleared table";
  f.engine.frames(2);
  EXPECT_EQ(f.engine.scene().name(), "MainMenu");
  // The menu is fetched again through the fixture, because the reference taken above belongs to
  // the scene that was replaced.
  EXPECT_EQ(f.menu().ballsLeft, 7) << "a fresh table";
  EXPECT_FALSE(f.menu().timeStarted);
  EXPECT_EQ(f.ui<TextLabel>("mainMenuBestTimeText").text, c.bestText);
}

// Times show at most two decimals without trailing zeros, so 41.237 reads 41.24 and 12.0 reads 12.
// In the last case 1000 beats 1200 and is saved, but the best label still shows a dash because
// 1000 is not below 999.
INSTANTIATE_TEST_SUITE_P(Cases, MenuTableClear,
                         ::testing::Values(ClearCase{std::nullopt, 41.237f, 41.237f, "41.24", "41.24",
                                                     1},  // the first clear
                                           ClearCase{30.5f, 41.2f, 30.5f, "41.2", "30.5", 0},  // slower: kept
                                           ClearCase{30.5f, 30.5f, 30.5f, "30.5", "30.5", 0},  // equal: kept
                                           ClearCase{30.5f, 12.0f, 12.0f, "12", "12", 1},
                                           // 999 or more means none yet, whatever the run.
                                           ClearCase{1200.0f, 1000.0f, 1000.0f, "1000", "-", 1}));

TEST(MenuTableRun, TheApplauseIsSilentWithSoundOff) {
  MenuFixture f;
  f.engine.prefs.setInt("Sound", 1);
  Scene& scene = f.start();
  takeSounds(f);
  scene.start(f.menu(), f.menu().MainMenuClear());
  EXPECT_TRUE(takeSounds(f).empty());
}

}  // namespace
}  // namespace cueless
