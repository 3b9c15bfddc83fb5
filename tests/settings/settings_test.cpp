/*
 * Checks the way a setting takes between the store, the settings screen and the parts of the game
 * that obey it: camera, joystick, sound, frame rate, cloth and player ball. Loading a scene writes
 * defaults for missing keys, and after the first frame the controls show the stored values and the
 * game follows them. For that reason the tests put stored values into the prefs before they load.
 * Later choices are made by moving a control and either calling the matching method or letting the
 * toggle notify. The first tests use a whole level, the ones about colours a smaller scene with
 * just the table and the settings screen.
 */
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include "content/ui/SettingsScreen.h"
#include "fixtures/LevelScene.h"

namespace cueless {
namespace {

using testing::LevelFixture;

// The keys that a fresh store must have once a scene with Settings is loaded.
const char* const kKeys[] = {"JoystickAlignment",
                             "CamInvert",
                             "CamDistance",
                             "FPS",
                             "Sound",
                             "TableCloth",
                             "PlayerColour",
                             "PlayerUnlockBronze",
                             "PlayerUnlockSilver",
                             "PlayerUnlockGold"};

TEST(Settings, AFreshStoreGetsItsDefaultsAndTheScreenShowsThem) {
  LevelFixture level;
  level.load("UK8Ball");
  // Checked before the first frame, so the defaults have to be written while the scene loads. The
  // camera distance starts at its middle choice, 1, and the other keys at 0.
  for (const char* key : kKeys) {
    EXPECT_TRUE(level.engine.prefs.hasKey(key)) << key;
    EXPECT_EQ(level.engine.prefs.getInt(key), std::string(key) == "CamDistance" ? 1 : 0) << key;
  }
  level.engine.frame();
  auto& s = level.get<Settings>();
  EXPECT_EQ(s.joystickAlignmentToggle->value(), 0);
  EXPECT_EQ(s.cameraInvertToggle->value(), 0);
  EXPECT_EQ(s.cameraDistanceToggle->value(), 1);
  EXPECT_EQ(s.soundToggle->value(), 0);
  EXPECT_EQ(s.fpsToggle->value(), 0);
  // These are the effects of the defaults: 0 for FPS means 30 frames a second, 0 for sound means
  // full volume, and distance 1 gives 5 on a landscape screen.
  EXPECT_EQ(level.engine.services.clock.targetFrameRate(), 30);
  EXPECT_EQ(level.engine.audio.volume(), 1.0f);
  EXPECT_TRUE(level.get<VirtualJoystick>().joystickAlignLeft);
  EXPECT_EQ(level.get<CameraTouch>().Zdistance, 5.0f);
  EXPECT_EQ(level.engine.prefs.saves, 0) << "nothing changed, nothing to save";
}

TEST(Settings, PresentKeysAreLeftAlone) {
  LevelFixture level;
  // Both values differ from the defaults of 1 and 0, so an overwrite would show.
  level.engine.prefs.setInt("CamDistance", 2);
  level.engine.prefs.setInt("PlayerUnlockGold", 1);
  level.load("UK8Ball");
  EXPECT_EQ(level.engine.prefs.getInt("CamDistance"), 2);
  EXPECT_EQ(level.engine.prefs.getInt("PlayerUnlockGold"), 1);
}

// One stored number and the dropdown it belongs to. The dropdown is a pointer to member because
// the Settings object is only created when the test loads its level.
struct StoredCase {
  const char* key;
  int stored;
  UiDropdown* Settings::*dropdown;
  int shown;  // the dropdown after loading (the scene's own 0 when out of range)
};

class StoredValues : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredValues, InRangeAreShownOutOfRangeAreReplacedByTheScreensValue) {
  const StoredCase c = GetParam();
  LevelFixture level;
  level.engine.prefs.setInt(c.key, c.stored);
  level.load("UK8Ball");
  level.engine.frame();
  EXPECT_EQ((level.get<Settings>().*c.dropdown)->value(), c.shown);
  // A value out of range is replaced in the store by what the dropdown shows. That is why a
  // CamDistance of 3 turns into 0, the scene's own value, and not into the default 1, which is
  // only for a missing key.
  EXPECT_EQ(level.engine.prefs.getInt(c.key), c.shown);
}

// For each key the rows take the highest valid index and a value beyond it: 1 for joystick, sound
// and FPS, 2 for the distance, 3 for the inversion. A negative index is refused as well.
INSTANTIATE_TEST_SUITE_P(
    Table, StoredValues,
    ::testing::Values(StoredCase{"JoystickAlignment", 1, &Settings::joystickAlignmentToggle, 1},
                      StoredCase{"JoystickAlignment", 2, &Settings::joystickAlignmentToggle, 0},
                      StoredCase{"CamInvert", 3, &Settings::cameraInvertToggle, 3},
                      StoredCase{"CamInvert", 4, &Settings::cameraInvertToggle, 0},
                      StoredCase{"CamInvert", -1, &Settings::cameraInvertToggle, 0},
                      StoredCase{"CamDistance", 2, &Settings::cameraDistanceToggle, 2},
                      StoredCase{"CamDistance", 3, &Settings::cameraDistanceToggle, 0},
                      StoredCase{"Sound", 1, &Settings::soundToggle, 1},
                      StoredCase{"Sound", 2, &Settings::soundToggle, 0},
                      StoredCase{"FPS", 1, &Settings::fpsToggle, 1},
                      StoredCase{"FPS", 5, &Settings::fpsToggle, 0}));

TEST(Settings, ApplyingEachChoice) {
  LevelFixture level;
  level.load("UK8Ball");
  level.engine.frame();
  auto& s = level.get<Settings>();
  auto& camera = level.get<CameraTouch>();
  auto& joystick = level.get<VirtualJoystick>();
  auto& prefs = level.engine.prefs;

  // Moving the dropdown without notifying changes only what it shows. The call on the next line is
  // what applies and stores the choice, here and in the steps below.
  s.joystickAlignmentToggle->setValueWithoutNotify(1);
  s.JoystickAlignmentSettings();
  EXPECT_FALSE(joystick.joystickAlignLeft);
  EXPECT_EQ(prefs.getInt("JoystickAlignment"), 1);

  // The index works like two switches: 1 turns the X axis round, 2 turns the Y axis round and 3
  // does both.
  for (auto [index, x, y] : {std::tuple{0, 1, 1}, {1, -1, 1}, {2, 1, -1}, {3, -1, -1}}) {
    s.cameraInvertToggle->setValueWithoutNotify(index);
    s.CameraInvertSettings();
    EXPECT_EQ(camera.invertX, x) << index;
    EXPECT_EQ(camera.invertY, y) << index;
    EXPECT_EQ(prefs.getInt("CamInvert"), index);
  }

  auto& input = level.engine.services.input;
  // The distance is 4 plus the index in landscape and 5 plus the index in portrait, whichever way
  // up the screen is. Index 2 therefore gives 6 in the one and 7 in the other, but the key stores
  // just the index.
  for (auto [screen, index, distance] : {std::tuple{ScreenOrientation::LandscapeLeft, 0, 4.0f},
                                         {ScreenOrientation::LandscapeRight, 2, 6.0f},
                                         {ScreenOrientation::Portrait, 0, 5.0f},
                                         {ScreenOrientation::PortraitUpsideDown, 2, 7.0f}}) {
    input.setScreenOrientation(screen);
    s.cameraDistanceToggle->setValueWithoutNotify(index);
    s.CameraDistanceSettings();
    EXPECT_EQ(camera.Zdistance, distance) << index;
    EXPECT_EQ(prefs.getInt("CamDistance"), index);
  }
  // Neither landscape nor portrait: nothing happens.
  input.setScreenOrientation(ScreenOrientation::AutoRotation);
  s.cameraDistanceToggle->setValueWithoutNotify(1);
  s.CameraDistanceSettings();
  // Both values are still those of the last row above, distance 7 and index 2, although the
  // dropdown now shows 1.
  EXPECT_EQ(camera.Zdistance, 7.0f);
  EXPECT_EQ(prefs.getInt("CamDistance"), 2);

  // The sound choice is the reverse of what a flag might suggest: 1 is silent and 0 is full
  // volume.
  s.soundToggle->setValueWithoutNotify(1);
  s.SoundSettings();
  EXPECT_EQ(s.soundPlayerPrefs, 1);
  EXPECT_EQ(level.engine.audio.volume(), 0.0f);
  s.soundToggle->setValueWithoutNotify(0);
  s.SoundSettings();
  EXPECT_EQ(s.soundPlayerPrefs, 0);
  EXPECT_EQ(level.engine.audio.volume(), 1.0f);

  s.fpsToggle->setValueWithoutNotify(1);
  s.FPSSettings();
  EXPECT_EQ(level.engine.services.clock.targetFrameRate(), 60);
  EXPECT_EQ(prefs.getInt("FPS"), 1);
}

TEST(Settings, AnIndexOutOfRangeChangesAndStoresNothing) {
  LevelFixture level;
  level.load("UK8Ball");
  level.engine.frame();
  auto& s = level.get<Settings>();
  // Taken after the first frame, when the defaults are written and applied, so a difference can
  // only come from SetSettings.
  const auto before = level.engine.prefs.entries();
  const int saves = level.engine.prefs.saves;
  // Index 7 is beyond the range of each of the five dropdowns.
  for (UiDropdown* d :
       {s.joystickAlignmentToggle, s.cameraInvertToggle, s.cameraDistanceToggle, s.soundToggle, s.fpsToggle})
    d->setValueWithoutNotify(7);
  s.SetSettings();
  EXPECT_EQ(level.engine.prefs.entries(), before);
  EXPECT_EQ(level.engine.prefs.saves, saves);
  EXPECT_EQ(level.get<CameraTouch>().Zdistance, 5.0f);
  EXPECT_EQ(s.soundPlayerPrefs, 0);
}

TEST(Settings, TurningTheScreenChangesTheCameraDistanceButNotTheKey) {
  LevelFixture level;
  level.load("UK8Ball");
  level.get<CameraController>().cameraIsSwooping = true;  // the orbit camera runs from the start
  level.engine.frame();
  auto& camera = level.get<CameraTouch>();
  EXPECT_EQ(camera.Zdistance, 5.0f);
  level.engine.services.input.setDeviceOrientation(DeviceOrientation::Portrait);
  level.engine.frame();
  // The stored choice is still 1; only its meaning changes with the screen: 4 + 1 = 5 in
  // landscape, 5 + 1 = 6 in portrait. The player's choice must not be rewritten by turning the
  // device.
  EXPECT_EQ(camera.Zdistance, 6.0f);
  EXPECT_EQ(level.engine.prefs.getInt("CamDistance"), 1);
}

TEST(Settings, AChoiceIsSavedAtOnceButTheEveryFrameRewriteIsNot) {
  LevelFixture level;
  level.load("UK8Ball");
  level.get<CameraController>().cameraIsSwooping = true;
  // The camera applies the distance again on each of these frames. If that saved, the store would
  // be written to many times a second, so the count has to stay at 0.
  level.engine.frames(10);
  auto& s = level.get<Settings>();
  EXPECT_EQ(level.engine.prefs.saves, 0);
  s.cameraDistanceToggle->setValueWithoutNotify(2);
  s.CameraDistanceSettings();
  EXPECT_EQ(level.engine.prefs.saves, 1);
  level.engine.frames(10);  // the touch camera applies the distance every frame
  s.soundToggle->setValueWithoutNotify(1);
  s.SoundSettings();
  // One save for the distance and one for the sound. The ten frames in between added none.
  EXPECT_EQ(level.engine.prefs.saves, 2);
}

TEST(Settings, AScreenWithoutTouchCameraOrJoystickStillStoresTheChoice) {
  LevelFixture level;
  // The menu has the settings screen but neither a touch camera nor a joystick to act on. The
  // methods must cope with that and still write the keys.
  level.load("MainMenu");
  level.engine.frame();
  auto& s = level.get<Settings>();
  s.cameraInvertToggle->setValueWithoutNotify(2);
  s.CameraInvertSettings();
  s.cameraDistanceToggle->setValueWithoutNotify(0);
  s.CameraDistanceSettings();
  s.joystickAlignmentToggle->setValueWithoutNotify(1);
  s.JoystickAlignmentSettings();
  EXPECT_EQ(level.engine.prefs.getInt("CamInvert"), 2);
  EXPECT_EQ(level.engine.prefs.getInt("CamDistance"), 0);
  EXPECT_EQ(level.engine.prefs.getInt("JoystickAlignment"), 1);

  // The next level applies them at its first frame.
  level.load("UK8Ball");
  level.engine.frame();
  // The choices made in the menu come back from the store: inversion 2 turns only Y round,
  // distance 0 gives 4 in landscape, and alignment 1 takes the joystick off the left side. The
  // objects are fetched anew, since the earlier reference belongs to the menu's scene.
  EXPECT_EQ(level.get<CameraTouch>().invertY, -1);
  EXPECT_EQ(level.get<CameraTouch>().Zdistance, 4.0f);
  EXPECT_FALSE(level.get<VirtualJoystick>().joystickAlignLeft);
}

// A scene whose data gives no settings screen must not bring the game down.
TEST(Settings, AScreenWithoutItsDropdownsShowsAndAppliesNothing) {
  testing::FakeEngine engine;
  engine.prefs.setInt("Sound", 1);
  // The component is added without connecting its dropdowns, so its pointers to them are unset
  // when the frames run and when the two methods are called.
  engine.add("Bare", 0, [](Scene& s) { s.create("settings").add<Settings>(); });
  engine.load("Bare");
  engine.frames(2);
  auto* settings = engine.scene().findObjectOfType<Settings>();
  settings->SoundSettings();
  settings->CameraDistanceSettings();
  // The stored 1 is neither applied nor changed: without a dropdown there is no choice to read,
  // and a missing control must not be taken for index 0.
  EXPECT_EQ(settings->soundPlayerPrefs, 0);
  EXPECT_EQ(engine.prefs.getInt("Sound"), 1);
  EXPECT_EQ(engine.prefs.getInt("CamDistance"), 1);  // the default, written at creation
}

TEST(Settings, SoundOffStopsLaterSoundsOfTheGame) {
  LevelFixture level;
  level.load("UK8Ball");
  level.get<CameraController>().cameraIsSwooping = true;
  level.engine.frame();
  auto& s = level.get<Settings>();
  s.soundToggle->setValueWithoutNotify(1);
  s.SoundSettings();
  // Throws away the sounds made up to here, so that the check at the end sees only what the next
  // two calls produce.
  level.engine.takeOneShots();
  level.get<LevelManager>().FloorHitAudio();
  level.get<LevelManager>().TogglePauseMenu();
  EXPECT_TRUE(level.engine.takeOneShots().empty());
}

TEST(Settings, AppliesTheSoundSettingBeforeTheLevelsOpeningWhateverTheSceneOrder) {
  LevelFixture level;
  // Puts the settings at the end of the scene. A plain first frame in scene order would let the
  // level's opening sound start before the stored sound setting is applied.
  level.data.settingsLast = true;
  level.engine.prefs.setInt("Sound", 1);
  level.load("UK8Ball");
  level.engine.frame();
  EXPECT_TRUE(level.engine.takeOneShots().empty());
}

// A scene with the settings screen the level data builds: its ball and cloth
// toggles, locks and swatches. Build index 1 (UK 8 Ball, a green cloth of its
// own) unless told; `before` edits the screen before the scene starts.
struct ColoursFixture {
  testing::FakeEngine engine;
  std::function<void(Settings&)> before;

