#include "settings/Settings.h"

#include <gtest/gtest.h>

#include "fixtures/LevelScene.h"

namespace cueless {
namespace {

using testing::LevelFixture;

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
  EXPECT_EQ(level.engine.services.clock.targetFrameRate(), 30);
  EXPECT_EQ(level.engine.audio.volume(), 1.0f);
  EXPECT_TRUE(level.get<VirtualJoystick>().joystickAlignLeft);
  EXPECT_EQ(level.get<CameraTouch>().Zdistance, 5.0f);
  EXPECT_EQ(level.engine.prefs.saves, 0) << "nothing changed, nothing to save";
}

TEST(Settings, PresentKeysAreLeftAlone) {
  LevelFixture level;
  level.engine.prefs.setInt("CamDistance", 2);
  level.engine.prefs.setInt("PlayerUnlockGold", 1);
  level.load("UK8Ball");
  EXPECT_EQ(level.engine.prefs.getInt("CamDistance"), 2);
  EXPECT_EQ(level.engine.prefs.getInt("PlayerUnlockGold"), 1);
}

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
  EXPECT_EQ(level.engine.prefs.getInt(c.key), c.shown);
}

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

  s.joystickAlignmentToggle->setValueWithoutNotify(1);
  s.JoystickAlignmentSettings();
  EXPECT_FALSE(joystick.joystickAlignLeft);
  EXPECT_EQ(prefs.getInt("JoystickAlignment"), 1);

  for (auto [index, x, y] : {std::tuple{0, 1, 1}, {1, -1, 1}, {2, 1, -1}, {3, -1, -1}}) {
    s.cameraInvertToggle->setValueWithoutNotify(index);
    s.CameraInvertSettings();
    EXPECT_EQ(camera.invertX, x) << index;
    EXPECT_EQ(camera.invertY, y) << index;
    EXPECT_EQ(prefs.getInt("CamInvert"), index);
  }

  auto& input = level.engine.services.input;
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
  EXPECT_EQ(camera.Zdistance, 7.0f);
  EXPECT_EQ(prefs.getInt("CamDistance"), 2);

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
  const auto before = level.engine.prefs.entries();
  const int saves = level.engine.prefs.saves;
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
  EXPECT_EQ(camera.Zdistance, 6.0f);
  EXPECT_EQ(level.engine.prefs.getInt("CamDistance"), 1);
}

TEST(Settings, AChoiceIsSavedAtOnceButTheEveryFrameRewriteIsNot) {
  LevelFixture level;
  level.load("UK8Ball");
  level.get<CameraController>().cameraIsSwooping = true;
  level.engine.frames(10);
  auto& s = level.get<Settings>();
  EXPECT_EQ(level.engine.prefs.saves, 0);
  s.cameraDistanceToggle->setValueWithoutNotify(2);
  s.CameraDistanceSettings();
  EXPECT_EQ(level.engine.prefs.saves, 1);
  level.engine.frames(10);  // the touch camera applies the distance every frame
  s.soundToggle->setValueWithoutNotify(1);
  s.SoundSettings();
  EXPECT_EQ(level.engine.prefs.saves, 2);
}

TEST(Settings, AScreenWithoutTouchCameraOrJoystickStillStoresTheChoice) {
  LevelFixture level;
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
  EXPECT_EQ(level.get<CameraTouch>().invertY, -1);
  EXPECT_EQ(level.get<CameraTouch>().Zdistance, 4.0f);
  EXPECT_FALSE(level.get<VirtualJoystick>().joystickAlignLeft);
}

// A scene whose data gives no settings screen must not bring the game down.
TEST(Settings, AScreenWithoutItsDropdownsShowsAndAppliesNothing) {
  testing::FakeEngine engine;
  engine.prefs.setInt("Sound", 1);
  engine.add("Bare", 0, [](Scene& s) { s.create("settings").add<Settings>(); });
  engine.load("Bare");
  engine.frames(2);
  auto* settings = engine.scene().findObjectOfType<Settings>();
  settings->SoundSettings();
  settings->CameraDistanceSettings();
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
  level.engine.takeOneShots();
  level.get<LevelManager>().FloorHitAudio();
  level.get<LevelManager>().TogglePauseMenu();
  EXPECT_TRUE(level.engine.takeOneShots().empty());
}

TEST(Settings, AppliesTheSoundSettingBeforeTheLevelsOpeningWhateverTheSceneOrder) {
  LevelFixture level;
  level.data.settingsLast = true;
  level.engine.prefs.setInt("Sound", 1);
  level.load("UK8Ball");
  level.engine.frame();
  EXPECT_TRUE(level.engine.takeOneShots().empty());
}

}  // namespace
}  // namespace cueless
