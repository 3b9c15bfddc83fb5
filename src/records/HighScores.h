#pragma once
// The records: the store keys of each mode's five records and of the menu
// table's best time, their defaults, the medal thresholds and colours, the
// records screen with its medals and its charts of the runs, the run each
// finish adds to the history, and the unlocks of the ball colours.
// Level data supplies, per mode shown (the menu all five, a level only its
// own): the labels `bestScoreUK8BallText` … `finishShotsUK8BallText`, the
// trophies `trophyFinishFoulsUK8Ball`, `trophyBestComboUK8Ball`,
// `trophyFinishShotsUK8Ball` and the icon `medalIconUK8Ball`, and on a records
// screen the chart of the mode's runs (`runsChartUK8Ball` …), set on the
// mode's entry of `modeRecords`. One per scene.
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/PreferenceStore.h"

namespace cueless {

class GameController;
class Settings;
class TextLabel;
class UiChart;
class UiImage;
class UiElement;
struct GameMode;

enum class Medal { None, Bronze, Silver, Gold };

// One mode's records: its keys ("BestScore" + the mode's record suffix …),
// the records screen's elements that show them, and its mode.
struct ModeRecords {
  explicit ModeRecords(const GameMode& mode);

  const GameMode* mode;
  std::string bestScore, bestTime, finishFouls, bestCombo, finishShots;
  TextLabel* bestScoreText = nullptr;
  TextLabel* bestTimeText = nullptr;
  TextLabel* finishFoulsText = nullptr;
  TextLabel* bestComboText = nullptr;
  TextLabel* finishShotsText = nullptr;
  UiImage* trophyFinishFouls = nullptr;
  UiImage* trophyBestCombo = nullptr;
  UiImage* trophyFinishShots = nullptr;
  UiImage* medalIcon = nullptr;
  // The chart of the mode's runs (`runsChartUK8Ball`): final score and time over the runs, and
  // the line said in its place while there are none (`noRunsUK8BallText`).
  UiElement* runsChart = nullptr;
  UiChart* scoreChart = nullptr;
  UiChart* timeChart = nullptr;
  TextLabel* noRunsText = nullptr;
  TextLabel* runsSummaryText = nullptr;  // "12 runs, best 312" under the chart
  // Its best score and time count towards the ball-colour unlocks (the three
  // pool modes).
  bool unlocksBallColours = false;

  // The name a scene element or state field takes for one of this mode's
  // records: `prefix` + the mode's suffix ("trophyFinishFouls" → "trophyFinishFoulsUK8Ball").
  std::string name(std::string_view prefix) const;
};

class HighScores : public ComponentOf<HighScores> {
 public:
  HighScores();
  // A time as shown: two decimals, an exact half to the even digit, no
  // trailing zeros (45.3, 60, 999).
  static std::string timeText(float seconds);

  // What a record key keeps when two games saved it (the better value by its own rule: a higher
  // score, combo or unlock flag; a shorter time; fewer fouls or shots) and what it reads as when
  // the stored value is not of its kind (its default: 999 for the "fewer is better" ones, else
  // 0). Every other key is a setting. The store is built before any scene, so this asks the
  // keys' default names.
  static PrefKeyRule recordRule(const std::string& key);

  std::string_view typeName() const override { return "HighScores"; }
  // Before Settings, so that a colour unlocked at this scene start is offered
  // on this scene's settings screen at once.
  int startPriority() const override;
  void onCreate() override;
  void onFirstFrame() override;
  void visitFields(FieldVisitor& fields) const override;

  // The records of a mode; null for a mode without records (the menu).
  ModeRecords* records(const GameMode& mode);
  const ModeRecords* records(const GameMode& mode) const;

  // Writes the default of every absent record key; the store is not saved.
  void SetDefaultHighscores();
  // A dash on each label of the mode's records that do not exist yet.
  void InitialiseHighScoresUK8Ball();
  void InitialiseHighScoresUS8Ball();
  void InitialiseHighScores9Ball();
  void InitialiseHighScoresRivalReds();
  void InitialiseHighScoresIce();
  // Shows the mode's stored records on its labels as plain numbers and
  // colours their medals.
  void UpdateHighScoresUK8Ball();
  void UpdateHighScoresUS8Ball();
  void UpdateHighScores9Ball();
  void UpdateHighScoresRivalReds();
  void UpdateHighScoresIce();
  void refresh(const ModeRecords& m);
  void putDashes(const ModeRecords& m);
  // Sets each ball-colour unlock flag whose tier the pool modes' best scores
  // and times have all reached; a set flag stays set. The store is not saved.
  void CheckPlayerUnlocks();
  // Deletes every key of the store and saves it, and clears the run history; the defaults
  // return as components start.
  void ResetPlayerPrefs();
  // Every finished level's run goes into the history through here, and only while keepsRuns
  // holds (a replayed level's finish must add nothing). A mode without records keeps none.
  void keepRun(const GameMode& mode, int finalScore, float time, int fouls, int bestCombo, int shots);
  bool keepsRuns = true;
  // Draws the mode's runs on its chart, or says there are none yet.
  void drawRuns(const ModeRecords& m);

  // The medal a stored record earns (None: its element keeps its colour).
  Medal scoreMedal(int score) const;
  Medal timeMedal(float seconds) const;
  Medal foulsMedal(int fouls) const;
  Medal comboMedal(int combo, const GameMode& mode) const;
  Medal shotsMedal(int shots) const;

  GameController* gameController = nullptr;
  Settings* settings = nullptr;

  // UK 8 Ball, US 8 Ball, 9 Ball, Rival Reds, Ice.
  std::vector<ModeRecords> modeRecords;

  // Medal thresholds: scores at least, times (whole seconds) under, fouls,
  // combos at least, shots at most.
  int scoreThresholdBronze = 100;
  int scoreThresholdSilver = 200;
  int scoreThresholdGold = 300;
  int timeThresholdBronze = 100;
  int timeThresholdSilver = 75;
  int timeThresholdGold = 60;
  int finishFoulsThresholdBronze = 3;
  int finishFoulsThresholdSilver = 2;
  int finishFoulsThresholdGold = 0;
  int bestComboThresholdBronze = 4;
  int bestComboThresholdSilver = 6;
  int bestComboThresholdGold = 8;
  int bestCombo9BallThresholdGold = 9;
  int finishShotsThresholdBronze = 25;
  int finishShotsThresholdSilver = 20;
  int finishShotsThresholdGold = 15;

  Rgba bronzeTrophy = Rgba::bytes(200, 100, 10, 255);
  Rgba silverTrophy = Rgba::bytes(188, 198, 204, 255);
  Rgba goldTrophy = Rgba::bytes(212, 175, 55, 255);

  std::string mainMenuBestTime = "MainMenuBestTime";
  std::string dash = "-";
  std::string noRuns = "Play a level to see your runs here";

 private:
  void initialise(std::string_view suffix);
  void update(std::string_view suffix);
  ModeRecords& recordsOf(std::string_view suffix);
  // Sets the colour of the medal; no medal leaves the colour as it is.
  void paint(Rgba& colour, Medal medal) const;
  bool earnsTier(int scoreAtLeast, int timeUnder) const;
};

}  // namespace cueless