  explicit ColoursFixture(int buildIndex = 1) {
    engine.add("Colours", buildIndex, [this](Scene& s) {
      // Has to come first, because the lines below look up the Settings and GameController objects
      // and use them without a check for null.
      testing::buildTableAndSettings(s);
      SceneObject& canvas = s.create("Canvas");
      canvas.setUi(std::make_unique<UiCanvas>());
      Settings& settings = *s.findObjectOfType<Settings>();
      ui::buildSettingsScreen(s, canvas, "settingsCanvas", settings, *s.findObjectOfType<GameController>(),
                              [] {});
      // Runs after the screen is built, as the edits reach through toggle and lock pointers that
      // are set only then. It still comes before the first frame, so Settings starts from the
      // edited state. A test has to assign it before calling start.
      if (before) before(settings);
    });
  }
  // Prefs and edits have to be ready before this call: it loads the scene and runs the one frame
  // after which the stored choices are shown and painted.
  Settings& start() {
    engine.load("Colours");
    engine.frame();
    return *engine.scene().findObjectOfType<Settings>();
  }
  Rgba cloth() { return engine.services.surfaces.get("Cloth").colour(); }
};

// In the order of the stored value, so the position in the list is the PlayerColour number: 0
// standard, 1 bronze, 2 silver, 3 gold.
std::vector<UiToggle*> ballToggles(const Settings& s) {
  return {s.playerDefaultToggle, s.playerBronzeToggle, s.playerSilverToggle, s.playerGoldToggle};
}

// The position is the TableCloth number, from 0 for the mode's own cloth to 10 for black. The
// patterns below depend on this order: a 1 in the seventh place means value 6, red.
std::vector<UiToggle*> clothToggles(const Settings& s) {
  return {s.tableClothDefaultToggle,  s.tableClothGreenToggle,  s.tableClothTealToggle,
          s.tableClothBlueToggle,     s.tableClothYellowToggle, s.tableClothOrangeToggle,
          s.tableClothRedToggle,      s.tableClothPinkToggle,   s.tableClothPurpleToggle,
          s.tableClothDarkBlueToggle, s.tableClothBlackToggle};
}

// Which toggles are on, as a string of 0 and 1 in value order.
std::string onPattern(const std::vector<UiToggle*>& group) {
  std::string out;
  for (const UiToggle* t : group) out += t->isOn() ? '1' : '0';
  return out;
}

TEST(Colours, AFreshStoreShowsTheModesClothAndTheStandardBallWithTheMetalsLocked) {
  ColoursFixture level;
  Settings& s = level.start();
  EXPECT_EQ(onPattern(ballToggles(s)), "1000");
  EXPECT_EQ(onPattern(clothToggles(s)), "10000000000");
  const GameController& game = *level.engine.scene().findObjectOfType<GameController>();
  // Value 0 doesn't stand for a fixed colour but for the cloth of the mode, which is green for
  // build index 1.
  EXPECT_EQ(level.cloth(), game.tableGreen);
  EXPECT_TRUE(s.playerDefaultToggle->interactable);
  // A metal ball that is not unlocked shows its lock and can't be chosen. The standard ball has no
  // lock.
  for (auto [toggle, lock] : {std::pair{s.playerBronzeToggle, s.playerBronzeLocked},
                              {s.playerSilverToggle, s.playerSilverLocked},
                              {s.playerGoldToggle, s.playerGoldLocked}}) {
    EXPECT_FALSE(toggle->interactable) << toggle->object().name();
    EXPECT_TRUE(lock->shown()) << lock->object().name();
  }
  EXPECT_EQ(level.engine.prefs.saves, 0) << "nothing changed, nothing to save";
}

TEST(Colours, EachSwatchIsFoundUnderItsToggleAndPaintedFromThePalette) {
  ColoursFixture level;
  Settings& s = level.start();
  const GameController& game = *level.engine.scene().findObjectOfType<GameController>();
  // The default toggle is not in the list, as its colour depends on the mode and not on one
  // palette entry.
  const std::pair<UiImage*, Rgba> swatches[] = {
      {s.tableClothGreenCircle, game.tableGreen},       {s.tableClothTealCircle, game.tableTeal},
      {s.tableClothBlueCircle, game.tableBlue},         {s.tableClothYellowCircle, game.tableYellow},
      {s.tableClothOrangeCircle, game.tableOrange},     {s.tableClothRedCircle, game.tableRed},
      {s.tableClothPinkCircle, game.tablePink},         {s.tableClothPurpleCircle, game.tablePurple},
      {s.tableClothDarkBlueCircle, game.tableDarkBlue}, {s.tableClothBlackCircle, game.tableBlack},
  };
  for (const auto& [swatch, colour] : swatches) {
    // Stops the test before the next line would read through a swatch that was not found.
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->colour, colour) << swatch->object().name();
  }
  EXPECT_EQ(s.tableClothBlackCircle->object().name(), "tableClothBlackCircle");
}

