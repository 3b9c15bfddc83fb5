/*
 * Keeps the score of a level in play and turns it into a result when the last ball goes down.
 * Fouls and pots come in as events whose points are looked up in kEvents; a pot lengthens the
 * combo that multiplies points, and a foul ends it. Timed sequences take the points, foul and
 * combo figures away after a wait, while onFrame fades labels by the same figures. Potting the
 * last ball runs FinishResult, which works out the bonuses, then the final score, then the
 * records, and only then swaps the displays. The event values must be set by the first frame
 * before any event is scored.
 */
#include "scoring/ScoreManager.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>

#include "core/Audio.h"
#include "core/FieldVisitor.h"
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
// Each event: its value field and the value the first frame sets.
struct EventRecord {
  const char* name;
  // A member pointer lets one table serve three uses: setEventValues writes through it, value()
  // reads through it and visitFields publishes through it.
  int ScoreManager::*field;
  int value;
};
using S = ScoreManager;
// value() indexes this table by the number of the ScoreEvent, so the rows must stand in the enum's
// order. A new event needs its row at the same position.
constexpr EventRecord kEvents[] = {
    {"yellowHit", &S::yellowHit, scoreValues::kYellowHit},
    {"redHit", &S::redHit, scoreValues::kRedHit},
    {"offBlackHit", &S::offBlackHit, scoreValues::kOffBlackHit},
    {"onBlackHit", &S::onBlackHit, scoreValues::kOnBlackHit},
    {"playerPocketed", &S::playerPocketed, scoreValues::kPlayerPocketed},
    {"playerOffTable", &S::playerOffTable, scoreValues::kPlayerOffTable},
    {"yellowPocketed", &S::yellowPocketed, scoreValues::kYellowPocketed},
    {"redPocketed", &S::redPocketed, scoreValues::kRedPocketed},
    {"offBlackPocketed", &S::offBlackPocketed, scoreValues::kOffBlackPocketed},
    {"onBlackPocketed", &S::onBlackPocketed, scoreValues::kOnBlackPocketed},
    {"yellowOffTable", &S::yellowOffTable, scoreValues::kYellowOffTable},
    {"redOffTable", &S::redOffTable, scoreValues::kRedOffTable},
    {"blackOffTable", &S::blackOffTable, scoreValues::kBlackOffTable},
    {"onUSRegularHit", &S::onUSRegularHit, scoreValues::kOnUSRegularHit},
    {"offUSRegularHit", &S::offUSRegularHit, scoreValues::kOffUSRegularHit},
    {"on9BallHit", &S::on9BallHit, scoreValues::kOn9BallHit},
    {"off9BallHit", &S::off9BallHit, scoreValues::kOff9BallHit},
    {"onUSRegularPocketed", &S::onUSRegularPocketed, scoreValues::kOnUSRegularPocketed},
    {"offUSRegularPocketed", &S::offUSRegularPocketed, scoreValues::kOffUSRegularPocketed},
    {"on9BallPocketed", &S::on9BallPocketed, scoreValues::kOn9BallPocketed},
    {"off9BallPocketed", &S::off9BallPocketed, scoreValues::kOff9BallPocketed},
    {"USRegularOffTable", &S::USRegularOffTable, scoreValues::kUSRegularOffTable},
    {"any9BallOffTable", &S::any9BallOffTable, scoreValues::kAny9BallOffTable},
};
// Compares lengths only: a forgotten row stops the build, but two swapped rows would compile and
// give each event the other's points.
static_assert(std::size(kEvents) == static_cast<std::size_t>(ScoreEvent::any9BallOffTable) + 1,
              "one record per event, in the order of ScoreEvent");

// These three helpers accept a null element, so a scene without a given display still keeps score.
void setText(TextLabel* label, const std::string& text) {
  if (label) label->text = text;
}
void enable(UiPanel* panel, bool on) {
  if (panel) panel->enabled = on;
}
// Works on the alpha and leaves `enabled` alone. The timed sequences switch `enabled`, so a points
// or foul label is seen only while both agree.
void setAlpha(TextLabel* label, bool shown) {
  if (label) label->alpha = shown ? 1.0f : 0.0f;
}
}  // namespace

