/*
 * Runs a level from the racked table to the way out. Creation finds the other components and racks
 * the balls; the first frame checks for an advert, colours the table, starts the camera move and
 * the fade of the high score panel, and sets up the screen. After that each frame advances the
 * clocks, while the public methods answer the buttons by switching panels, pausing through the
 * time scale or loading a scene. The advert counters are static and so carry on from one level to
 * the next.
 */
#include "flow/LevelManager.h"

#include <fmt/format.h>

#include <cmath>

#include "camera/CameraController.h"
#include "camera/CameraTouch.h"
#include "core/Audio.h"
#include "core/FieldVisitor.h"
#include "core/PreferenceStore.h"
#include "core/Scene.h"
#include "core/SceneLoader.h"
#include "core/Services.h"
#include "core/Ui.h"
#include "flow/AdvertPolicy.h"
#include "flow/GameController.h"
#include "flow/Racking.h"
#include "flow/StartCountdown.h"
#include "records/HighScores.h"
#include "scoring/ScoreManager.h"
#include "settings/Settings.h"
#include "table/Ball.h"

namespace cueless {

int LevelManager::levelLoadCount = 0;
float LevelManager::timeSinceLastAd = 0;
int LevelManager::adsWatchedThisPlay = 0;

// Relies on GameController having been created first, because the rack shape is read from its mode
// here.
void LevelManager::onCreate() {
  Scene& s = scene();
  cameraController = s.findObjectOfType<CameraController>();
  cameraTouch = s.findObjectOfType<CameraTouch>();
  gameController = s.findObjectOfType<GameController>();
  highScores = s.findObjectOfType<HighScores>();
  scoreManager = s.findObjectOfType<ScoreManager>();
  // The type needs its namespace because this class has a method called Settings, which hides the
  // plain name.
  settings = s.findObjectOfType<cueless::Settings>();
  startCountdown = s.findObjectOfType<StartCountdown>();
  source = object().source();
  highScoreLevelCanvasGroup = highScoreLevel ? highScoreLevel->uiAs<UiFader>() : nullptr;

  if (!gameController) return;
  const RackShape shape = gameController->mode->rack;
  // A mode that racks nothing stops here, so ballScripts is not filled for it.
  if (shape == RackShape::None) return;
  rackBalls(s, services().random, shape, shape == RackShape::Diamond ? ballList9Ball : ballList8Ball,
            ballPositionArray);
  // Searched for only after racking, so that the balls just racked are among those found.
  ballScripts = s.findObjectsOfType<Ball>();
}

void LevelManager::onFirstFrame() {
  levelStartAdCheck();
  if (soundOn()) {
    playOneShot(coinInsert, 0.5f);
    playOneShot(ballRack, 0.5f);
  }
  // Both surfaces are taken before colourTable, since the painting methods skip a null surface and
  // the table would keep its old colours.
  tableWood = tableBase ? tableBase->surface : nullptr;
  tableMetal = pocketCover ? pocketCover->surface : nullptr;
  colourTable();
  if (cameraTouch) {
    cameraTouch->ScreenOrientationCheck();
    cameraTouch->SetCamPosition();
  }
  // Pausing sets the scale to 0, and neither Retry nor ExitToMenu puts it back, so a level entered
  // from a pause menu depends on this line to run.
  services().clock.setTimeScale(1);
  scene().start(*this, HighScoreLevelFadeOut());
  // When a swoop is already under way, a second pair of moves would drive the same camera, so none
  // is started.
  if (cameraController && !cameraController->cameraIsSwooping) {
    scene().start(*this, cameraController->CoroutineMovePositionCamera());
    scene().start(*this, cameraController->CoroutineMoveRotationCamera());
    if (soundOn()) playOneShot(flyby, 1.0f);
  }
  LevelStartSetUI();
  // The first call comes after one second and then one follows every second, so the shown time
  // moves in whole steps although levelTime grows each frame.
  scene().invokeRepeating(
      *this, [this] { TimeCount(); }, 1.0f, 1.0f);
  services().platform->reclaimMemory();
}

void LevelManager::colourTable() {
  // Modes that are not levels, the menu table among them, keep both their wood and their metal.
  if (!gameController || !gameController->mode->isLevel()) return;
  const Rgba* wood = nullptr;
  switch (gameController->mode->wood) {
    case ModeWood::Standard:
      wood = &tableWoodStandard;
      break;
    case ModeWood::Red:
      wood = &tableWoodRed;
      break;
    case ModeWood::Dark:
      wood = &tableWoodDark;
      break;
    case ModeWood::Unchanged:
      break;  // the Ice table keeps its own wood
  }
  // A null wood means the mode leaves it unchanged; the metal is still chosen below.
  if (wood && tableWood) tableWood->setColour(*wood);
  chooseTableMetal();
}

// Shows the best medal earned in this mode as the colour of the metal. The tiers are tried from
// gold down and the first one met wins, with black when none is. Without records for the mode the
// metal stays as it is.
void LevelManager::chooseTableMetal() {
  const ModeRecords* records =
      highScores && gameController ? highScores->records(*gameController->mode) : nullptr;
  if (!records) return;
  const PreferenceStore& prefs = *services().prefs;
  const float time = prefs.getFloat(records->bestTime);
  const int score = prefs.getInt(records->bestScore);
  // Both records must reach the medal; they may come from different games.
  auto earns = [&](int timeUnder, int scoreAtLeast) {
    // The time must be strictly under its limit, while the score may equal its own. With limits of
    // 120 and 500, for example, 119.9 and 500 earn the medal, but 120.0 and 900 do not.
    return time < static_cast<float>(timeUnder) && score >= scoreAtLeast;
  };
  const HighScores& h = *highScores;
  if (earns(h.timeThresholdGold, h.scoreThresholdGold)) {
    SetTableMetalGold();
  } else if (earns(h.timeThresholdSilver, h.scoreThresholdSilver)) {
    SetTableMetalSilver();
  } else if (earns(h.timeThresholdBronze, h.scoreThresholdBronze)) {
    SetTableMetalBronze();
  } else {
    SetTableMetalBlack();
  }
}

void LevelManager::LevelStartSetUI() {
  for (UiPanel* panel : {pauseMenuCanvas, settingsCanvas, controlsCanvas})
    if (panel) panel->enabled = false;
  if (countdownCanvas) countdownCanvas->setActive(true);
  if (virtualJoystickGO) virtualJoystickGO->setActive(true);
}

// Play time counts only once the countdown is done, whereas the advert clock also runs during it.
// The time scale test on the pad check matters because TogglePauseMenu is a toggle: with the game
// already paused, a pulled pad would otherwise resume it.
void LevelManager::onFrame() {
  const float dt = services().clock.deltaTime();
  if (countdownDone) levelTime += dt;
  timeSinceLastAd += dt;
  // A pad pulled out mid-play leaves the ball to roll on its own: pause, as the player would.
  if (services().input.padRemoved() && services().clock.timeScale() > 0) TogglePauseMenu();
}

void LevelManager::TimeCount() {
  if (!timerText) return;
  // The "00" format: whole seconds, halves away from zero, at least two digits.
  timerText->text = fmt::format("{:0{}d}", std::lround(levelTime), zeroZero.size());
}

// The policy restarts its counters as soon as an advert is due, before ShowAd knows whether one is
// ready. If none is, the next chance comes only after the counters have built up again.
void LevelManager::levelStartAdCheck() {
  if (AdvertPolicy::levelStart(levelLoadCount, timeSinceLastAd)) ShowAd();
}

void LevelManager::ShowAd() {
  AdService* ads = services().ads;
  if (!ads || !ads->isReady()) return;
  ads->show();
  ++adsWatchedThisPlay;
  if (services().log) services().log->write(fmt::format("ads watched = {}", adsWatchedThisPlay));
}

// Pauses or resumes, depending on the pause panel's state after the flip. Settings and Controls
// switch that panel off while they are open, so a call from there turns it on again and closes
// them: the player steps back to the pause menu and the game stays paused.
void LevelManager::TogglePauseMenu() {
  // After the finish only the results, retry and the way out are offered.
  if (!pauseMenuCanvas || (scoreManager && scoreManager->levelComplete)) return;
  pauseMenuCanvas->enabled = !pauseMenuCanvas->enabled;
  // An enabled panel on an inactive object is not visible, so it counts as not shown and the game
  // takes the resume path instead of freezing without a menu.
  const bool shown = pauseMenuCanvas->enabled && pauseMenuCanvas->object().activeInHierarchy();
  SoundSource* countdownSource = startCountdown ? startCountdown->source : nullptr;
  if (shown) {
    services().clock.setTimeScale(0);
    if (virtualJoystickGO) virtualJoystickGO->setActive(false);
    if (soundOn()) {
      playOneShot(menuSelectGlass, 1.0f);
      playOneShot(chalkCue, 1.0f);
    }
    // Held and later resumed rather than stopped, so the countdown sound picks up where it was.
    if (countdownSource) countdownSource->pause();
    if (highScoreLevelCanvas) highScoreLevelCanvas->enabled = true;
    if (settingsCanvas) settingsCanvas->enabled = false;
    if (controlsCanvas) controlsCanvas->enabled = false;
    services().platform->reclaimMemory();
    return;
  }
  services().clock.setTimeScale(1);
  if (virtualJoystickGO) virtualJoystickGO->setActive(true);
  if (soundOn()) {
    playOneShot(menuSelectGlass, 1.0f);
    scene().start(*this, WaitThenStopAudio());
  }
  if (countdownSource) countdownSource->resume();
  if (highScoreLevelCanvas) highScoreLevelCanvas->enabled = false;
}

// The wait lets the resume click be heard before everything on the source is cut off.
TimedSequence LevelManager::WaitThenStopAudio() {
  co_await wait1Second;
  if (source) source->stop();
}

// Flips all three panels together, so the same call opens and closes the settings. From the pause
// menu, pause and high scores go off and settings comes on; a second call reverses that. It relies
// on the panels being in those opposite states beforehand.
void LevelManager::Settings() {
  if (soundOn()) playOneShot(menuSelect, 1.0f);
  for (UiPanel* panel : {pauseMenuCanvas, settingsCanvas, highScoreLevelCanvas})
    if (panel) panel->enabled = !panel->enabled;
}

void LevelManager::Controls() {
  if (soundOn()) playOneShot(menuSelect, 1.0f);
  for (UiPanel* panel : {pauseMenuCanvas, controlsCanvas, highScoreLevelCanvas})
    if (panel) panel->enabled = !panel->enabled;
}

void LevelManager::Retry() {
  if (soundOn()) playOneShot(menuSelect, 1.0f);
  if (gameController) services().loader->loadScene(gameController->buildIndex);
}

void LevelManager::ExitToMenu() {
  if (soundOn()) playOneShot(menuSelect, 1.0f);
  // Done here because colourTable leaves a scene that is no level alone, so the menu would not
  // repaint wood or metal that kept this level's colours.
  ResetTableToDefaults();
  services().loader->loadScene(mainMenu);
}

void LevelManager::ResetTableToDefaults() {
  if (tableWood) tableWood->setColour(tableWoodStandard);
  if (tableMetal) tableMetal->setColour(tableMetalBlack);
}

void LevelManager::FloorHitAudio() {
  if (soundOn()) playOneShot(floorHit, 1.0f);
}

void LevelManager::SetTableMetalGold() {
  if (tableMetal) tableMetal->setColour(tableMetalGold);
}
void LevelManager::SetTableMetalSilver() {
  if (tableMetal) tableMetal->setColour(tableMetalSilver);
}
void LevelManager::SetTableMetalBronze() {
  if (tableMetal) tableMetal->setColour(tableMetalBronze);
}
void LevelManager::SetTableMetalBlack() {
  if (tableMetal) tableMetal->setColour(tableMetalBlack);
}

// Shows the high score panel at full strength, waits, then fades it over one second. Alpha is set
// before the time is added: with frames of 0.25 seconds it goes 1, 0.75, 0.5, 0.25, and then the
// loop ends.
TimedSequence LevelManager::HighScoreLevelFadeOut() {
  float elapsed = 0;
  const float duration = 1.0f;
  if (highScoreLevelCanvasGroup) highScoreLevelCanvasGroup->alpha = 1;
  co_await wait5Seconds;
  while (elapsed < duration) {
    if (highScoreLevelCanvasGroup) highScoreLevelCanvasGroup->alpha = clampf(1.0f - elapsed / duration, 0, 1);
    elapsed += services().clock.deltaTime();
    co_await NextFrame{};
  }
  // The fade never has to reach 0, as the panel is switched off here. Alpha then returns to 1
  // because the pause menu enables this same panel again and it would otherwise be almost
  // invisible.
  if (highScoreLevelCanvas) highScoreLevelCanvas->enabled = false;
  if (highScoreLevelCanvasGroup) highScoreLevelCanvasGroup->alpha = 1;
}

// The icon follows the panel: full alpha while the results show, 100 of 255 while they are hidden.
void LevelManager::ToggleFinishResults() {
  UiPanel* results = scoreManager ? scoreManager->finishResultsCanvas : nullptr;
  if (!results) return;
  results->enabled = !results->enabled;
  if (hideIcon && gameController)
    hideIcon->colour = results->enabled ? gameController->alphaFull : gameController->alpha100;
}

bool LevelManager::soundOn() const { return cueless::Settings::soundOn(settings); }

// A missing source or clip gives silence, so callers only need to ask soundOn.
void LevelManager::playOneShot(const SoundClip* clip, float volume) {
  if (source && clip) source->playOneShot(*clip, volume);
}

void LevelManager::visitFields(FieldVisitor& fields) const {
  fields.field("levelTime", levelTime);
  for (std::size_t k = 0; k < ballPositionArray.size(); ++k)
    fields.field(fmt::format("ballPositionArray[{}]", k), ballPositionArray[k]);
  fields.field("countdownDone", countdownDone);
  fields.field("wait1Second", wait1Second.seconds);
  fields.field("wait5Seconds", wait5Seconds.seconds);
  fields.field("mainMenu", mainMenu);
  fields.field("zeroZero", zeroZero);
  // These three are shared by the whole class, so their values can come from earlier levels.
  fields.field("levelLoadCount", levelLoadCount);
  fields.field("timeSinceLastAd", timeSinceLastAd);
  fields.field("adsWatchedThisPlay", adsWatchedThisPlay);
  fields.require("cameraController", cameraController);
  fields.require("cameraTouch", cameraTouch);
  fields.require("gameController", gameController);
  fields.require("highScores", highScores);
  fields.require("scoreManager", scoreManager);
  fields.require("settings", settings);
  fields.require("startCountdown", startCountdown);
  fields.require("pauseMenuCanvas", pauseMenuCanvas);
  fields.require("settingsCanvas", settingsCanvas);
  fields.require("controlsCanvas", controlsCanvas);
  fields.require("timerText", timerText);
  fields.require("virtualJoystickGO", virtualJoystickGO);
  fields.require("hideIcon", hideIcon);
  fields.require("countdownCanvas", countdownCanvas);
  fields.require("source", source);
  fields.require("pocketCover", pocketCover);
  fields.require("tableBase", tableBase);
  fields.require("highScoreLevelCanvas", highScoreLevelCanvas);
  fields.require("highScoreLevel", highScoreLevel);
  fields.require("highScoreLevelCanvasGroup", highScoreLevelCanvasGroup);
  // The first entry spells out std::pair so that the list's type can be deduced; the braced ones
  // after it convert to that type.
  for (const auto& [name, clip] : {std::pair{"menuSelect", menuSelect},
                                   {"menuSelectGlass", menuSelectGlass},
                                   {"flyby", flyby},
                                   {"floorHit", floorHit},
                                   {"ballDrop", ballDrop},
                                   {"tableMechanism", tableMechanism},
                                   {"coinInsert", coinInsert},
                                   {"chalkCue", chalkCue},
                                   {"ballRack", ballRack}})
    fields.require(name, clip);
}

}  // namespace cueless