TEST(Colours, ASwatchOnTheTogglesOwnObjectComesBeforeOneBelowIt) {
  testing::FakeEngine engine;
  engine.add("Bare", 1, [](Scene& s) {
    testing::buildTableAndSettings(s);
    Settings& settings = *s.findObjectOfType<Settings>();
    SceneObject& toggle = s.create("tableClothRedToggle");
    settings.tableClothRedToggle = &toggle.setUi(std::make_unique<UiToggle>());
    SceneObject& holder = s.create("holder", &toggle);
    // Three levels below the toggle, but in its first branch, whereas the other image is a direct
    // child created later. Getting the deep one shows that the search follows a branch to its end
    // before it goes on to the next. The toggle's own object has no image here.
    s.create("deep", &s.create("inner", &holder)).setUi(std::make_unique<UiImage>());
    s.create("second", &toggle).setUi(std::make_unique<UiImage>());
  });
  engine.load("Bare");
  // No frame is run, so the swatch has to be found while the scene loads.
  EXPECT_EQ(engine.scene().findObjectOfType<Settings>()->tableClothRedCircle->object().name(), "deep");
}

// The two patterns have one digit for each toggle in value order, so both groups are checked even
// though a row stores only one key. This shows that one key doesn't disturb the other group.
struct StoredColourCase {
  const char* key;
  int stored;
  const char* ballsOn;   // after loading
  const char* clothsOn;  // after loading
  int keyAfter;
};

