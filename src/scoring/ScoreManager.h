#pragma once
// The level's tallies and their heads-up display: score and its badge, the
// points of the last good pot, the last foul, shots, the combo run and its
// gauge, and the balls still to pot with an icon in the colour of the ball
// that is on. Holds the point value of every event of the rules, and finishes
// the level: bonuses, final score, medal badge, applause, records, results.
// Level data supplies: the panels `finishResultsCanvas`,
// `hideFinishResultsCanvas`, `scoreCanvas`, `timerCanvas`, `staticCanvas`,
// `ballsLeftCanvas`, `shotsTakenCanvas`, `comboCanvas` and the object
// `comboCanvasGO`; the labels `scoreText`, `pointsToScoreText`,
// `shotsTakenText`, `foulsText`, `comboText`, `comboXIcon`, `ballsLeftText`
// and the results' `finish…Text` and `bonus…Text`; the images `badgeIcon`,
// `finishBadgeIcon`, `comboTimer`, `ballsLeftIcon`; a SoundSource on this
// object and the three applause clips. One per level.
#include <string>

#include "core/Component.h"
#include "core/Math.h"
#include "core/SequenceSlot.h"
#include "core/TimedSequence.h"
#include "flow/Rules.h"
#include "scoring/ScoreValues.h"

namespace cueless {

class GameController;
class HighScores;
class LevelManager;
class Settings;
class SceneObject;
class SoundSource;
class TextLabel;
class UiImage;
class UiPanel;
struct SoundClip;

class ScoreManager : public ComponentOf<ScoreManager> {
 public:
  std::string_view typeName() const override { return "ScoreManager"; }
  void onCreate() override;
  void onFirstFrame() override;
  void onFrame() override;
  void visitFields(FieldVisitor& fields) const override;

  // The one way the rules charge a foul: the combo run closes, the foul is
  // counted and shown, and the score changes by exactly the event's value.
  void foul(ScoreEvent event);
  // The one way the rules score a good pot: the combo is raised first, so the
  // points shown and added are the event's value times the raised combo.
  void goodPot(ScoreEvent event);
  // A ball that is on dropped (a pot the rules call OnBall or LastBall): a good
  // pot, then the count goes down and names the next ball, or the last ball
  // hides the icon and ends the level.
  void ballPotted(const rules::PotCall& call);
  // The event's point value as set at the first frame.
  int value(ScoreEvent event) const;

  // Adds the amount, times the running combo when one is open.
  void AddToScore(int addToScore);
  void SetScore();
  // Shows a good pot's points for ten seconds.
  void AddPoints(int pointAmount);
  // Counts a foul and shows its value for ten seconds.
  void AddFouls(int foulAmount);
  void FoulCounter();
  void ShotTaken();
  // Opens or extends the combo run; the combo is raised before this returns.
  void Combo();
  void ComboReset();
  void SetBestCombo();
  // Shows the count; the tag of the next ball is set before this returns, the
  // icon's colour a second later.
  void BallsLeftCounter();
  // Ends the level: freezes the figures, adds the bonuses, keeps the better
  // records, saves the store and shows the results.
  void FinishResult();
  void FinishBonus();
  void FinalScore();

  TimedSequence SetPoints();
  TimedSequence SetFouls();
  TimedSequence ComboMultiplier();
  TimedSequence BallsLeftCounterColourChange();

  GameController* gameController = nullptr;
  HighScores* highScores = nullptr;
  LevelManager* levelManager = nullptr;
  Settings* settings = nullptr;

  UiPanel* finishResultsCanvas = nullptr;
  UiPanel* hideFinishResultsCanvas = nullptr;
  UiPanel* scoreCanvas = nullptr;
  UiPanel* timerCanvas = nullptr;
  UiPanel* staticCanvas = nullptr;
  UiPanel* ballsLeftCanvas = nullptr;
  UiPanel* shotsTakenCanvas = nullptr;
  UiPanel* comboCanvas = nullptr;
  SceneObject* comboCanvasGO = nullptr;

  TextLabel* scoreText = nullptr;
  TextLabel* pointsToScoreText = nullptr;
  TextLabel* shotsTakenText = nullptr;
  TextLabel* foulsText = nullptr;
  std::string plus = "+";
  TextLabel* comboText = nullptr;
  TextLabel* comboXIcon = nullptr;
  UiImage* badgeIcon = nullptr;
  UiImage* finishBadgeIcon = nullptr;