// Looks the partners up once for the component's life. The game controller, records and level
// manager are tested for null where they are used, so a scene may go without them.
void ScoreManager::onCreate() {
  Scene& s = scene();
  gameController = s.findObjectOfType<GameController>();
  highScores = s.findObjectOfType<HighScores>();
  levelManager = s.findObjectOfType<LevelManager>();
  settings = s.findObjectOfType<Settings>();
  source = object().source();
}

// Puts the play displays and counters at their starting state. The event fields are overwritten
// from kEvents here, so a value put in them earlier does not last. The controller's mode must be
// set by now, as it is read without a test.
void ScoreManager::onFirstFrame() {
  showPlay(true);
  score = 0;
  SetScore();
  shotsTaken = 0;
  pointsToScore = 0;
  setText(pointsToScoreText, fmt::format("{}", pointsToScore));
  setEventValues();
  // A mode with no count of its own leaves ballsLeft as it was. This has to come before
  // BallsLeftCounter, which shows the number and picks the icon's colour from it.
  if (gameController && gameController->mode->ballsBeforeLast > 0)
    ballsLeft = gameController->mode->ballsBeforeLast;
  BallsLeftCounter();
  if (scoreText) scoreText->colour = white;
  if (badgeIcon) badgeIcon->colour = whiteAlpha;
  comboTimeLeft = comboTimeLimit;
  if (comboTimer) comboTimer->fillAmount = 0;
}

void ScoreManager::setEventValues() {
  for (const EventRecord& e : kEvents) this->*e.field = e.value;
}

// Reads the field, not the table's constant, so a field changed after the first frame changes what
// the event scores.
int ScoreManager::value(ScoreEvent event) const { return this->*kEvents[static_cast<int>(event)].field; }

// The combo is closed before the points are added, so a foul counts once and is never multiplied
// by the run it ends.
void ScoreManager::foul(ScoreEvent event) {
  const int v = value(event);
  ComboReset();
  AddFouls(v);
  AddToScore(v);
}

// Combo() goes ahead of the other two because both the points label and the score multiply by
// `combo`.
void ScoreManager::goodPot(ScoreEvent event) {
  const int v = value(event);
  Combo();
  AddPoints(v);
  AddToScore(v);
}

// The pot is scored before anything else, so that the last ball's points and combo are part of the
// figures FinishResult copies. The last ball itself is not taken off ballsLeft, which counts the
// balls before it.
void ScoreManager::ballPotted(const rules::PotCall& call) {
  goodPot(call.event);
  if (call.pot != rules::Pot::LastBall) {
    --ballsLeft;
    BallsLeftCounter();
    return;
  }
  if (ballsLeftIcon) ballsLeftIcon->enabled = false;
  FinishResult();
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
  // Set once and not cleared here: after ballsLeft reaches 0, onBlack stays true.
  if (ballsLeft <= 0) onBlack = true;
  // These follow the figures, not the `...Show` flags, so a label fades out as soon as its
  // sequence sets its figure back to 0.
  setAlpha(pointsToScoreText, pointsToScore > 0);
  setAlpha(foulsText, fouls != 0);
  setAlpha(comboText, combo != 0);
  setAlpha(comboXIcon, combo != 0);
  // The countdown only drives the timer's bar. The combo itself ends when the wait in
  // ComboMultiplier does, or in ComboReset.
  if (!comboActive || comboTimeLeft <= 0) return;
  comboTimeLeft -= services().clock.deltaTime();
  if (comboTimer) comboTimer->fillAmount = comboTimeLeft / comboTimeLimit;
}

// A combo of 0 counts as a factor of 1. With a combo of 3 an event worth 5 adds 15; with no combo
// it adds 5.
void ScoreManager::AddToScore(int addToScore) {
  score += addToScore * (combo != 0 ? combo : 1);
  SetScore();
}

void ScoreManager::SetScore() { setText(scoreText, fmt::format("{}", score)); }