class StoredColours : public ::testing::TestWithParam<StoredColourCase> {};

TEST_P(StoredColours, InRangeAreShownOutOfRangeLeaveTheScreensChoice) {
  const StoredColourCase c = GetParam();
  ColoursFixture level;
  level.engine.prefs.setInt(c.key, c.stored);
  Settings& s = level.start();
  EXPECT_EQ(onPattern(ballToggles(s)), c.ballsOn);
  EXPECT_EQ(onPattern(clothToggles(s)), c.clothsOn);
  // A number out of range is replaced by the value of the toggle that is on. In these rows that is
  // the first one, so 4, 11 and -1 become 0.
  EXPECT_EQ(level.engine.prefs.getInt(c.key), c.keyAfter);
}

// The rows take the highest valid value, 3 for the ball and 10 for the cloth, and the first
// invalid ones on either side. Silver and gold are shown even though nothing is unlocked here,
// because a lock doesn't cancel a stored choice.
INSTANTIATE_TEST_SUITE_P(Table, StoredColours,
                         ::testing::Values(StoredColourCase{"PlayerColour", 2, "0010", "10000000000", 2},
                                           StoredColourCase{"PlayerColour", 3, "0001", "10000000000", 3},
                                           StoredColourCase{"PlayerColour", 4, "1000", "10000000000", 0},
                                           StoredColourCase{"PlayerColour", -1, "1000", "10000000000", 0},
                                           StoredColourCase{"TableCloth", 10, "1000", "00000000001", 10},
                                           StoredColourCase{"TableCloth", 11, "1000", "10000000000", 0},
                                           StoredColourCase{"TableCloth", -1, "1000", "10000000000", 0}));

