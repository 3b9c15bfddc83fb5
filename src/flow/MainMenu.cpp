/*
 * Runs the menu scene from the enabled flags of its seven panels: button methods flip those flags,
 * and onFrame reads them back to decide what else is visible, how the screen may turn and when the
 * table's clock starts. onCreate finds the partners and seeds the stored music flag, which
 * onFirstFrame then applies to the toggle and the music source. MainMenuClear ends a table run by
 * recording the time, waiting and loading the menu scene again. The small helpers skip null
 * panels, labels and images.
 */
#include "flow/MainMenu.h"

#include <array>
#include <utility>

#include "core/Audio.h"
#include "core/FieldVisitor.h"
#include "core/Input.h"
#include "core/PreferenceStore.h"
#include "core/Render.h"
#include "core/Scene.h"
#include "core/SceneLoader.h"
#include "core/Services.h"
#include "core/Ui.h"
#include "flow/GameController.h"
#include "player/Accelerometer.h"
#include "records/HighScores.h"
#include "settings/Settings.h"

namespace cueless {

namespace {
// The stored flag runs opposite to a bool: 0 is on and 1 is off, so compare it with these names
// and never test it for truth.
constexpr int kMusicOn = 0;
constexpr int kMusicOff = 1;
constexpr float kNoBestTime = 999.0f;  // a stored best time this high means none yet

// Inverts a panel whatever its state, so two flips swap a pair of screens only while exactly one
// of them is shown; with both hidden, both would appear.
void flip(UiPanel* panel) {
  if (panel) panel->enabled = !panel->enabled;
}

void show(UiElement* element, bool on) {
  if (element) element->enabled = on;
}

void tint(UiImage* image, Rgba colour) {
  if (image) image->colour = colour;
}

void setText(TextLabel* label, const std::string& text) {
  if (label) label->text = text;
}

// The device states that turn the screen, in the order they are tested.
constexpr std::array<std::pair<DeviceOrientation, ScreenOrientation>, 4> kTurns{{
    {DeviceOrientation::Portrait, ScreenOrientation::Portrait},
    {DeviceOrientation::PortraitUpsideDown, ScreenOrientation::PortraitUpsideDown},
    {DeviceOrientation::LandscapeLeft, ScreenOrientation::LandscapeLeft},
    {DeviceOrientation::LandscapeRight, ScreenOrientation::LandscapeRight},
}};
}  // namespace

void MainMenu::onCreate() {
  Scene& s = scene();
  player = s.findWithTag("Player");
  accelerometer = player ? player->get<Accelerometer>() : nullptr;
  gameController = s.findObjectOfType<GameController>();
  // The cueless:: prefix is needed because the member functions HighScores and Settings hide the
  // class names inside this class.
  highScores = s.findObjectOfType<cueless::HighScores>();
  settings = s.findObjectOfType<cueless::Settings>();
  source = object().source();
  if (musicPlayer) musicSource = musicPlayer->source();
  // Has to come before onFirstFrame reads the flag, so that a first run finds a stored "on" and
  // not an absent key.
  SetDefaultMainMenuMusicSettings();
}

void MainMenu::onFirstFrame() {
  tableWood = tableBase ? tableBase->surface : nullptr;
  if (tableWood) tableWood->setColour(tableWoodStandard);
  MainMenuStartUI();
  // An exit from a paused level arrives here with the time stopped.
  services().clock.setTimeScale(1);
  if (accelerometer) accelerometer->setEnabled(true);
  // The order matters: this loads the stored flag into the toggle, and the next call stores the
  // toggle's state. Swapped, the toggle's initial state would overwrite the player's choice. A
  // stored value other than 0 or 1 leaves the toggle alone here and is then replaced by the
  // toggle's state.
  GetMainMenuMusicSettings();
  MainMenuMusicSettings();
  showBestTime();
  show(mainMenuHighScoreCanvas, false);
}

void MainMenu::onFrame() {
  // Works from the previous frame's menuIsShowing, which is refreshed further down, so portrait is
  // forced one frame after onFrame first finds the menu hidden.
  ScreenOrientationCheck();
  // timeStarted is set at the end of this method, so the frame that first finds the menu hidden
  // adds nothing. Reopening the menu does not stop the count.
  if (timeStarted) mainMenulevelTime += services().clock.deltaTime();
  if (ballsLeft <= 0) onBlack = true;
  menuIsShowing = anyScreenShown();
  show(accelerometerText, !menuIsShowing);
  show(mainInfoCanvas, menuIsShowing);
  show(mainMenuHighScoreCanvas, !menuIsShowing);
  if (!menuIsShowing) timeStarted = true;
}

// A null panel counts as hidden. mainInfoCanvas must stay out of this list: onFrame shows it
// whenever the result is true, so the menu could never count as hidden again.
bool MainMenu::anyScreenShown() const {
  for (const UiPanel* p : {mainMenuCanvas, mainPlayMenuCanvas, mainExtraMenuCanvas, mainExtraHighScoresCanvas,
                           mainControlsCanvas, mainHighScoresCanvas, mainSettingsCanvas})
    if (p && p->enabled) return true;
  return false;
}

void MainMenu::ScreenOrientationCheck() {
  InputState& input = services().input;
  // The table is played in portrait, whatever the device does.
  if (!menuIsShowing) {
    input.setScreenOrientation(ScreenOrientation::Portrait);
    return;
  }
  const DeviceOrientation device = input.deviceOrientation();
  // A device state outside the four entries matches nothing and leaves the screen as it was.
  for (const auto& [held, screen] : kTurns) {
    if (device != held) continue;
    if (input.screenOrientation() != screen) input.setScreenOrientation(screen);
    return;
  }
}

void MainMenu::MainMenuStartUI() {
  show(mainMenuCanvas, true);
  hideOtherScreens();
}

void MainMenu::hideOtherScreens() {
  for (UiPanel* p : {mainPlayMenuCanvas, mainExtraMenuCanvas, mainExtraHighScoresCanvas, mainControlsCanvas,
                     mainHighScoresCanvas, mainSettingsCanvas})
    show(p, false);
}

// From the main screen the pair goes from shown and hidden to hidden and shown; a second call from
// the play screen reverses that.
void MainMenu::Play() {
  SelectSound();
  flip(mainMenuCanvas);
  flip(mainPlayMenuCanvas);
}

void MainMenu::Extra() {
  SelectSound();
  flip(mainMenuCanvas);
  flip(mainExtraMenuCanvas);
}

void MainMenu::Controls() {
  SelectSound();
  flip(mainMenuCanvas);
  flip(mainControlsCanvas);
}

void MainMenu::Settings() {
  SelectSound();
  flip(mainMenuCanvas);
  flip(mainSettingsCanvas);
}

// Pairs with the play screen, not the main one, so going back lands where the player came from.
// ExtraHighScores does the same with the extra screen.
void MainMenu::HighScores() {
  SelectSound();
  flip(mainPlayMenuCanvas);
  flip(mainHighScoresCanvas);
}

void MainMenu::ExtraHighScores() {
  SelectSound();
  flip(mainExtraMenuCanvas);
  flip(mainExtraHighScoresCanvas);
}

void MainMenu::EightBallUK() { loadScene(UK8Ball); }
void MainMenu::EightBallUS() { loadScene(US8Ball); }
void MainMenu::US9Ball() { loadScene(nineBall); }
void MainMenu::RivalReds() { loadScene(rivalReds); }
void MainMenu::Ice8Ball() { loadScene(ice); }
void MainMenu::ToMainMenu() { loadScene(mainMenu); }

void MainMenu::loadScene(const std::string& name) {
  SelectSound();
  if (services().loader) services().loader->loadScene(name);
}

void MainMenu::QuitGame() {
  SelectSound();
  // Whatever the store holds must reach the disk before the program ends.
  saveStore(services());
  if (services().platform) services().platform->quit();
}

// One flip covers each case. On the main screen it hides the panel, and the others are already
// hidden. On a sub-screen or with the menu hidden, the main panel is off, so the flip shows it and
// the sub-screens are then cleared.
void MainMenu::ToggleMainMenu() {
  flip(mainMenuCanvas);
  const bool mainShown =
      mainMenuCanvas && mainMenuCanvas->enabled && mainMenuCanvas->object().activeInHierarchy();
  if (!mainShown) {
    if (gameController) tint(mainMenuHideIcon, gameController->alpha100);
    return;
  }
  hideOtherScreens();
  if (gameController) tint(mainMenuHideIcon, gameController->alphaFull);
  if (services().platform) services().platform->reclaimMemory();
}

void MainMenu::SetDefaultMainMenuMusicSettings() {
  PreferenceStore& prefs = *services().prefs;
  if (!prefs.hasKey(mainMenuMusic)) prefs.setInt(mainMenuMusic, kMusicOn);
}

// Applies the stored flag to the source, the toggle and its image without writing anything back,
// which lets MainMenuMusicSettings end with it.
void MainMenu::GetMainMenuMusicSettings() {
  const int music = services().prefs->getInt(mainMenuMusic);
  if (music != kMusicOn && music != kMusicOff) return;
  const bool on = music == kMusicOn;
  // With sound off the source is neither started nor stopped, while the toggle and its tint still
  // show the stored choice.
  if (soundOn() && musicSource) {
    if (on)
      musicSource->play();
    else
      musicSource->stop();
  }
  // Without notice: the toggle's own notice is what calls MainMenuMusicSettings.
  if (musicToggle) musicToggle->setIsOnWithoutNotify(on);
  if (gameController) tint(musicToggleImg, on ? gameController->alphaFull : gameController->alpha100);
}

void MainMenu::MainMenuMusicSettings() {
  PreferenceStore& prefs = *services().prefs;
  if (!musicToggle) return GetMainMenuMusicSettings();
  const int value = musicToggle->isOn() ? kMusicOn : kMusicOff;
  // A changed choice is saved at once, as every setting is.
  const bool changed = !prefs.hasKey(mainMenuMusic) || prefs.getInt(mainMenuMusic) != value;
  // Must follow the comparison above, which would otherwise find the new value already stored and
  // never save.
  prefs.setInt(mainMenuMusic, value);
  if (changed) saveStore(services());
  GetMainMenuMusicSettings();
}

void MainMenu::SelectSound() {
  if (soundOn() && source && menuSelect) source->playOneShot(*menuSelect, 1.0f);
}

void MainMenu::showBestTime() {
  if (!highScores) return;
  const float best = services().prefs->getFloat(highScores->mainMenuBestTime);
  setText(mainMenuBestTimeText, best >= kNoBestTime ? highScores->dash : cueless::HighScores::timeText(best));
}

TimedSequence MainMenu::MainMenuClear() {
  // Taken first, because onFrame goes on adding to mainMenulevelTime during the wait below.
  mainMenuFinishTime = mainMenulevelTime;
  PreferenceStore& prefs = *services().prefs;
  // Strictly less, so an equal time stores nothing. Against a stored 999, a run of 85 seconds
  // becomes the record and one of 1000 does not.
  if (highScores && mainMenuFinishTime < prefs.getFloat(highScores->mainMenuBestTime)) {
    prefs.setFloat(highScores->mainMenuBestTime, mainMenuFinishTime);
    // A record the player has just seen must outlive a kill of the program.
    saveStore(services());
  }
  setText(mainMenuFinishTimeText, cueless::HighScores::timeText(mainMenuFinishTime));
  // Reads the store again, so it has to come after the new record is written.
  showBestTime();
  if (soundOn() && source && clapping) source->playOneShot(*clapping, 1.0f);
  co_await waitFor6Seconds;
  if (services().loader) services().loader->loadScene(mainMenu);
}

bool MainMenu::soundOn() const { return cueless::Settings::soundOn(settings); }

void MainMenu::visitFields(FieldVisitor& fields) const {
  fields.field("menuIsShowing", menuIsShowing);
  fields.field("mainMenu", mainMenu);
  fields.field("UK8Ball", UK8Ball);
  fields.field("US8Ball", US8Ball);
  fields.field("nineBall", nineBall);
  fields.field("rivalReds", rivalReds);
  fields.field("ice", ice);
  fields.field("mainMenuMusic", mainMenuMusic);
  fields.field("onBlack", onBlack);
  fields.field("ballsLeft", ballsLeft);
  fields.field("waitFor6Seconds", waitFor6Seconds.seconds);
  fields.field("mainMenulevelTime", mainMenulevelTime);
  fields.field("mainMenuFinishTime", mainMenuFinishTime);
  fields.field("timeStarted", timeStarted);
  fields.require("accelerometer", accelerometer);
  fields.require("gameController", gameController);
  fields.require("highScores", highScores);
  fields.require("settings", settings);
  fields.require("source", source);
  fields.require("musicSource", musicSource);
  fields.require("tableBase", tableBase);
  fields.require("mainMenuCanvas", mainMenuCanvas);
  fields.require("mainPlayMenuCanvas", mainPlayMenuCanvas);
  fields.require("mainExtraMenuCanvas", mainExtraMenuCanvas);
  fields.require("mainExtraHighScoresCanvas", mainExtraHighScoresCanvas);
  fields.require("mainControlsCanvas", mainControlsCanvas);
  fields.require("mainHighScoresCanvas", mainHighScoresCanvas);
  fields.require("mainSettingsCanvas", mainSettingsCanvas);
  fields.require("mainMenuHideIcon", mainMenuHideIcon);
  fields.require("musicToggle", musicToggle);
  fields.require("mainMenuHighScoreCanvas", mainMenuHighScoreCanvas);
  fields.require("mainMenuBestTimeText", mainMenuBestTimeText);
  fields.require("mainMenuFinishTimeText", mainMenuFinishTimeText);
}

}  // namespace cueless
