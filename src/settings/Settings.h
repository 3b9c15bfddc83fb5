#pragma once
// The persisted settings and the settings screen's five dropdowns: joystick
// side, camera inversion, camera distance, sound, frame rate.
// Level data supplies: the dropdowns `joystickAlignmentToggle`,
// `cameraInvertToggle`, `cameraDistanceToggle`, `soundToggle`, `fpsToggle`
// (option k stands for stored value k). One per scene.
#include <string>

#include "core/Component.h"

namespace cueless {

class CameraTouch;
class GameController;
class VirtualJoystick;
class UiDropdown;

class Settings : public ComponentOf<Settings> {
 public:
  std::string_view typeName() const override { return "Settings"; }
  // Right after the cameras, so that every opening sound of the scene already
  // hears the stored sound setting, while the level-start camera still sees
  // the stored distance as it was.
  int startPriority() const override { return startOrder::kCameraController + 1; }
  void onCreate() override;
  void onFirstFrame() override;
  void writeFields(FieldWriter& out) const override;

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

  int soundPlayerPrefs = 0;  // 0 sound on, 1 off
  int tableClothPlayerPrefs = 0;

 private:
  void GetJoystickAlignment();
  void GetCameraInvert();
  void GetCameraDistance();
  void GetSound();
  void GetFPS();
  // Selects the stored option when it is one the dropdown has.
  void load(UiDropdown* dropdown, const std::string& key, int options);
  static int selected(const UiDropdown* dropdown);
  // Writes a setting; a changed value is saved at once, so a crash or a kill
  // never loses a choice made on the screen.
  void store(const std::string& key, int value);
};

}  // namespace cueless