TEST(Colours, AStoredClothIsPaintedAtTheStart) {
  ColoursFixture level;
  level.engine.prefs.setInt("TableCloth", 7);
  Settings& s = level.start();
  // The stored value is applied by the start alone, without a toggle being touched: 7 is pink.
  EXPECT_EQ(s.tableClothPlayerPrefs, 7);
  EXPECT_EQ(level.cloth(), level.engine.scene().findObjectOfType<GameController>()->tablePink);
}

// With no cloth toggle on, nothing is stored and the applied value stays.
TEST(Colours, AClothOutOfRangeWithNoToggleOnKeepsTheKeyAndPaintsTheModesOwn) {
  ColoursFixture level;
  // Turns off the one toggle that is on in the built screen, so there is no value to put in place
  // of the bad 11. It must not notify, or the change would count as a choice.
  level.before = [](Settings& s) { s.tableClothDefaultToggle->setIsOnWithoutNotify(false); };
  level.engine.prefs.setInt("TableCloth", 11);
  Settings& s = level.start();
  EXPECT_EQ(level.engine.prefs.getInt("TableCloth"), 11);
  EXPECT_EQ(s.tableClothPlayerPrefs, 0);
  EXPECT_EQ(level.cloth(), level.engine.scene().findObjectOfType<GameController>()->tableGreen);
}

