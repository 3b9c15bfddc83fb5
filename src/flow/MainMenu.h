#pragma once
// The menu scene: its screens and the flips between them, the level starts,
// the menu music under its stored flag, the screen orientation, quitting, and
// the small table behind the screens (seven yellows, then the black, against
// the clock and the stored best time).
// Level data supplies: this component with a SoundSource; the seven screens,
// `mainInfoCanvas` and `mainMenuHighScoreCanvas`; `mainMenuHideIcon`,
// `musicToggle`, `musicToggleImg`; the texts `accelerometerText`,
// `mainMenuFinishTimeText`, `mainMenuBestTimeText`; `musicPlayer`, the
// object whose SoundSource plays the music (a source exists only once its
// object is live, so `musicSource` is taken from it at onCreate); `tableBase`;
// the clips. The tilt ball is the object tagged "Player".
#include <string>

#include "core/Component.h"
#include "core/Math.h"
#include "core/TimedSequence.h"

namespace cueless {

class Accelerometer;
class GameController;
class HighScores;
class SceneObject;
class Settings;
class SoundSource;
class Surface;
class TextLabel;
class UiImage;
class UiPanel;
class UiToggle;
struct MeshRenderer;
struct SoundClip;

class MainMenu : public ComponentOf<MainMenu> {
 public:
  std::string_view typeName() const override { return "MainMenu"; }
  void onCreate() override;
  void onFirstFrame() override;
  void onFrame() override;
  void visitFields(FieldVisitor& fields) const override;

  // The screen methods flip two screens each, so one leads there and back.
  void Play();
  void Extra();
  void Controls();
  void Settings();
  void HighScores();
  void ExtraHighScores();
  void EightBallUK();
  void EightBallUS();
  void US9Ball();
  void RivalReds();
  void Ice8Ball();
  void ToMainMenu();
  // Saves the store, then quits.
  void QuitGame();
  // From any screen back to the main one; from the main one, hides the menu.
  void ToggleMainMenu();
  // Stores the music toggle's state and follows it.
  void MainMenuMusicSettings();
  void SetDefaultMainMenuMusicSettings();
  void GetMainMenuMusicSettings();
  void MainMenuStartUI();
  void ScreenOrientationCheck();
  void SelectSound();
  // The end of a menu-table run: the time, the best time, applause, a fresh menu.
  TimedSequence MainMenuClear();

  Accelerometer* accelerometer = nullptr;
  GameController* gameController = nullptr;
  cueless::HighScores* highScores = nullptr;
  cueless::Settings* settings = nullptr;
  SceneObject* player = nullptr;
  UiPanel* mainMenuCanvas = nullptr;
  UiPanel* mainPlayMenuCanvas = nullptr;
  UiPanel* mainExtraMenuCanvas = nullptr;
  UiPanel* mainExtraHighScoresCanvas = nullptr;
  UiPanel* mainControlsCanvas = nullptr;
  UiPanel* mainHighScoresCanvas = nullptr;
  UiPanel* mainSettingsCanvas = nullptr;
  UiImage* mainMenuHideIcon = nullptr;
  TextLabel* accelerometerText = nullptr;
  UiPanel* mainInfoCanvas = nullptr;
  bool menuIsShowing = true;  // any of the seven screens is enabled
  SceneObject* musicPlayer = nullptr;
  SoundSource* musicSource = nullptr;
  SoundSource* source = nullptr;
  const SoundClip* menuSelect = nullptr;
  MeshRenderer* tableBase = nullptr;
  Surface* tableWood = nullptr;
  Rgba tableWoodStandard = Rgba::bytes(255, 255, 255, 255);
  std::string mainMenu = "MainMenu";
  std::string UK8Ball = "UK8Ball";
  std::string US8Ball = "US8Ball";
  std::string nineBall = "9Ball";
  std::string rivalReds = "RivalReds";
  std::string ice = "Ice";
  UiToggle* musicToggle = nullptr;
  UiImage* musicToggleImg = nullptr;
  std::string mainMenuMusic = "mainMenuMusic";
  bool onBlack = false;  // every yellow of the menu table is potted
  int ballsLeft = 7;     // yellows still on the menu table
  Wait waitFor6Seconds{6.0f};
  const SoundClip* tableMechanism = nullptr;
  const SoundClip* ballDrop = nullptr;
  const SoundClip* clapping = nullptr;
  UiPanel* mainMenuHighScoreCanvas = nullptr;
  float mainMenulevelTime = 0;   // seconds since the menu was first hidden
  float mainMenuFinishTime = 0;  // seconds, of the run that cleared the table
  TextLabel* mainMenuFinishTimeText = nullptr;
  TextLabel* mainMenuBestTimeText = nullptr;
  bool timeStarted = false;

 private:
  bool anyScreenShown() const;
  void hideOtherScreens();
  void showBestTime();
  void loadScene(const std::string& name);
  bool soundOn() const;
};

}  // namespace cueless
