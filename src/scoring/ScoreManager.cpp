#include "scoring/ScoreManager.h"

#include <fmt/format.h>

#include <cmath>

#include "core/Audio.h"
#include "core/FieldWriter.h"
#include "core/PreferenceStore.h"
#include "core/Scene.h"
#include "core/Services.h"
#include "core/Ui.h"
#include "flow/GameController.h"
#include "flow/LevelManager.h"
#include "records/HighScores.h"
#include "settings/Settings.h"

namespace cueless {

namespace {
constexpr int kNineBall = 3;
constexpr int kNineBallNumbered = 8;  // balls 1 to 8 come before the 9
constexpr int kYellows = 7;

void setText(TextLabel* label, const std::string& text) {
  if (label) label->text = text;
}
void enable(UiPanel* panel, bool on) {
  if (panel) panel->enabled = on;
}
void setAlpha(TextLabel* label, bool shown) {
  if (label) label->alpha = shown ? 1.0f : 0.0f;
}
}  // namespace

void ScoreManager::onCreate() {
  Scene& s = scene();
  gameController = s.findObjectOfType<GameController>();
  highScores = s.findObjectOfType<HighScores>();
  levelManager = s.findObjectOfType<LevelManager>();
  settings = s.findObjectOfType<Settings>();
  source = object().source();
}

void ScoreManager::onFirstFrame() {
  showPlay(true);
  score = 0;
  SetScore();
  shotsTaken = 0;
  pointsToScore = 0;
  setText(pointsToScoreText, fmt::format("{}", pointsToScore));
  setEventValues();
  const int mode = gameController ? gameController->buildIndex : -1;
  if (mode == 1 || mode == 2 || mode == 4 || mode == 5) ballsLeft = kYellows;
  if (mode == kNineBall) ballsLeft = kNineBallNumbered;
  BallsLeftCounter();
  if (scoreText) scoreText->colour = white;
  if (badgeIcon) badgeIcon->colour = whiteAlpha;
  comboTimeLeft = comboTimeLimit;
  if (comboTimer) comboTimer->fillAmount = 0;
}

void ScoreManager::setEventValues() {
  yellowHit = 0;
  redHit = -2;
  offBlackHit = -10;
  onBlackHit = 0;
  playerPocketed = -10;
  playerOffTable = -10;
  yellowPocketed = 10;
  redPocketed = -5;
  offBlackPocketed = -10;
  onBlackPocketed = 10;
  yellowOffTable = -5;
  redOffTable = -5;
  blackOffTable = -10;
  onUSRegularHit = 0;
  offUSRegularHit = -5;
  on9BallHit = 0;
  off9BallHit = -10;
  onUSRegularPocketed = 10;
  offUSRegularPocketed = -5;
  on9BallPocketed = 20;
  off9BallPocketed = -10;
  USRegularOffTable = -5;
  any9BallOffTable = -10;
}

// The in-play displays, or the results screen with its hide button.
void ScoreManager::showPlay(bool on) {
  enable(finishResultsCanvas, !on);
  enable(hideFinishResultsCanvas, !on);
  for (UiPanel* panel :
       {scoreCanvas, timerCanvas, staticCanvas, ballsLeftCanvas, shotsTakenCanvas, comboCanvas})
    enable(panel, on);
  if (comboCanvasGO) comboCanvasGO->setActive(on);
}

void ScoreManager::onFrame() {
  if (badgeIcon) badgeIcon->colour = score < 0 ? redAlpha : whiteAlpha;
  if (ballsLeft <= 0) onBlack = true;
  setAlpha(pointsToScoreText, pointsToScore > 0);
  setAlpha(foulsText, fouls != 0);
  setAlpha(comboText, combo != 0);
  setAlpha(comboXIcon, combo != 0);
  if (!comboActive || comboTimeLeft <= 0) return;
  comboTimeLeft -= services().clock.deltaTime();
  if (comboTimer) comboTimer->fillAmount = comboTimeLeft / comboTimeLimit;
}

void ScoreManager::AddToScore(int addToScore) {
  score += addToScore * (combo != 0 ? combo : 1);
  SetScore();
}

void ScoreManager::SetScore() { setText(scoreText, fmt::format("{}", score)); }

void ScoreManager::AddPoints(int pointAmount) {
  pointsToScore = pointAmount;
  if (setPointsCoroutineIsRunning) scene().stop(setPointsCoroutine);
  setPointsCoroutine = scene().start(*this, SetPoints());
}

TimedSequence ScoreManager::SetPoints() {
  setPointsCoroutineIsRunning = true;
  pointsToScoreShow = true;
  if (combo != 0) pointsToScore *= combo;
  if (pointsToScoreText) {
    pointsToScoreText->text = fmt::format("{}{}", plus, pointsToScore);
    pointsToScoreText->enabled = true;
  }
  co_await waitFor10Seconds;
  pointsToScoreShow = false;
  if (pointsToScoreText) pointsToScoreText->enabled = false;
  pointsToScore = 0;
  setPointsCoroutineIsRunning = false;
}

void ScoreManager::AddFouls(int foulAmount) {
  fouls = foulAmount;
  FoulCounter();
  if (setFoulsCoroutineIsRunning) scene().stop(setFoulsCoroutine);
  setFoulsCoroutine = scene().start(*this, SetFouls());
}

TimedSequence ScoreManager::SetFouls() {
  setFoulsCoroutineIsRunning = true;
  foulsShow = true;
  if (foulsText) {
    foulsText->enabled = true;
    foulsText->text = fmt::format("{}", fouls);
    if (fouls == redHit || fouls == redPocketed || fouls == redOffTable) {
      foulsText->colour = red;
    } else if (fouls == offBlackHit || fouls == offBlackPocketed || fouls == blackOffTable) {
      foulsText->colour = black;
    } else {
      foulsText->colour = white;
    }
  }
  co_await waitFor10Seconds;
  foulsShow = false;
  if (foulsText) foulsText->enabled = false;
  fouls = 0;
  setFoulsCoroutineIsRunning = false;
}

void ScoreManager::FoulCounter() { ++foulCount; }

void ScoreManager::ShotTaken() {
  ++shotsTaken;
  setText(shotsTakenText, fmt::format("{:0{}d}", shotsTaken, zeroZero.size()));
}

void ScoreManager::Combo() {
  comboTimeLeft = comboTimeLimit;
  // An open run is extended, not closed: the combo keeps its value.
  if (comboMultiplierCoroutineIsRunning) scene().stop(comboMultiplierCoroutine);
  comboMultiplierCoroutine = scene().start(*this, ComboMultiplier());
}

TimedSequence ScoreManager::ComboMultiplier() {
  comboMultiplierCoroutineIsRunning = true;
  comboActive = true;
  ++combo;
  SetBestCombo();
  setText(comboText, fmt::format("{}", combo));
  comboTimeLeft -= services().clock.deltaTime();
  // A fixed window, whatever comboTimeLimit says.
  co_await waitFor10Seconds;
  comboActive = false;
  combo = 0;
  setText(comboText, fmt::format("{}", combo));
  comboMultiplierCoroutineIsRunning = false;
}

void ScoreManager::ComboReset() {
  if (comboMultiplierCoroutineIsRunning) scene().stop(comboMultiplierCoroutine);
  combo = 0;
  comboActive = false;
  setText(comboText, fmt::format("{}", combo));
  comboTimeLeft = 0;
  if (comboTimer) comboTimer->fillAmount = 0;
}

void ScoreManager::SetBestCombo() {
  if (combo > bestCombo) bestCombo = combo;
}

void ScoreManager::BallsLeftCounter() {
  setText(ballsLeftText, fmt::format("{}", ballsLeft));
  // An earlier colour change is left to finish on its own.
  scene().start(*this, BallsLeftCounterColourChange());
}

TimedSequence ScoreManager::BallsLeftCounterColourChange() {
  Rgba colour;
  if (!ballsLeftColour(colour)) co_return;
  co_await waitFor1Second;
  if (ballsLeftIcon) ballsLeftIcon->colour = colour;
}

bool ScoreManager::ballsLeftColour(Rgba& colour) {
  if (!gameController) return false;
  const int mode = gameController->buildIndex;
  if (mode == 1 || mode == 2 || mode == 4 || mode == 5) {
    const bool yellowsOn = ballsLeft >= 1;
    if (ballsLeftText) ballsLeftText->enabled = yellowsOn;
    colour = !yellowsOn ? black : mode == 2 ? ballsLeftUS1Yellow : ballsLeftUKYellow;
    return true;
  }
  if (mode != kNineBall) return false;
  // 9 Ball shows the icon's colour only.
  if (ballsLeftText) ballsLeftText->enabled = false;
  if (ballsLeft < 0 || ballsLeft > kNineBallNumbered) return false;
  const std::string* tags[] = {&gameController->US1Ball, &gameController->US2Ball, &gameController->US3Ball,
                               &gameController->US4Ball, &gameController->US5Ball, &gameController->US6Ball,
                               &gameController->US7Ball, &gameController->US8Ball};
  const Rgba colours[] = {ballsLeftUS1Yellow, ballsLeftUS2Blue,   ballsLeftUS3Red,
                          ballsLeftUS4Purple, ballsLeftUS5Orange, ballsLeftUS6Green,
                          ballsLeftUS7Brown,  ballsLeftUS8Black,  ballsLeftUS9Ball};
  const int next = kNineBallNumbered - ballsLeft;  // 0 for ball 1 … 8 for the 9 ball
  if (next < kNineBallNumbered) ballCurrentTag = *tags[next];
  colour = colours[next];
  return true;
}

void ScoreManager::FinishResult() {
  finishScore = score;
  finishTime = levelManager ? levelManager->levelTime : 0.0f;
  finishShots = shotsTaken;
  finishFouls = foulCount;
  finishBonusTotal = 0;
  setText(finishScoreText, fmt::format("{}", finishScore));
  setText(finishTimeText, HighScores::timeText(finishTime));
  setText(finishShotsText, fmt::format("{}", finishShots));
  setText(finishFoulsText, fmt::format("{}", finishFouls));
  setText(finishBonusTotalText, fmt::format("{}", finishBonusTotal));
  setText(finishBestComboText, fmt::format("{}", bestCombo));
  FinishBonus();
  FinalScore();
  keepRecords();
  services().prefs->save();
  showPlay(false);
  levelComplete = true;
}

void ScoreManager::FinishBonus() {
  if (highScores) {
    const HighScores& h = *highScores;
    const auto atMost = [](int value, int gold, int silver, int bronze, int onGold, int onSilver,
                           int onBronze) {
      if (value <= gold) return onGold;
      if (value <= silver) return onSilver;
      return value <= bronze ? onBronze : 0;
    };
    bonusLowShots = atMost(shotsTaken, h.finishShotsThresholdGold, h.finishShotsThresholdSilver,
                           h.finishShotsThresholdBronze, 50, 40, 30);
    bonusNoFouls = atMost(foulCount, h.finishFoulsThresholdGold, h.finishFoulsThresholdSilver,
                          h.finishFoulsThresholdBronze, 25, 20, 15);
    if (finishTime < static_cast<float>(h.timeThresholdGold)) {
      bonusFastClear = 25;
    } else if (finishTime < static_cast<float>(h.timeThresholdSilver)) {
      bonusFastClear = 20;
    } else if (finishTime < static_cast<float>(h.timeThresholdBronze)) {
      bonusFastClear = 15;
    }
  }
  finishBonusTotal = bonusNoFouls + bonusLowShots + bonusFastClear;
  setText(bonusLowShotsText, fmt::format("{}", bonusLowShots));
  setText(bonusNoFoulsText, fmt::format("{}", bonusNoFouls));
  setText(bonusFastClearText, fmt::format("{}", bonusFastClear));
  setText(finishBonusTotalText, fmt::format("{}", finishBonusTotal));
}

void ScoreManager::FinalScore() {
  // Every ten seconds cost a point; an exact half goes to the even neighbour.
  const float tens = finishTime / 10.0f;
  const int timeCost = static_cast<int>(std::nearbyint(tens));
  finishFinalScore = finishScore + finishBonusTotal - finishShots - timeCost;
  if (highScores) {
    const HighScores& h = *highScores;
    Rgba badge = redAlpha;
    if (finishFinalScore >= h.scoreThresholdGold) {
      badge = gold;
      applaud(clappingAndCheering, 1.0f);
    } else if (finishFinalScore >= h.scoreThresholdSilver) {
      badge = silver;
      applaud(clappingMedium, 1.0f);
    } else if (finishFinalScore >= h.scoreThresholdBronze) {
      badge = bronze;
      applaud(clappingSoft, 0.66f);
    } else if (finishFinalScore >= 1) {
      badge = whiteAlpha;
      applaud(clappingSoft, 0.33f);
    }
    if (finishBadgeIcon) finishBadgeIcon->colour = badge;
  }
  setText(finishFinalScoreText, fmt::format("{}", finishFinalScore));
}

// Each record of the mode takes the new figure only when it is better.
void ScoreManager::keepRecords() {
  const HighScores::Mode* mode = HighScores::mode(gameController ? gameController->buildIndex : -1);
  if (!mode || !highScores) return;
  PreferenceStore& prefs = *services().prefs;
  const HighScores& h = *highScores;
  if (finishFinalScore > prefs.getInt(h.*mode->bestScore)) prefs.setInt(h.*mode->bestScore, finishFinalScore);
  // Records erased during the level (the pause menu's settings can) read as
  // absent, not as a time or count of 0 that nothing could beat.
  const auto lowerInt = [&prefs](const std::string& key, int value) {
    if (!prefs.hasKey(key) || value < prefs.getInt(key)) prefs.setInt(key, value);
  };
  if (!prefs.hasKey(h.*mode->bestTime) || finishTime < prefs.getFloat(h.*mode->bestTime))
    prefs.setFloat(h.*mode->bestTime, finishTime);
  lowerInt(h.*mode->finishFouls, finishFouls);
  if (bestCombo > prefs.getInt(h.*mode->bestCombo)) prefs.setInt(h.*mode->bestCombo, bestCombo);
  lowerInt(h.*mode->finishShots, finishShots);
  (highScores->*mode->update)();
}

void ScoreManager::applaud(const SoundClip* clip, float volume) {
  if (soundOn() && source && clip) source->playOneShot(*clip, volume);
}

bool ScoreManager::soundOn() const { return !settings || settings->soundPlayerPrefs == 0; }

void ScoreManager::writeFields(FieldWriter& out) const {
  out.field("plus", plus);
  const std::pair<const char*, int> values[] = {
      {"yellowHit", yellowHit},
      {"redHit", redHit},
      {"offBlackHit", offBlackHit},
      {"onBlackHit", onBlackHit},
      {"playerPocketed", playerPocketed},
      {"playerOffTable", playerOffTable},
      {"yellowPocketed", yellowPocketed},
      {"redPocketed", redPocketed},
      {"offBlackPocketed", offBlackPocketed},
      {"onBlackPocketed", onBlackPocketed},
      {"yellowOffTable", yellowOffTable},
      {"redOffTable", redOffTable},
      {"blackOffTable", blackOffTable},
      {"onUSRegularHit", onUSRegularHit},
      {"offUSRegularHit", offUSRegularHit},
      {"on9BallHit", on9BallHit},
      {"off9BallHit", off9BallHit},
      {"onUSRegularPocketed", onUSRegularPocketed},
      {"offUSRegularPocketed", offUSRegularPocketed},
      {"on9BallPocketed", on9BallPocketed},
      {"off9BallPocketed", off9BallPocketed},
      {"USRegularOffTable", USRegularOffTable},
      {"any9BallOffTable", any9BallOffTable},
  };
  for (const auto& [name, value] : values) out.field(name, value);
  out.field("score", score);
  out.field("ballCurrentTag", ballCurrentTag);
  out.field("pointsToScore", pointsToScore);
  out.field("pointsToScoreShow", pointsToScoreShow);
  out.field("fouls", fouls);
  out.field("foulsShow", foulsShow);
  out.field("foulCount", foulCount);
  out.field("shotsTaken", shotsTaken);
  out.field("zeroZero", zeroZero);
  out.field("combo", combo);
  out.field("comboActive", comboActive);
  out.field("comboTimeLimit", comboTimeLimit);
  out.field("comboTimeLeft", comboTimeLeft);
  out.field("bestCombo", bestCombo);
  out.field("ballsLeft", ballsLeft);
  out.field("onBlack", onBlack);
  out.field("waitFor1Second", waitFor1Second.seconds);
  out.field("waitFor10Seconds", waitFor10Seconds.seconds);
  out.field("comboMultiplierCoroutineIsRunning", comboMultiplierCoroutineIsRunning);
  out.field("setPointsCoroutineIsRunning", setPointsCoroutineIsRunning);
  out.field("setFoulsCoroutineIsRunning", setFoulsCoroutineIsRunning);
  out.field("finishScore", finishScore);
  out.field("finishTime", finishTime);
  out.field("finishShots", finishShots);
  out.field("finishFouls", finishFouls);
  out.field("finishBonusTotal", finishBonusTotal);
  out.field("finishFinalScore", finishFinalScore);
  out.field("bonusLowShots", bonusLowShots);
  out.field("bonusNoFouls", bonusNoFouls);
  out.field("bonusFastClear", bonusFastClear);
  out.field("levelComplete", levelComplete);
}

}  // namespace cueless