TEST(Colours, LocksNeverChangeWhichBallToggleIsOn) {
  struct Case {
    int colour;
    int flags[3];
    const char* ballsOn;
    bool interactable[3];
    bool locked[3];
  };
  // Flags, interactable and locked are all in the order bronze, silver, gold. The first row is the
  // hard one: gold is stored while all three metals are locked, and it must stay on and stay
  // stored. In the second row only silver keeps its lock.
  for (const Case c : {Case{3, {0, 0, 0}, "0001", {false, false, false}, {true, true, true}},
                       Case{2, {1, 0, 1}, "0010", {true, false, true}, {false, true, false}},
                       Case{1, {1, 1, 1}, "0100", {true, true, true}, {false, false, false}}}) {
    ColoursFixture level;
    level.engine.prefs.setInt("PlayerColour", c.colour);
    const char* const flags[] = {"PlayerUnlockBronze", "PlayerUnlockSilver", "PlayerUnlockGold"};
    // Set before the start, as the locks are drawn from the flags when the scene starts.
    for (int k = 0; k < 3; ++k) level.engine.prefs.setInt(flags[k], c.flags[k]);
    Settings& s = level.start();
    EXPECT_EQ(onPattern(ballToggles(s)), c.ballsOn) << c.colour;
    EXPECT_EQ(level.engine.prefs.getInt("PlayerColour"), c.colour);
    const UiToggle* toggles[] = {s.playerBronzeToggle, s.playerSilverToggle, s.playerGoldToggle};
    const UiImage* locks[] = {s.playerBronzeLocked, s.playerSilverLocked, s.playerGoldLocked};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(toggles[k]->interactable, c.interactable[k]) << c.colour << " " << flags[k];
      EXPECT_EQ(locks[k]->enabled, c.locked[k]) << c.colour << " " << flags[k];
    }
  }
}

