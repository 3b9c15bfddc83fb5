#pragma once
// The settings screen shared by every level's pause menu and the main menu:
// the five choices of the Settings component, one row each, and the erasing
// of every record behind a second, confirming tap, on the left; the ball
// colour (four toggles, the metal ones with their locks) and the cloth colour
// (eleven toggles with their swatches) on the right. Each toggle carries its
// Settings field's name; each group keeps one toggle on.
#include <functional>
#include <string>

#include "core/Scene.h"
#include "core/Ui.h"

namespace cueless {

class GameController;
class Settings;

namespace ui {

// Builds the screen `name` under `parent`, gives `settings` its dropdowns and
// calls `back` from the screen's "settingsBackButton".
UiPanel& buildSettingsScreen(Scene& scene, SceneObject& parent, const std::string& name, Settings& settings,
                             GameController& game, std::function<void()> back);

}  // namespace ui
}  // namespace cueless
