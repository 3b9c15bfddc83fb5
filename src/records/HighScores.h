#pragma once
// The records: the store keys of each mode's five records and of the menu
// table's best time, their defaults, the medal thresholds and colours, and the
// records screen filled when a scene starts (a dash for a record not yet set).
// Level data supplies: the records screen's labels `bestScoreUK8BallText` …
// `finishShotsIceText`, the trophies `trophyFinishFoulsUK8Ball` …
// `trophyFinishShotsIce` and the icons `medalIconUK8Ball` … `medalIconIce`
// (the menu all five modes, a level only its own). One per scene.
#include <string>

#include "core/Component.h"
#include "core/Math.h"

namespace cueless {

class GameController;
class Settings;
class TextLabel;
class UiImage;

class HighScores : public ComponentOf<HighScores> {
 public:
  // Everything of one mode that the records touch, as members of this class.
  struct Mode {
    std::string HighScores::*bestScore;
    std::string HighScores::*bestTime;
    std::string HighScores::*finishFouls;
    std::string HighScores::*bestCombo;
    std::string HighScores::*finishShots;
    TextLabel* HighScores::*bestScoreText;
    TextLabel* HighScores::*bestTimeText;
    TextLabel* HighScores::*finishFoulsText;
    TextLabel* HighScores::*bestComboText;
    TextLabel* HighScores::*finishShotsText;
    UiImage* HighScores::*trophyFinishFouls;
    UiImage* HighScores::*trophyBestCombo;
    UiImage* HighScores::*trophyFinishShots;
    UiImage* HighScores::*medalIcon;
    void (HighScores::*update)();
  };
  // The mode of a build index (1 to 5); null for the menu and any other.
  static const Mode* mode(int buildIndex);
  // A time as shown: two decimals, an exact half to the even digit, no
  // trailing zeros (45.3, 60, 999).
  static std::string timeText(float seconds);

  std::string_view typeName() const override { return "HighScores"; }
  void onCreate() override;
  void onFirstFrame() override;
  void writeFields(FieldWriter& out) const override;

  // Writes the default of every absent record key; the store is not saved.
  void SetDefaultHighscores();
  void InitialiseHighScoresUK8Ball();
  void InitialiseHighScoresUS8Ball();
  void InitialiseHighScores9Ball();
  void InitialiseHighScoresRivalReds();
  void InitialiseHighScoresIce();
  // Shows the mode's stored records on its labels.
  void UpdateHighScoresUK8Ball();
  void UpdateHighScoresUS8Ball();
  void UpdateHighScores9Ball();
  void UpdateHighScoresRivalReds();
  void UpdateHighScoresIce();
  // Deletes every key of the store and saves it; the defaults return as
  // components start.
  void ResetPlayerPrefs();

  GameController* gameController = nullptr;
  Settings* settings = nullptr;

  std::string bestScoreUK8Ball = "BestScoreUK8Ball";
  std::string bestScoreUS8Ball = "BestScoreUS8Ball";
  std::string bestScore9Ball = "BestScore9Ball";
  std::string bestTimeUK8Ball = "BestTimeUK8Ball";
  std::string bestTimeUS8Ball = "BestTimeUS8Ball";
  std::string bestTime9Ball = "BestTime9Ball";
  std::string finishFoulsUK8Ball = "FinishFoulsUK8Ball";
  std::string finishFoulsUS8Ball = "FinishFoulsUS8Ball";
  std::string finishFouls9Ball = "FinishFouls9Ball";
  std::string bestComboUK8Ball = "BestComboUK8Ball";
  std::string bestComboUS8Ball = "BestComboUS8Ball";
  std::string bestCombo9Ball = "BestCombo9Ball";
  std::string finishShotsUK8Ball = "FinishShotsUK8Ball";
  std::string finishShotsUS8Ball = "FinishShotsUS8Ball";
  std::string finishShots9Ball = "FinishShots9Ball";
  std::string bestScoreRivalReds = "BestScoreRivalReds";
  std::string bestTimeRivalReds = "BestTimeRivalReds";
  std::string finishFoulsRivalReds = "FinishFoulsRivalReds";
  std::string bestComboRivalReds = "BestComboRivalReds";
  std::string finishShotsRivalReds = "FinishShotsRivalReds";
  std::string bestScoreIce = "BestScoreIce";
  std::string bestTimeIce = "BestTimeIce";
  std::string finishFoulsIce = "FinishFoulsIce";
  std::string bestComboIce = "BestComboIce";
  std::string finishShotsIce = "FinishShotsIce";

  TextLabel* bestScoreUK8BallText = nullptr;
  TextLabel* bestScoreUS8BallText = nullptr;
  TextLabel* bestScore9BallText = nullptr;
  TextLabel* bestTimeUK8BallText = nullptr;
  TextLabel* bestTimeUS8BallText = nullptr;
  TextLabel* bestTime9BallText = nullptr;
  TextLabel* finishFoulsUK8BallText = nullptr;
  TextLabel* finishFoulsUS8BallText = nullptr;
  TextLabel* finishFouls9BallText = nullptr;
  TextLabel* bestComboUK8BallText = nullptr;
  TextLabel* bestComboUS8BallText = nullptr;
  TextLabel* bestCombo9BallText = nullptr;
  TextLabel* finishShotsUK8BallText = nullptr;
  TextLabel* finishShotsUS8BallText = nullptr;
  TextLabel* finishShots9BallText = nullptr;
  TextLabel* bestScoreRivalRedsText = nullptr;
  TextLabel* bestTimeRivalRedsText = nullptr;
  TextLabel* finishFoulsRivalRedsText = nullptr;
  TextLabel* bestComboRivalRedsText = nullptr;
  TextLabel* finishShotsRivalRedsText = nullptr;
  TextLabel* bestScoreIceText = nullptr;
  TextLabel* bestTimeIceText = nullptr;
  TextLabel* finishFoulsIceText = nullptr;
  TextLabel* bestComboIceText = nullptr;
  TextLabel* finishShotsIceText = nullptr;

  UiImage* trophyFinishFoulsUK8Ball = nullptr;
  UiImage* trophyFinishFoulsUS8Ball = nullptr;
  UiImage* trophyFinishFouls9Ball = nullptr;
  UiImage* trophyBestComboUK8Ball = nullptr;
  UiImage* trophyBestComboUS8Ball = nullptr;
  UiImage* trophyBestCombo9Ball = nullptr;
  UiImage* trophyFinishShotsUK8Ball = nullptr;
  UiImage* trophyFinishShotsUS8Ball = nullptr;
  UiImage* trophyFinishShots9Ball = nullptr;
  UiImage* trophyFinishFoulsRivalReds = nullptr;
  UiImage* trophyBestComboRivalReds = nullptr;
  UiImage* trophyFinishShotsRivalReds = nullptr;
  UiImage* trophyFinishFoulsIce = nullptr;
  UiImage* trophyBestComboIce = nullptr;
  UiImage* trophyFinishShotsIce = nullptr;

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

  UiImage* medalIconUK8Ball = nullptr;
  UiImage* medalIconUS8Ball = nullptr;
  UiImage* medalIcon9Ball = nullptr;
  UiImage* medalIconRivalReds = nullptr;
  UiImage* medalIconIce = nullptr;

  std::string mainMenuBestTime = "MainMenuBestTime";
  std::string dash = "-";

 private:
  void refresh(const Mode& m);
  void putDashes(const Mode& m);
  void setText(TextLabel* label, const std::string& text);
};

}  // namespace cueless