// A flag that is neither 0 nor 1 leaves the toggle and lock as the scene has them.
TEST(Colours, AnOddUnlockFlagLeavesTheLockAlone) {
  ColoursFixture level;
  level.before = [](Settings& s) {
    // Silver is made to look locked and gold has its lock hidden. Taking the odd 2 for unlocked
    // would change silver, and taking -1 for locked would change gold, so either mistake shows.
    s.playerSilverToggle->interactable = false;
    s.playerSilverLocked->enabled = true;
    s.playerGoldLocked->enabled = false;
  };
  level.engine.prefs.setInt("PlayerUnlockSilver", 2);
  level.engine.prefs.setInt("PlayerUnlockGold", -1);
  Settings& s = level.start();
  EXPECT_FALSE(s.playerSilverToggle->interactable);
  EXPECT_TRUE(s.playerSilverLocked->enabled);
  EXPECT_TRUE(s.playerGoldToggle->interactable);
  EXPECT_FALSE(s.playerGoldLocked->enabled);
}

TEST(Colours, TurningAClothOnTurnsTheOthersOffStoresItAndRepaints) {
  ColoursFixture level;
  Settings& s = level.start();
  const GameController& game = *level.engine.scene().findObjectOfType<GameController>();
  // Unlike the variant without notify, this one reports the change, as a tap would. Turning the
  // others off, storing the value and repainting all follow from it.
  s.tableClothRedToggle->setIsOn(true);
  EXPECT_EQ(onPattern(clothToggles(s)), "00000010000");
  EXPECT_EQ(level.engine.prefs.getInt("TableCloth"), 6);
  EXPECT_EQ(s.tableClothPlayerPrefs, 6);
  EXPECT_EQ(level.cloth(), game.tableRed);
  // Two toggles changed, the old one and the new one, but the choice is saved just once.
  EXPECT_EQ(level.engine.prefs.saves, 1);
  // The one that is on stays on: a choice is never emptied.
  s.tableClothRedToggle->setIsOn(false);
  EXPECT_EQ(onPattern(clothToggles(s)), "00000010000");
  // The refused change is not a new choice, so it must not cause another save.
  EXPECT_EQ(level.engine.prefs.saves, 1);
  s.tableClothDefaultToggle->setIsOn(true);
  EXPECT_EQ(onPattern(clothToggles(s)), "10000000000");
  // Choosing the default brings back the mode's own cloth, so the red must not stay on the table.
  EXPECT_EQ(level.cloth(), game.tableGreen);
  EXPECT_EQ(level.engine.prefs.getInt("TableCloth"), 0);
}