// Stores the plain value afresh on every call, because SetPoints multiplies pointsToScore in
// place. Restarting the sequence keeps an earlier pot's wait from blanking the new figure too
// soon.
void ScoreManager::AddPoints(int pointAmount) {
  pointsToScore = pointAmount;
  setPointsCoroutine.restart(*this, SetPoints());
}

TimedSequence ScoreManager::SetPoints() {
  pointsToScoreShow = true;
  // The label shows what the score gains: a value of 5 at a combo of 3 reads 15 after the `plus`
  // text.
  if (combo != 0) pointsToScore *= combo;
  if (pointsToScoreText) {
    pointsToScoreText->text = fmt::format("{}{}", plus, pointsToScore);
    pointsToScoreText->enabled = true;
  }
  co_await waitFor10Seconds;
  pointsToScoreShow = false;
  if (pointsToScoreText) pointsToScoreText->enabled = false;
  pointsToScore = 0;
}

// `fouls` holds the value of the latest foul, for the label and its colour; the number of fouls is
// foulCount.
void ScoreManager::AddFouls(int foulAmount) {
  fouls = foulAmount;
  FoulCounter();
  setFoulsCoroutine.restart(*this, SetFouls());
}

TimedSequence ScoreManager::SetFouls() {
  foulsShow = true;
  if (foulsText) {
    foulsText->enabled = true;
    foulsText->text = fmt::format("{}", fouls);
    // The colour is picked by comparing `fouls` with the event fields, so it has to be taken
    // before the wait, after which `fouls` is 0.
    foulsText->colour = foulLabelColour();
  }
  co_await waitFor10Seconds;
  foulsShow = false;
  if (foulsText) foulsText->enabled = false;
  fouls = 0;
}

// By value, red before black: any foul worth what a red's foul is worth shows
// red (a yellow off the table too), any worth what a black's is shows black.
Rgba ScoreManager::foulLabelColour() const {
  if (fouls == redHit || fouls == redPocketed || fouls == redOffTable) return red;
  if (fouls == offBlackHit || fouls == offBlackPocketed || fouls == blackOffTable) return black;
  return white;
}

// Counts for the whole level. FinishResult, the bonus and the records use this count, so hiding
// the foul label must not touch it.
void ScoreManager::FoulCounter() { ++foulCount; }

void ScoreManager::ShotTaken() {
  ++shotsTaken;
  // Only the length of zeroZero matters: with two characters 7 shows as 07, and 123 is still shown
  // in full.
  setText(shotsTakenText, fmt::format("{:0{}d}", shotsTaken, zeroZero.size()));
}

// Refills the bar and starts the wait anew, so each pot gives the run a full window again.
void ScoreManager::Combo() {
  comboTimeLeft = comboTimeLimit;
  // An open run is extended, not closed: the combo keeps its value.
  comboMultiplierCoroutine.restart(*this, ComboMultiplier());
}

// Runs from the top at every pot, which is what raises the combo by one: three pots, each within
// the wait of the one before, give 1, 2, 3. Only a wait that runs to its end reaches the lines
// that set the combo back to 0.
TimedSequence ScoreManager::ComboMultiplier() {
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
}

// Does at once what the end of the wait would have done, so the pending sequence is stopped first.
// bestCombo is kept, as it is the level's highest.
void ScoreManager::ComboReset() {
  comboMultiplierCoroutine.stop();
  combo = 0;
  comboActive = false;
  setText(comboText, fmt::format("{}", combo));
  comboTimeLeft = 0;
  // onFrame no longer touches the bar once the combo is inactive, so it has to be emptied here.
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
  // The colour is settled before the wait and kept, so a ball potted meanwhile does not alter this
  // change; it starts its own. The call also switches the number on or off straight away, while
  // the icon and caption follow after the wait.
  if (!ballsLeftColour(colour)) co_return;
  co_await waitFor1Second;
  if (ballsLeftIcon) ballsLeftIcon->colour = colour;
  // The caption comes with the colour it names.
  if (ballsLeftCaption && ballsLeftText) ballsLeftCaption->enabled = !ballsLeftText->enabled;
}

