/*
 * Ties the settings menu's controls to the preference store and passes each choice on to the
 * camera, joystick, audio and GameController. At start-up, missing preferences get defaults,
 * stored values are loaded into the controls, and the controls are then read back, stored and
 * applied. After that the control is the source: a change handler or an apply method reads it,
 * writes the preference and updates the object concerned. Dropdowns hold the single settings,
 * while the ball colour and table cloth are toggle groups whose position in an array is the stored
 * number.
 */
#include "settings/Settings.h"

#include "camera/CameraTouch.h"
#include "core/Audio.h"
#include "core/FieldVisitor.h"
#include "core/PreferenceStore.h"
#include "core/Scene.h"
#include "core/SceneObject.h"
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

// A coloured cloth toggle, its swatch and the palette colour it is painted.
struct Swatch {
  // Pointers to members, so one constant table serves whichever Settings and GameController exist
  // at run time.
  UiToggle* Settings::*toggle;
  UiImage* Settings::*circle;
  Rgba GameController::*colour;
};
using S = Settings;
using G = GameController;
// The default cloth has no row, so the image of its toggle keeps the colour it came with.
constexpr Swatch kSwatches[] = {
    {&S::tableClothGreenToggle, &S::tableClothGreenCircle, &G::tableGreen},
    {&S::tableClothTealToggle, &S::tableClothTealCircle, &G::tableTeal},
    {&S::tableClothBlueToggle, &S::tableClothBlueCircle, &G::tableBlue},
    {&S::tableClothYellowToggle, &S::tableClothYellowCircle, &G::tableYellow},
    {&S::tableClothOrangeToggle, &S::tableClothOrangeCircle, &G::tableOrange},
    {&S::tableClothRedToggle, &S::tableClothRedCircle, &G::tableRed},
    {&S::tableClothPinkToggle, &S::tableClothPinkCircle, &G::tablePink},
    {&S::tableClothPurpleToggle, &S::tableClothPurpleCircle, &G::tablePurple},
    {&S::tableClothDarkBlueToggle, &S::tableClothDarkBlueCircle, &G::tableDarkBlue},
    {&S::tableClothBlackToggle, &S::tableClothBlackCircle, &G::tableBlack},
};

// The first image at or under an object, depth first.
UiImage* firstImage(const SceneObject& object) {
  // The object itself is tried before its children, so an image on the toggle's own object wins
  // over one nested below it.
  if (auto* image = object.uiAs<UiImage>()) return image;
  for (const SceneObject* child : object.children())
    if (UiImage* image = firstImage(*child)) return image;
  return nullptr;
}

// Turns on the toggle of `value` alone; a value that has no toggle changes nothing.
template <std::size_t N>
void showChoice(const std::array<UiToggle*, N>& group, int value) {
  // Without this check a value such as 11 in the eleven cloths (0 to 10) would match no toggle and
  // turn them all off.
  if (value < 0 || value >= static_cast<int>(N)) return;
  for (std::size_t k = 0; k < N; ++k)
    if (group[k]) group[k]->setIsOnWithoutNotify(static_cast<int>(k) == value);
}

// The index of the first toggle that is on; -1 when none is.
template <std::size_t N>
int firstOn(const std::array<UiToggle*, N>& group) {
  // A missing toggle is skipped but keeps its place, so the index means the same choice in a scene
  // that lacks some of them.
  for (std::size_t k = 0; k < N; ++k)
    if (group[k] && group[k]->isOn()) return static_cast<int>(k);
  return -1;
}

// One choice out of the group: turning a toggle on turns the others off, and
// turning off the one that is on puts it back.
template <std::size_t N>
void keepOneOn(const std::array<UiToggle*, N>& group, UiToggle& changed) {
  if (!changed.isOn()) {
    // The toggle is already off here; it goes back on only when no other in the group is on, so
    // the group is not left without a choice.
    if (firstOn(group) < 0) changed.setIsOnWithoutNotify(true);
    return;
  }
  for (UiToggle* t : group)
    if (t && t != &changed) t->setIsOnWithoutNotify(false);
}
}  // namespace

