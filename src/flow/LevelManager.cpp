#include "flow/LevelManager.h"

#include <fmt/format.h>

#include <cmath>

#include "camera/CameraController.h"
#include "camera/CameraTouch.h"
#include "core/Audio.h"
#include "core/FieldWriter.h"
#include "core/PreferenceStore.h"
#include "core/Scene.h"
#include "core/SceneLoader.h"
#include "core/Services.h"
#include "core/Ui.h"
#include "flow/GameController.h"
#include "flow/StartCountdown.h"
#include "records/HighScores.h"
#include "scoring/ScoreManager.h"
#include "settings/Settings.h"
#include "table/Ball.h"

namespace cueless {

int LevelManager::levelLoadCount = 0;
float LevelManager::timeSinceLastAd = 0;
int LevelManager::adsWatchedThisPlay = 0;

namespace {
constexpr std::size_t kTriangleBalls = 15;
constexpr std::size_t kDiamondBalls = 9;
constexpr float kAdSecondsAfterThreeStarts = 120.0f;
constexpr float kAdSecondsAlways = 180.0f;
}  // namespace

void LevelManager::onCreate() {
  Scene& s = scene();
  cameraController = s.findObjectOfType<CameraController>();
  cameraTouch = s.findObjectOfType<CameraTouch>();
  gameController = s.findObjectOfType<GameController>();
  highScores = s.findObjectOfType<HighScores>();
  scoreManager = s.findObjectOfType<ScoreManager>();
  settings = s.findObjectOfType<cueless::Settings>();
  startCountdown = s.findObjectOfType<StartCountdown>();
  source = object().source();
  highScoreLevelCanvasGroup = highScoreLevel ? highScoreLevel->uiAs<UiFader>() : nullptr;

  const int mode = gameController ? gameController->buildIndex : -1;
  if (mode == 1 || mode == 2 || mode == 4 || mode == 5) {
    rackTriangle();
  } else if (mode == 3) {
    rackDiamond();
  } else {
    return;
  }
  ballScripts = s.findObjectsOfType<Ball>();
}

void LevelManager::placeBall(std::vector<const SceneObject*>& list, std::size_t entry, int spot) {
  Random& random = services().random;
  const float x = random.value(), y = random.value(), z = random.value(), w = random.value();
  scene().instantiate(*list[entry], ballPositionArray[spot], normalisedQuat(quatXYZW(x, y, z, w)));
}

void LevelManager::fillRemaining(std::vector<const SceneObject*>& list, std::initializer_list<int> spots) {
  for (int spot : spots) {
    const auto entry = static_cast<std::size_t>(services().random.range(0, static_cast<int>(list.size())));
    placeBall(list, entry, spot);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(entry));
  }
}