// Returns false, with `colour` untouched, when the icon should stay as it is: no controller, a
// mode of another rule family, or a 9 Ball count out of range. Besides choosing the colour it sets
// the number's visibility and, in 9 Ball, ballCurrentTag.
bool ScoreManager::ballsLeftColour(Rgba& colour) {
  if (!gameController) return false;
  const GameMode& mode = *gameController->mode;
  if (mode.rules == RuleFamily::EightBall) {
    // With one or more balls left the number is shown on a yellow icon; at 0 the number goes and
    // the icon turns black.
    const bool yellowsOn = ballsLeft >= 1;
    if (ballsLeftText) ballsLeftText->enabled = yellowsOn;
    colour = !yellowsOn                                ? black
             : mode.yellowIcon == YellowIcon::USYellow ? ballsLeftUS1Yellow
                                                       : ballsLeftUKYellow;
    return true;
  }
  if (mode.rules != RuleFamily::NineBall) return false;
  // 9 Ball shows the icon's colour only.
  if (ballsLeftText) ballsLeftText->enabled = false;
  // Keeps the index below inside the nine colours.
  if (ballsLeft < 0 || ballsLeft > rules::kLastRegularBall) return false;
  const Rgba colours[] = {ballsLeftUS1Yellow, ballsLeftUS2Blue,   ballsLeftUS3Red,
                          ballsLeftUS4Purple, ballsLeftUS5Orange, ballsLeftUS6Green,
                          ballsLeftUS7Brown,  ballsLeftUS8Black,  ballsLeftUS9Ball};
  // Balls go down in number order, so the count gives the next one: 8 left is index 0, ball 1; 5
  // left is index 3, ball 4, purple; 0 left is index 8, the 9 ball.
  const int next = rules::kLastRegularBall - ballsLeft;  // 0 for ball 1 … 8 for the 9 ball
  // For the 9 ball the tag is not changed and keeps its last value.
  if (next < rules::kLastRegularBall) ballCurrentTag = rules::numberedTag(next + 1);
  colour = colours[next];
  return true;
}

// The order matters: the bonuses read finishTime, the final score needs the bonus total, the
// records need the final score, and the store is saved after the records are written.
void ScoreManager::FinishResult() {
  // Copies the figures first, so that the results and records work from one fixed set.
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
  saveStore(services());
  showPlay(false);
  levelComplete = true;
}

