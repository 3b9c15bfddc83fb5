#pragma once
// The menu's screens and panels, every element named for the MainMenu field
// or method it serves: the main, play, extra, records, controls and settings
// screens, the hide button and the music toggle, the information panel, and
// the tilt table's text and record panel.
#include "core/Scene.h"

namespace cueless {

class GameController;
class HighScores;
class MainMenu;
class Settings;

namespace ui {

void buildMenuScreens(Scene& scene, SceneObject& canvas, MainMenu& menu, Settings& settings,
                      GameController& game, HighScores& records);

}  // namespace ui
}  // namespace cueless