void LevelManager::rackTriangle() {
  std::vector<const SceneObject*>& list = ballList8Ball;
  if (list.size() < kTriangleBalls) return;  // a short list cannot fill the triangle
  placeBall(list, 7, 4);
  placeBall(list, 0, 0);
  list.erase(list.begin() + 7);
  list.erase(list.begin());
  fillRemaining(list, {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
}

void LevelManager::rackDiamond() {
  std::vector<const SceneObject*>& list = ballList9Ball;
  if (list.size() < kDiamondBalls) return;  // a short list cannot fill the diamond
  placeBall(list, 0, 0);
  placeBall(list, 8, 4);
  list.erase(list.begin());
  list.erase(list.begin() + 7);
  fillRemaining(list, {1, 2, 3, 5, 6, 7, 8});
}

void LevelManager::onFirstFrame() {
  levelStartAdCheck();
  if (soundOn()) {
    playOneShot(coinInsert, 0.5f);
    playOneShot(ballRack, 0.5f);
  }
  tableWood = tableBase ? tableBase->surface : nullptr;
  tableMetal = pocketCover ? pocketCover->surface : nullptr;
  colourTable();
  if (cameraTouch) {
    cameraTouch->ScreenOrientationCheck();
    cameraTouch->SetCamPosition();
  }
  services().clock.setTimeScale(1);
  scene().start(*this, HighScoreLevelFadeOut());
  if (cameraController && !cameraController->cameraIsSwooping) {
    scene().start(*this, cameraController->CoroutineMovePositionCamera());
    scene().start(*this, cameraController->CoroutineMoveRotationCamera());
    if (soundOn()) playOneShot(flyby, 1.0f);
  }
  LevelStartSetUI();
  scene().invokeRepeating(
      *this, [this] { TimeCount(); }, 1.0f, 1.0f);
  services().platform->reclaimMemory();
}

void LevelManager::colourTable() {
  const int mode = gameController ? gameController->buildIndex : -1;
  const Rgba* wood = nullptr;
  switch (mode) {
    case 1:
      wood = &tableWoodStandard;
      break;
    case 2:
    case 4:
      wood = &tableWoodRed;
      break;
    case 3:
      wood = &tableWoodDark;
      break;
    case 5:
      break;  // the Ice table keeps its own wood
    default:
      return;
  }
  if (wood && tableWood) tableWood->setColour(*wood);
  chooseTableMetal();
}

void LevelManager::chooseTableMetal() {
  const HighScores::Mode* mode =
      highScores && gameController ? HighScores::mode(gameController->buildIndex) : nullptr;
  if (!mode) return;
  const PreferenceStore& prefs = *services().prefs;
  const float time = prefs.getFloat(highScores->*mode->bestTime);
  const int score = prefs.getInt(highScores->*mode->bestScore);
  // Both records must reach the medal; they may come from different games.
  auto earns = [&](int timeUnder, int scoreAtLeast) {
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

void LevelManager::onFrame() {
  const float dt = services().clock.deltaTime();
  if (countdownDone) levelTime += dt;
  timeSinceLastAd += dt;
}

void LevelManager::TimeCount() {
  if (!timerText) return;
  // The "00" format: whole seconds, halves away from zero, at least two digits.
  timerText->text = fmt::format("{:0{}d}", std::lround(levelTime), zeroZero.size());
}

void LevelManager::levelStartAdCheck() {
  const bool due = (levelLoadCount >= 3 && timeSinceLastAd >= kAdSecondsAfterThreeStarts) ||
                   timeSinceLastAd >= kAdSecondsAlways;
  if (!due) {
    ++levelLoadCount;
    return;
  }
  levelLoadCount = 0;
  timeSinceLastAd = 0;
  ShowAd();
}

void LevelManager::ShowAd() {
  AdService* ads = services().ads;
  if (!ads || !ads->isReady()) return;
  ads->show();
  ++adsWatchedThisPlay;
  if (services().log) services().log->write(fmt::format("ads watched = {}", adsWatchedThisPlay));
}

void LevelManager::TogglePauseMenu() {
  if (!pauseMenuCanvas) return;
  pauseMenuCanvas->enabled = !pauseMenuCanvas->enabled;
  const bool shown = pauseMenuCanvas->enabled && pauseMenuCanvas->object().activeInHierarchy();
  SoundSource* countdownSource = startCountdown ? startCountdown->source : nullptr;
  if (shown) {
    services().clock.setTimeScale(0);
    if (virtualJoystickGO) virtualJoystickGO->setActive(false);
    if (soundOn()) {
      playOneShot(menuSelectGlass, 1.0f);
      playOneShot(chalkCue, 1.0f);
    }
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

TimedSequence LevelManager::WaitThenStopAudio() {
  co_await wait1Second;
  if (source) source->stop();
}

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
  if (highScoreLevelCanvas) highScoreLevelCanvas->enabled = false;
  if (highScoreLevelCanvasGroup) highScoreLevelCanvasGroup->alpha = 1;
}

void LevelManager::ToggleFinishResults() {
  UiPanel* results = scoreManager ? scoreManager->finishResultsCanvas : nullptr;
  if (!results) return;
  results->enabled = !results->enabled;
  if (hideIcon && gameController)
    hideIcon->colour = results->enabled ? gameController->alphaFull : gameController->alpha100;
}

bool LevelManager::soundOn() const { return !settings || settings->soundPlayerPrefs == 0; }

void LevelManager::playOneShot(const SoundClip* clip, float volume) {
  if (source && clip) source->playOneShot(*clip, volume);
}

void LevelManager::writeFields(FieldWriter& out) const {
  out.field("levelTime", levelTime);
  for (std::size_t k = 0; k < ballPositionArray.size(); ++k)
    out.field(fmt::format("ballPositionArray[{}]", k), ballPositionArray[k]);
  out.field("countdownDone", countdownDone);
  out.field("wait1Second", wait1Second.seconds);
  out.field("wait5Seconds", wait5Seconds.seconds);
  out.field("mainMenu", mainMenu);
  out.field("zeroZero", zeroZero);
  out.field("levelLoadCount", levelLoadCount);
  out.field("timeSinceLastAd", timeSinceLastAd);
  out.field("adsWatchedThisPlay", adsWatchedThisPlay);
}

}  // namespace cueless