// The defaults are written here so that every key exists by the time onFirstFrame loads the
// controls.
void Settings::onCreate() {
  cameraTouch = scene().findObjectOfType<CameraTouch>();
  gameController = scene().findObjectOfType<GameController>();
  virtualJoystick = scene().findObjectOfType<VirtualJoystick>();
  findSwatches();
  SetDefaultSettings();
}

// Each Get must come before its Set: the Set methods store what the controls show, so run first
// they would overwrite the saved choice with the control's initial state.
void Settings::onFirstFrame() {
  paintSwatches();
  GetSettings();
  SetSettings();
  GetPlayerColourToggles();
  SetPlayerColourSettings();
  GetTableClothToggles();
  SetTableClothSettings();
  UnlockPlayerToggles();
}

void Settings::findSwatches() {
  for (const Swatch& s : kSwatches)
    if (UiToggle* toggle = this->*s.toggle) this->*s.circle = firstImage(toggle->object());
}

// The palette is filled at the GameController's first frame, which runs first.
void Settings::paintSwatches() {
  if (!gameController) return;
  for (const Swatch& s : kSwatches)
    if (UiImage* circle = this->*s.circle) circle->colour = gameController->*s.colour;
}

// The order is the stored number: 0 default, 1 bronze, 2 silver, 3 gold. Reordering would change
// the meaning of preferences already saved.
std::array<UiToggle*, 4> Settings::ballToggles() const {
  return {playerDefaultToggle, playerBronzeToggle, playerSilverToggle, playerGoldToggle};
}

// Here too the position is what is stored, from 0 for the default cloth to 10 for black.
std::array<UiToggle*, 11> Settings::clothToggles() const {
  return {tableClothDefaultToggle, tableClothGreenToggle,    tableClothTealToggle, tableClothBlueToggle,
          tableClothYellowToggle,  tableClothOrangeToggle,   tableClothRedToggle,  tableClothPinkToggle,
          tableClothPurpleToggle,  tableClothDarkBlueToggle, tableClothBlackToggle};
}

// Only missing keys are written, so earlier choices survive. Camera distance starts at 1, the
// middle of its three options; the rest start at 0, which means sound on, 30 fps, joystick on the
// left and the three balls locked.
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
  // An out-of-range value leaves the dropdown as it is, and the matching Settings method then
  // stores the dropdown's own index over it.
  if (value >= 0 && value < options) dropdown->setValueWithoutNotify(value);
}

// The chosen index, or -1 (out of every range) for a scene without the control.
int Settings::selected(const UiDropdown* dropdown) { return dropdown ? dropdown->value() : -1; }

// The last argument is the number of options and must match the range the matching Settings method
// accepts.
void Settings::GetJoystickAlignment() { load(joystickAlignmentToggle, joystickAlignment, 2); }
void Settings::GetCameraInvert() { load(cameraInvertToggle, camInvert, 4); }
void Settings::GetCameraDistance() { load(cameraDistanceToggle, camDistance, 3); }
void Settings::GetSound() { load(soundToggle, sound, 2); }
void Settings::GetFPS() { load(fpsToggle, fps, 2); }

void Settings::store(const std::string& key, int value) {
  PreferenceStore& prefs = *services().prefs;
  // An unchanged value causes no save, so applying everything at start-up normally writes nothing.
  // The hasKey test makes sure a missing key is written even if its value reads the same.
  if (prefs.hasKey(key) && prefs.getInt(key) == value) return;
  prefs.setInt(key, value);
  saveStore(services());
}

void Settings::JoystickAlignmentSettings() {
  const int index = selected(joystickAlignmentToggle);
  // The -1 of a missing dropdown ends here, before the store, so the saved preference is kept.
  if (index != 0 && index != 1) return;
  store(joystickAlignment, index);
  if (virtualJoystick) virtualJoystick->joystickAlignLeft = index == 0;
}

void Settings::CameraInvertSettings() {
  const int index = selected(cameraInvertToggle);
  if (index < 0 || index > 3) return;
  store(camInvert, index);
  if (!cameraTouch) return;
  // 0 inverts neither axis, 1 only X, 2 only Y and 3 both: index 2 gives invertX 1 and invertY -1.
  cameraTouch->invertX = index == 1 || index == 3 ? -1 : 1;
  cameraTouch->invertY = index == 2 || index == 3 ? -1 : 1;
}