void ScoreManager::FinishBonus() {
  if (highScores) {
    const HighScores& h = *highScores;
    // Tests the strictest tier first and includes the limit itself. With the default shot limits
    // of 15, 20 and 25, 15 shots earn gold, 16 silver, 25 bronze and 26 nothing.
    const auto atMost = [](int value, int gold, int silver, int bronze, int onGold, int onSilver,
                           int onBronze) {
      if (value <= gold) return onGold;
      if (value <= silver) return onSilver;
      return value <= bronze ? onBronze : 0;
    };
    bonusLowShots = atMost(shotsTaken, h.finishShotsThresholdGold, h.finishShotsThresholdSilver,
                           h.finishShotsThresholdBronze, scoreValues::kLowShotsGold,
                           scoreValues::kLowShotsSilver, scoreValues::kLowShotsBronze);
    bonusNoFouls = atMost(foulCount, h.finishFoulsThresholdGold, h.finishFoulsThresholdSilver,
                          h.finishFoulsThresholdBronze, scoreValues::kNoFoulsGold,
                          scoreValues::kNoFoulsSilver, scoreValues::kNoFoulsBronze);
    // Times must be under the limit, unlike shots and fouls: by the defaults 59.9 seconds is gold,
    // and exactly 60 is silver.
    if (finishTime < static_cast<float>(h.timeThresholdGold)) {
      bonusFastClear = scoreValues::kFastClearGold;
    } else if (finishTime < static_cast<float>(h.timeThresholdSilver)) {
      bonusFastClear = scoreValues::kFastClearSilver;
    } else if (finishTime < static_cast<float>(h.timeThresholdBronze)) {
      bonusFastClear = scoreValues::kFastClearBronze;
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
  // 45 seconds is 4.5 and costs 4 points; 55 seconds is 5.5 and costs 6.
  const int timeCost = static_cast<int>(std::nearbyint(tens));
  // Each shot costs a point as well. A score of 250 with a bonus of 30, 18 shots and 45 seconds
  // gives 250 + 30 - 18 - 4 = 258, which is silver by the default thresholds.
  finishFinalScore = finishScore + finishBonusTotal - finishShots - timeCost;
  if (highScores) {
    const HighScores& h = *highScores;
    // Stays for a final score of 0 or less, which gets no applause either. The tiers are tested
    // from the top down, so the first match is the highest one earned.
    Rgba badge = redAlpha;
    if (finishFinalScore >= h.scoreThresholdGold) {
      badge = gold;
      applaud(clappingAndCheering, scoreValues::kApplauseGoldVolume);
    } else if (finishFinalScore >= h.scoreThresholdSilver) {
      badge = silver;
      applaud(clappingMedium, scoreValues::kApplauseSilverVolume);
    } else if (finishFinalScore >= h.scoreThresholdBronze) {
      badge = bronze;
      applaud(clappingSoft, scoreValues::kApplauseBronzeVolume);
    } else if (finishFinalScore >= 1) {
      badge = whiteAlpha;
      applaud(clappingSoft, scoreValues::kApplauseFaintVolume);
    }
    if (finishBadgeIcon) finishBadgeIcon->colour = badge;
  }
  setText(finishFinalScoreText, fmt::format("{}", finishFinalScore));
}

// Each record of the mode takes the new figure only when it is better.
void ScoreManager::keepRecords() {
  const ModeRecords* records =
      highScores && gameController ? highScores->records(*gameController->mode) : nullptr;
  // A mode without records still gets its results screen; it just stores nothing and adds no run.
  if (!records) return;
  PreferenceStore& prefs = *services().prefs;
  const ModeRecords& r = *records;
  // The comparisons are strict, so equalling a record writes nothing.
  if (finishFinalScore > prefs.getInt(r.bestScore)) prefs.setInt(r.bestScore, finishFinalScore);
  // Records erased during the level (the pause menu's settings can) read as
  // absent, not as a time or count of 0 that nothing could beat.
  const auto lowerInt = [&prefs](const std::string& key, int value) {
    if (!prefs.hasKey(key) || value < prefs.getInt(key)) prefs.setInt(key, value);
  };
  if (!prefs.hasKey(r.bestTime) || finishTime < prefs.getFloat(r.bestTime))
    prefs.setFloat(r.bestTime, finishTime);
  lowerInt(r.finishFouls, finishFouls);
  if (bestCombo > prefs.getInt(r.bestCombo)) prefs.setInt(r.bestCombo, bestCombo);
  lowerInt(r.finishShots, finishShots);
  // The run goes in with its own figures, whether or not it beat a record. The refresh comes last
  // so that the labels show the values just written.
  highScores->keepRun(*r.mode, finishFinalScore, finishTime, finishFouls, bestCombo, finishShots);
  highScores->refresh(r);
}

void ScoreManager::applaud(const SoundClip* clip, float volume) {
  if (soundOn() && source && clip) source->playOneShot(*clip, volume);
}

bool ScoreManager::soundOn() const { return cueless::Settings::soundOn(settings); }

// Gives a visitor the state under fixed names: plain values through `field`, pointers to other
// objects through `require`. A new member is not seen until it is added here, except an event
// value, which comes with its row in kEvents.
void ScoreManager::visitFields(FieldVisitor& fields) const {
  fields.field("plus", plus);
  for (const EventRecord& e : kEvents) fields.field(e.name, this->*e.field);
  fields.field("score", score);
  fields.field("ballCurrentTag", ballCurrentTag);
  fields.field("pointsToScore", pointsToScore);
  fields.field("pointsToScoreShow", pointsToScoreShow);
  fields.field("fouls", fouls);
  fields.field("foulsShow", foulsShow);
  fields.field("foulCount", foulCount);
  fields.field("shotsTaken", shotsTaken);
  fields.field("zeroZero", zeroZero);
  fields.field("combo", combo);
  fields.field("comboActive", comboActive);
  fields.field("comboTimeLimit", comboTimeLimit);
  fields.field("comboTimeLeft", comboTimeLeft);
  fields.field("bestCombo", bestCombo);
  fields.field("ballsLeft", ballsLeft);
  fields.field("onBlack", onBlack);
  fields.field("waitFor1Second", waitFor1Second.seconds);
  fields.field("waitFor10Seconds", waitFor10Seconds.seconds);
  fields.field("comboMultiplierCoroutineIsRunning", comboMultiplierCoroutine.running());
  fields.field("setPointsCoroutineIsRunning", setPointsCoroutine.running());
  fields.field("setFoulsCoroutineIsRunning", setFoulsCoroutine.running());
  fields.field("finishScore", finishScore);
  fields.field("finishTime", finishTime);
  fields.field("finishShots", finishShots);
  fields.field("finishFouls", finishFouls);
  fields.field("finishBonusTotal", finishBonusTotal);
  fields.field("finishFinalScore", finishFinalScore);
  fields.field("bonusLowShots", bonusLowShots);
  fields.field("bonusNoFouls", bonusNoFouls);
  fields.field("bonusFastClear", bonusFastClear);
  fields.field("levelComplete", levelComplete);
  fields.require("gameController", gameController);
  fields.require("highScores", highScores);
  fields.require("levelManager", levelManager);
  fields.require("settings", settings);
  fields.require("source", source);
  fields.require("comboCanvasGO", comboCanvasGO);
  // The first entry spells out std::pair so that the list's type can be deduced, and the others
  // convert to it. Each list can therefore hold one pointer type only, which is why panels, labels
  // and images have their own loops.
  for (const auto& [name, panel] : {std::pair{"finishResultsCanvas", finishResultsCanvas},
                                    {"hideFinishResultsCanvas", hideFinishResultsCanvas},
                                    {"scoreCanvas", scoreCanvas},
                                    {"timerCanvas", timerCanvas},
                                    {"staticCanvas", staticCanvas},
                                    {"ballsLeftCanvas", ballsLeftCanvas},
                                    {"shotsTakenCanvas", shotsTakenCanvas},
                                    {"comboCanvas", comboCanvas}})
    fields.require(name, panel);
  for (const auto& [name, label] : {std::pair{"scoreText", scoreText},
                                    {"pointsToScoreText", pointsToScoreText},
                                    {"shotsTakenText", shotsTakenText},
                                    {"foulsText", foulsText},
                                    {"comboText", comboText},
                                    {"comboXIcon", comboXIcon},
                                    {"ballsLeftText", ballsLeftText},
                                    {"finishScoreText", finishScoreText},
                                    {"finishTimeText", finishTimeText},
                                    {"finishShotsText", finishShotsText},
                                    {"finishFoulsText", finishFoulsText},
                                    {"finishBonusTotalText", finishBonusTotalText},
                                    {"finishFinalScoreText", finishFinalScoreText},
                                    {"finishBestComboText", finishBestComboText},
                                    {"bonusLowShotsText", bonusLowShotsText},
                                    {"bonusNoFoulsText", bonusNoFoulsText},
                                    {"bonusFastClearText", bonusFastClearText}})
    fields.require(name, label);
  for (const auto& [name, image] : {std::pair{"badgeIcon", badgeIcon},
                                    {"finishBadgeIcon", finishBadgeIcon},
                                    {"comboTimer", comboTimer},
                                    {"ballsLeftIcon", ballsLeftIcon}})
    fields.require(name, image);
  fields.require("clappingSoft", clappingSoft);
  fields.require("clappingMedium", clappingMedium);
  fields.require("clappingAndCheering", clappingAndCheering);
}

}  // namespace cueless
