#pragma once
// The persisted settings and the settings screen: five dropdowns (joystick
// side, camera inversion, camera distance, sound, frame rate), the player's
// ball colour with its locks, and the table cloth's colour.
// Level data supplies: the dropdowns `joystickAlignmentToggle`,
// `cameraInvertToggle`, `cameraDistanceToggle`, `soundToggle`, `fpsToggle`
// (option k stands for stored value k); the ball toggles `playerDefaultToggle`
// … `playerGoldToggle` with the lock overlays `playerBronzeLocked` …
// `playerGoldLocked`; the cloth toggles `tableClothDefaultToggle` …
// `tableClothBlackToggle`, each coloured one holding an image (its swatch,
// found at creation). Each group of toggles is one choice: a toggle's change
// goes to ballToggleChanged() or clothToggleChanged(). One per scene.
#include <array>
#include <string>

#include "core/Component.h"

namespace cueless {

class CameraTouch;
class PreferenceStore;
class GameController;
class VirtualJoystick;
class UiDropdown;
class UiImage;
class UiToggle;

class Settings : public ComponentOf<Settings> {
 public:
  std::string_view typeName() const override { return "Settings"; }
  // Right after the cameras and the records, so that every opening sound of
  // the scene already hears the stored sound setting, while the level-start
  // camera still sees the stored distance as it was, and the ball colours
  // unlocked at this scene start are offered at once.
  int startPriority() const override { return startOrder::kEarly + 2; }
  void onCreate() override;
  void onFirstFrame() override;
  void visitFields(FieldVisitor& fields) const override;

  void SetDefaultSettings();
  void GetSettings();
  void SetSettings();
  void JoystickAlignmentSettings();
  void CameraInvertSettings();
  // Also run every frame of a level by the touch camera, so a turn of the
  // screen changes the distance at once.
  void CameraDistanceSettings();
  void SoundSettings();
  void FPSSettings();
  // Stores the ball colour of the first ball toggle that is on.
  void SetPlayerColourSettings();
  // Stores the cloth colour of the first cloth toggle that is on, then
  // repaints the cloth.
  void SetTableClothSettings();
  // Locks each coloured ball toggle whose unlock flag is 0 and unlocks it at
  // 1; which toggle is on never changes. Run at the first frame, after the
  // records' unlock check.
  void UnlockPlayerToggles();

  // A toggle of a group changed: a toggle turned on turns the rest of its
  // group off, and the one that is on cannot be turned off by itself; then
  // the choice is stored.
  void ballToggleChanged(UiToggle& changed);
  void clothToggleChanged(UiToggle& changed);

  CameraTouch* cameraTouch = nullptr;
  GameController* gameController = nullptr;
  VirtualJoystick* virtualJoystick = nullptr;

  std::string joystickAlignment = "JoystickAlignment";
  std::string camInvert = "CamInvert";
  std::string camDistance = "CamDistance";
  std::string fps = "FPS";
  std::string sound = "Sound";
  std::string playerColour = "PlayerColour";
  std::string tableCloth = "TableCloth";
  std::string playerUnlockBronze = "PlayerUnlockBronze";
  std::string playerUnlockSilver = "PlayerUnlockSilver";
  std::string playerUnlockGold = "PlayerUnlockGold";

  UiDropdown* joystickAlignmentToggle = nullptr;
  UiDropdown* cameraInvertToggle = nullptr;
  UiDropdown* cameraDistanceToggle = nullptr;
  UiDropdown* soundToggle = nullptr;
  UiDropdown* fpsToggle = nullptr;

  UiToggle* playerDefaultToggle = nullptr;
  UiToggle* playerBronzeToggle = nullptr;
  UiToggle* playerSilverToggle = nullptr;
  UiToggle* playerGoldToggle = nullptr;
  UiImage* playerBronzeLocked = nullptr;
  UiImage* playerSilverLocked = nullptr;
  UiImage* playerGoldLocked = nullptr;

  // In the order of the stored value, 0 to 10.
  UiToggle* tableClothDefaultToggle = nullptr;
  UiToggle* tableClothGreenToggle = nullptr;
  UiToggle* tableClothTealToggle = nullptr;
  UiToggle* tableClothBlueToggle = nullptr;
  UiToggle* tableClothYellowToggle = nullptr;
  UiToggle* tableClothOrangeToggle = nullptr;
  UiToggle* tableClothRedToggle = nullptr;
  UiToggle* tableClothPinkToggle = nullptr;
  UiToggle* tableClothPurpleToggle = nullptr;
  UiToggle* tableClothDarkBlueToggle = nullptr;
  UiToggle* tableClothBlackToggle = nullptr;
  UiImage* tableClothGreenCircle = nullptr;
  UiImage* tableClothTealCircle = nullptr;
  UiImage* tableClothBlueCircle = nullptr;
  UiImage* tableClothYellowCircle = nullptr;
  UiImage* tableClothOrangeCircle = nullptr;
  UiImage* tableClothRedCircle = nullptr;
  UiImage* tableClothPinkCircle = nullptr;
  UiImage* tableClothPurpleCircle = nullptr;
  UiImage* tableClothDarkBlueCircle = nullptr;
  UiImage* tableClothBlackCircle = nullptr;

  int soundPlayerPrefs = 0;  // 0 sound on, 1 off
  // The one test every sound of the game passes: on unless the scene's
  // settings turned it off (a scene without Settings plays its sounds).
  static bool soundOn(const Settings* settings) { return !settings || settings->soundPlayerPrefs == 0; }
  // Whether a gamepad rumbles on the ball's contacts: stored at once by its
  // toggle, 1 under kRumbleOffKey turns it off (absent: on).
  static constexpr const char* kRumbleOffKey = "RumbleOff";
  static bool rumbleOn(const PreferenceStore* prefs);
  int tableClothPlayerPrefs = 0;

 private:
  void GetJoystickAlignment();
  void GetCameraInvert();
  void GetCameraDistance();
  void GetSound();
  void GetFPS();
  void GetPlayerColourToggles();
  void GetTableClothToggles();
  void findSwatches();
  void paintSwatches();
  std::array<UiToggle*, 4> ballToggles() const;
  std::array<UiToggle*, 11> clothToggles() const;
  // Selects the stored option when it is one the dropdown has.
  void load(UiDropdown* dropdown, const std::string& key, int options);
  static int selected(const UiDropdown* dropdown);
  // Writes a setting; a changed value is saved at once, so a crash or a kill
  // never loses a choice made on the screen.
  void store(const std::string& key, int value);
};

}  // namespace cueless