TEST(Colours, TurningABallColourOnTurnsTheOthersOffAndStoresIt) {
  ColoursFixture level;
  // Unlocks gold before the start, so that its toggle is open for the choice made below.
  level.engine.prefs.setInt("PlayerUnlockGold", 1);
  Settings& s = level.start();
  s.playerGoldToggle->setIsOn(true);
  EXPECT_EQ(onPattern(ballToggles(s)), "0001");
  EXPECT_EQ(level.engine.prefs.getInt("PlayerColour"), 3);
  s.playerGoldToggle->setIsOn(false);
  // Turning off the ball that is on is refused here as well; only choosing another one changes the
  // group.
  EXPECT_EQ(onPattern(ballToggles(s)), "0001");
  s.playerDefaultToggle->setIsOn(true);
  EXPECT_EQ(onPattern(ballToggles(s)), "1000");
  EXPECT_EQ(level.engine.prefs.getInt("PlayerColour"), 0);
}

TEST(Colours, TheIceClothIsNeverRepainted) {
  // Build index 5 is the ice mode, whose surface keeps its own look.
  ColoursFixture level(5);
  Settings& s = level.start();
  const Rgba before = level.cloth();
  s.tableClothPinkToggle->setIsOn(true);
  // The choice is stored all the same, so another mode can use it; only the painting is left out.
  // The colour is compared with the one read after the start, since no palette entry applies.
  EXPECT_EQ(level.engine.prefs.getInt("TableCloth"), 7);
  EXPECT_EQ(level.cloth(), before);
}

}  // namespace
}  // namespace cueless