  // The point value of each event (scoring/ScoreValues.h); set again at the first frame.
  int yellowHit = scoreValues::kYellowHit;
  int redHit = scoreValues::kRedHit;
  int offBlackHit = scoreValues::kOffBlackHit;
  int onBlackHit = scoreValues::kOnBlackHit;
  int playerPocketed = scoreValues::kPlayerPocketed;
  int playerOffTable = scoreValues::kPlayerOffTable;
  int yellowPocketed = scoreValues::kYellowPocketed;
  int redPocketed = scoreValues::kRedPocketed;
  int offBlackPocketed = scoreValues::kOffBlackPocketed;
  int onBlackPocketed = scoreValues::kOnBlackPocketed;
  int yellowOffTable = scoreValues::kYellowOffTable;
  int redOffTable = scoreValues::kRedOffTable;
  int blackOffTable = scoreValues::kBlackOffTable;
  int onUSRegularHit = scoreValues::kOnUSRegularHit;
  int offUSRegularHit = scoreValues::kOffUSRegularHit;
  int on9BallHit = scoreValues::kOn9BallHit;
  int off9BallHit = scoreValues::kOff9BallHit;
  int onUSRegularPocketed = scoreValues::kOnUSRegularPocketed;
  int offUSRegularPocketed = scoreValues::kOffUSRegularPocketed;
  int on9BallPocketed = scoreValues::kOn9BallPocketed;
  int off9BallPocketed = scoreValues::kOff9BallPocketed;
  int USRegularOffTable = scoreValues::kUSRegularOffTable;
  int any9BallOffTable = scoreValues::kAny9BallOffTable;

  int score = 0;
  std::string ballCurrentTag;  // 9 Ball: the numbered ball that is on
  int pointsToScore = 0;
  bool pointsToScoreShow = false;
  int fouls = 0;  // the last foul's value, while shown
  bool foulsShow = false;
  int foulCount = 0;
  int shotsTaken = 0;
  std::string zeroZero = "00";
  UiImage* comboTimer = nullptr;
  int combo = 0;
  bool comboActive = false;
  float comboTimeLimit = 10;  // seconds
  float comboTimeLeft = 0;
  int bestCombo = 0;
  int ballsLeft = 0;  // to pot before the last ball is on
  TextLabel* ballsLeftText = nullptr;
  UiImage* ballsLeftIcon = nullptr;
  // Optional: the word ("Next") that stands in the count's place while the
  // icon alone names the ball that is on: 9 Ball throughout, 8 Ball on the black.
  TextLabel* ballsLeftCaption = nullptr;
  bool onBlack = false;  // the last ball of the level is on

  Rgba white = Rgba::bytes(255, 255, 255, 255);
  Rgba whiteAlpha = Rgba::bytes(255, 255, 255, 100);
  Rgba black = Rgba::bytes(0, 0, 0, 255);
  Rgba red = Rgba::bytes(255, 0, 0, 255);
  Rgba redAlpha = Rgba::bytes(255, 0, 0, 150);
  Rgba bronze = Rgba::bytes(200, 100, 10, 255);
  Rgba silver = Rgba::bytes(188, 198, 204, 255);
  Rgba gold = Rgba::bytes(212, 175, 55, 255);
  Rgba ballsLeftUKYellow = Rgba::bytes(254, 204, 55, 255);
  Rgba ballsLeftUS1Yellow = Rgba::bytes(254, 236, 28, 255);
  Rgba ballsLeftUS2Blue = Rgba::bytes(25, 41, 129, 255);
  Rgba ballsLeftUS3Red = Rgba::bytes(227, 49, 23, 255);
  Rgba ballsLeftUS4Purple = Rgba::bytes(147, 19, 125, 255);
  Rgba ballsLeftUS5Orange = Rgba::bytes(237, 126, 11, 255);
  Rgba ballsLeftUS6Green = Rgba::bytes(0, 145, 77, 255);
  Rgba ballsLeftUS7Brown = Rgba::bytes(133, 21, 32, 255);
  Rgba ballsLeftUS8Black = Rgba::bytes(0, 0, 0, 255);
  Rgba ballsLeftUS9Ball = Rgba::bytes(254, 236, 28, 255);

  // Scaled game time, so the pause holds them.
  Wait waitFor1Second{1.0f};
  Wait waitFor10Seconds{10.0f};

  // The running sequences; each "...IsRunning" of the dump is its slot's running().
  SequenceSlot comboMultiplierCoroutine;
  SequenceSlot setPointsCoroutine;
  SequenceSlot setFoulsCoroutine;

  int finishScore = 0;
  float finishTime = 0;  // seconds
  int finishShots = 0;
  int finishFouls = 0;
  int finishBonusTotal = 0;
  int finishFinalScore = 0;
  TextLabel* finishScoreText = nullptr;
  TextLabel* finishTimeText = nullptr;
  TextLabel* finishShotsText = nullptr;
  TextLabel* finishFoulsText = nullptr;
  TextLabel* finishBonusTotalText = nullptr;
  TextLabel* finishFinalScoreText = nullptr;
  TextLabel* finishBestComboText = nullptr;
  int bonusLowShots = 0;
  int bonusNoFouls = 0;
  int bonusFastClear = 0;
  TextLabel* bonusLowShotsText = nullptr;
  TextLabel* bonusNoFoulsText = nullptr;
  TextLabel* bonusFastClearText = nullptr;
  bool levelComplete = false;
  SoundSource* source = nullptr;
  const SoundClip* clappingSoft = nullptr;
  const SoundClip* clappingMedium = nullptr;
  const SoundClip* clappingAndCheering = nullptr;

 private:
  void setEventValues();
  Rgba foulLabelColour() const;
  void showPlay(bool on);
  // The colour of the balls-left icon and, in 9 Ball, the next tag; false
  // when the mode or the count has none.
  bool ballsLeftColour(Rgba& colour);
  void keepRecords();
  void applaud(const SoundClip* clip, float volume);
  bool soundOn() const;
};

}  // namespace cueless
