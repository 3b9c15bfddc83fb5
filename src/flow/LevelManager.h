#pragma once
// Conducts a level: racks the balls, runs the opening (advert check, rack
// sounds, table colours, record panel, camera swoop, clock), keeps the level
// clock, and serves the pause menu, retry and exit.
// Level data supplies: the panels `pauseMenuCanvas`, `settingsCanvas`,
// `controlsCanvas`, `highScoreLevelCanvas`; `timerText`; `hideIcon`; the
// objects `virtualJoystickGO`, `countdownCanvas`, `highScoreLevel` (with a
// UiFader); the ball templates `ballList8Ball` (15) and `ballList9Ball` (9);
// the renderers `pocketCover` and `tableBase`; a SoundSource on this object and
// the nine clips.
#include <array>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/TimedSequence.h"

namespace cueless {

class Ball;
class CameraController;
class CameraTouch;
class GameController;
class HighScores;
class ScoreManager;
class Settings;
class StartCountdown;
class SceneObject;
class SoundSource;
class Surface;
class TextLabel;
class UiFader;
class UiImage;
class UiPanel;
struct MeshRenderer;
struct SoundClip;

class LevelManager : public ComponentOf<LevelManager> {
 public:
  std::string_view typeName() const override { return "LevelManager"; }
  void onCreate() override;
  void onFirstFrame() override;
  void onFrame() override;
  void visitFields(FieldVisitor& fields) const override;

  void LevelStartSetUI();
  // Shows the level clock, rounded to whole seconds.
  void TimeCount();
  void ShowAd();
  void TogglePauseMenu();
  void Resume() { TogglePauseMenu(); }
  // Between the pause menu and the settings screen, both ways.
  void Settings();
  // Between the pause menu and the controls screen, both ways.
  void Controls();
  void Retry();
  void ExitToMenu();
  void ResetTableToDefaults();
  void FloorHitAudio();
  void SetTableMetalGold();
  void SetTableMetalSilver();
  void SetTableMetalBronze();
  void SetTableMetalBlack();
  void ToggleFinishResults();
  TimedSequence WaitThenStopAudio();
  TimedSequence HighScoreLevelFadeOut();

  CameraController* cameraController = nullptr;
  CameraTouch* cameraTouch = nullptr;
  GameController* gameController = nullptr;
  HighScores* highScores = nullptr;
  ScoreManager* scoreManager = nullptr;
  cueless::Settings* settings = nullptr;
  StartCountdown* startCountdown = nullptr;

  UiPanel* pauseMenuCanvas = nullptr;
  UiPanel* settingsCanvas = nullptr;
  UiPanel* controlsCanvas = nullptr;
  TextLabel* timerText = nullptr;
  float levelTime = 0;  // seconds of play
  SceneObject* virtualJoystickGO = nullptr;
  std::vector<const SceneObject*> ballList8Ball;
  std::vector<const SceneObject*> ballList9Ball;
  std::vector<Ball*> ballScripts;
  UiImage* hideIcon = nullptr;
  // The rack spots: rows along +z, 0.5 apart; spots 0 to 8 are the diamond.
  std::array<Vec3, 15> ballPositionArray{{{0, -0.9f, 2.7f},
                                          {-0.28575f, -0.9f, 3.2f},
                                          {0.28575f, -0.9f, 3.2f},
                                          {-0.5715f, -0.9f, 3.7f},
                                          {0, -0.9f, 3.7f},
                                          {0.5715f, -0.9f, 3.7f},
                                          {-0.28575f, -0.9f, 4.2f},
                                          {0.28575f, -0.9f, 4.2f},
                                          {0, -0.9f, 4.7f},
                                          {-0.85725f, -0.9f, 4.2f},
                                          {0.85725f, -0.9f, 4.2f},
                                          {-0.5715f, -0.9f, 4.7f},
                                          {0.5715f, -0.9f, 4.7f},
                                          {-1.143f, -0.9f, 4.7f},
                                          {1.143f, -0.9f, 4.7f}}};
  SceneObject* countdownCanvas = nullptr;
  bool countdownDone = false;  // play is allowed
  Wait wait1Second{1.0f};
  SoundSource* source = nullptr;
  const SoundClip* menuSelect = nullptr;
  const SoundClip* menuSelectGlass = nullptr;
  const SoundClip* flyby = nullptr;
  const SoundClip* floorHit = nullptr;
  const SoundClip* ballDrop = nullptr;
  const SoundClip* tableMechanism = nullptr;
  const SoundClip* coinInsert = nullptr;
  const SoundClip* chalkCue = nullptr;
  const SoundClip* ballRack = nullptr;
  MeshRenderer* pocketCover = nullptr;
  Surface* tableMetal = nullptr;
  Rgba tableMetalBlack = Rgba::bytes(100, 100, 100, 255);
  Rgba tableMetalBronze = Rgba::bytes(150, 50, 0, 255);
  Rgba tableMetalSilver = Rgba::bytes(200, 200, 200, 255);
  Rgba tableMetalGold = Rgba::bytes(255, 150, 0, 255);
  MeshRenderer* tableBase = nullptr;
  Surface* tableWood = nullptr;
  Rgba tableWoodStandard = Rgba::bytes(255, 255, 255, 255);
  Rgba tableWoodDark = Rgba::bytes(0, 0, 0, 255);
  Rgba tableWoodRed = Rgba::bytes(150, 0, 0, 255);
  UiPanel* highScoreLevelCanvas = nullptr;
  UiFader* highScoreLevelCanvasGroup = nullptr;
  SceneObject* highScoreLevel = nullptr;
  Wait wait5Seconds{5.0f};
  std::string mainMenu = "MainMenu";
  std::string zeroZero = "00";

  // The advert policy's counters: they outlive every scene of the run.
  static int levelLoadCount;
  static float timeSinceLastAd;
  static int adsWatchedThisPlay;

 private:
  void levelStartAdCheck();
  void colourTable();
  // The trim's medal colour from the mode's records.
  void chooseTableMetal();
  bool soundOn() const;
  void playOneShot(const SoundClip* clip, float volume);
};

}  // namespace cueless
