#include "settings/Settings.h"

#include "camera/CameraTouch.h"
#include "core/Audio.h"
#include "core/FieldWriter.h"
#include "core/PreferenceStore.h"
#include "core/Scene.h"
#include "core/Services.h"
#include "core/Ui.h"
#include "flow/GameController.h"
#include "player/VirtualJoystick.h"

namespace cueless {

namespace {
bool landscape(ScreenOrientation o) {
  return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}
bool portrait(ScreenOrientation o) {
  return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}
}  // namespace

void Settings::onCreate() {
  cameraTouch = scene().findObjectOfType<CameraTouch>();
  gameController = scene().findObjectOfType<GameController>();
  virtualJoystick = scene().findObjectOfType<VirtualJoystick>();
  SetDefaultSettings();
}

void Settings::onFirstFrame() {
  GetSettings();
  SetSettings();
}

void Settings::SetDefaultSettings() {
  PreferenceStore& prefs = *services().prefs;
  for (const std::string* key : {&joystickAlignment, &camInvert, &camDistance, &fps, &sound, &tableCloth,
                                 &playerColour, &playerUnlockBronze, &playerUnlockSilver, &playerUnlockGold})
    if (!prefs.hasKey(*key)) prefs.setInt(*key, key == &camDistance ? 1 : 0);
}

void Settings::GetSettings() {
  GetJoystickAlignment();
  GetCameraInvert();
  GetCameraDistance();
  GetSound();
  GetFPS();
}

void Settings::SetSettings() {
  JoystickAlignmentSettings();
  CameraInvertSettings();
  CameraDistanceSettings();
  SoundSettings();
  FPSSettings();
}

void Settings::load(UiDropdown* dropdown, const std::string& key, int options) {
  if (!dropdown) return;  // a scene without this control has nothing to show
  const int value = services().prefs->getInt(key);
  if (value >= 0 && value < options) dropdown->setValueWithoutNotify(value);
}

// The chosen index, or -1 (out of every range) for a scene without the control.
int Settings::selected(const UiDropdown* dropdown) { return dropdown ? dropdown->value() : -1; }

void Settings::GetJoystickAlignment() { load(joystickAlignmentToggle, joystickAlignment, 2); }
void Settings::GetCameraInvert() { load(cameraInvertToggle, camInvert, 4); }
void Settings::GetCameraDistance() { load(cameraDistanceToggle, camDistance, 3); }
void Settings::GetSound() { load(soundToggle, sound, 2); }
void Settings::GetFPS() { load(fpsToggle, fps, 2); }

void Settings::store(const std::string& key, int value) {
  PreferenceStore& prefs = *services().prefs;
  if (prefs.hasKey(key) && prefs.getInt(key) == value) return;
  prefs.setInt(key, value);
  prefs.save();
}

void Settings::JoystickAlignmentSettings() {
  const int index = selected(joystickAlignmentToggle);
  if (index != 0 && index != 1) return;
  store(joystickAlignment, index);
  if (virtualJoystick) virtualJoystick->joystickAlignLeft = index == 0;
}

void Settings::CameraInvertSettings() {
  const int index = selected(cameraInvertToggle);
  if (index < 0 || index > 3) return;
  store(camInvert, index);
  if (!cameraTouch) return;
  cameraTouch->invertX = index == 1 || index == 3 ? -1 : 1;
  cameraTouch->invertY = index == 2 || index == 3 ? -1 : 1;
}

void Settings::CameraDistanceSettings() {
  const int index = selected(cameraDistanceToggle);
  if (index < 0 || index > 2) return;
  const ScreenOrientation screen = services().input.screenOrientation();
  float distance;
  if (landscape(screen)) {
    distance = 4.0f + static_cast<float>(index);
  } else if (portrait(screen)) {
    distance = 5.0f + static_cast<float>(index);
  } else {
    return;
  }
  store(camDistance, index);
  if (cameraTouch) cameraTouch->Zdistance = distance;
}

void Settings::SoundSettings() {
  const int index = selected(soundToggle);
  if (index != 0 && index != 1) return;
  store(sound, index);
  soundPlayerPrefs = index;
  if (services().audio) services().audio->setVolume(index == 0 ? 1.0f : 0.0f);
}

void Settings::FPSSettings() {
  const int index = selected(fpsToggle);
  if (index != 0 && index != 1) return;
  store(fps, index);
  if (!gameController) return;
  if (index == 0) {
    gameController->FPSToggle30();
  } else {
    gameController->FPSToggle60();
  }
}

void Settings::writeFields(FieldWriter& out) const {
  out.field("joystickAlignment", joystickAlignment);
  out.field("camInvert", camInvert);
  out.field("camDistance", camDistance);
  out.field("fps", fps);
  out.field("sound", sound);
  out.field("playerColour", playerColour);
  out.field("tableCloth", tableCloth);
  out.field("playerUnlockBronze", playerUnlockBronze);
  out.field("playerUnlockSilver", playerUnlockSilver);
  out.field("playerUnlockGold", playerUnlockGold);
  out.field("soundPlayerPrefs", soundPlayerPrefs);
  out.field("tableClothPlayerPrefs", tableClothPlayerPrefs);
}

}  // namespace cueless