void Settings::CameraDistanceSettings() {
  const int index = selected(cameraDistanceToggle);
  if (index < 0 || index > 2) return;
  const ScreenOrientation screen = services().input.screenOrientation();
  float distance;
  if (landscape(screen)) {
    // Landscape gives 4, 5 or 6 and portrait 5, 6 or 7, so the default index 1 is 5 or 6. The
    // orientation is read at the call, so a later turn of the screen needs another call.
    distance = 4.0f + static_cast<float>(index);
  } else if (portrait(screen)) {
    distance = 5.0f + static_cast<float>(index);
  } else {
    // In any other orientation the choice is neither stored nor applied.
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
  // Index 0 is sound on, 1 is mute.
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

void Settings::GetPlayerColourToggles() { showChoice(ballToggles(), services().prefs->getInt(playerColour)); }

void Settings::SetPlayerColourSettings() {
  const int chosen = firstOn(ballToggles());
  // With no toggle on, the stored colour stays.
  if (chosen >= 0) store(playerColour, chosen);
}

void Settings::GetTableClothToggles() { showChoice(clothToggles(), services().prefs->getInt(tableCloth)); }

void Settings::SetTableClothSettings() {
  const int chosen = firstOn(clothToggles());
  if (chosen >= 0) {
    store(tableCloth, chosen);
    tableClothPlayerPrefs = chosen;
  }
  // Called even when no toggle is on, and after the preference and its copy have been updated.
  if (gameController) gameController->TableClothSwitch();
}

// A flag other than 0 or 1 leaves its toggle and lock as they are.
void Settings::UnlockPlayerToggles() {
  const PreferenceStore& prefs = *services().prefs;
  const struct {
    const std::string& flag;
    UiToggle* toggle;
    UiImage* lock;
  } tiers[] = {
      {playerUnlockBronze, playerBronzeToggle, playerBronzeLocked},
      {playerUnlockSilver, playerSilverToggle, playerSilverLocked},
      {playerUnlockGold, playerGoldToggle, playerGoldLocked},
  };
  // Flag 1 makes the toggle usable and hides its lock, 0 does the reverse. Which toggle is on does
  // not change here.
  for (const auto& tier : tiers) {
    const int flag = prefs.getInt(tier.flag);
    if (flag != 0 && flag != 1) continue;
    if (tier.toggle) tier.toggle->interactable = flag == 1;
    if (tier.lock) tier.lock->enabled = flag == 0;
  }
}

void Settings::ballToggleChanged(UiToggle& changed) {
  // The others must go off before the choice is read, since firstOn takes the lowest index: going
  // from bronze (1) to gold (3) with both still on would store 1.
  keepOneOn(ballToggles(), changed);
  SetPlayerColourSettings();
}

void Settings::clothToggleChanged(UiToggle& changed) {
  keepOneOn(clothToggles(), changed);
  SetTableClothSettings();
}

void Settings::visitFields(FieldVisitor& fields) const {
  fields.field("joystickAlignment", joystickAlignment);
  fields.field("camInvert", camInvert);
  fields.field("camDistance", camDistance);
  fields.field("fps", fps);
  fields.field("sound", sound);
  fields.field("playerColour", playerColour);
  fields.field("tableCloth", tableCloth);
  fields.field("playerUnlockBronze", playerUnlockBronze);
  fields.field("playerUnlockSilver", playerUnlockSilver);
  fields.field("playerUnlockGold", playerUnlockGold);
  fields.field("soundPlayerPrefs", soundPlayerPrefs);
  fields.field("tableClothPlayerPrefs", tableClothPlayerPrefs);
  fields.require("gameController", gameController);
}

// The key records "off", so only a stored 1 silences the rumble; with no store, or any other
// value, it is on.
bool Settings::rumbleOn(const PreferenceStore* prefs) { return !prefs || prefs->getInt(kRumbleOffKey) != 1; }

}  // namespace cueless
