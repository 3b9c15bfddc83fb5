#pragma once
// The screens of a paused level (the pause menu, its settings and controls
// screens), the record panel shown with them and at the level's opening, and
// the results screen's frame with its hide button.
#include <string>

#include "core/Scene.h"
#include "core/Ui.h"

namespace cueless {

class GameController;
class LevelManager;
class Settings;

namespace ui {

struct PauseScreens {
  UiPanel* pauseMenuCanvas = nullptr;
  SceneObject* pauseMenuCard = nullptr;  // the menu's card, over the dimming
  UiPanel* settingsCanvas = nullptr;
  UiPanel* controlsCanvas = nullptr;
  SceneObject* highScoreLevel = nullptr;  // carries the record panel's fader
  UiPanel* highScoreLevelCanvas = nullptr;
  UiPanel* finishResultsCanvas = nullptr;  // the results card, filled by the score keeper's screen
  UiPanel* hideFinishResultsCanvas = nullptr;
  UiImage* hideIcon = nullptr;
};

void buildResultsFrame(Scene& scene, SceneObject& canvas, LevelManager& level, PauseScreens& out);
// The pause menu, the record panel headed by `modeTitle`, and the settings
// and controls screens.
void buildPauseScreens(Scene& scene, SceneObject& canvas, LevelManager& level, Settings& settings,
                       GameController& game, const std::string& modeTitle, PauseScreens& out);

}  // namespace ui
}  // namespace cueless
