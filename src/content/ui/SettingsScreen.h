#pragma once
// The settings screen shared by every level's pause menu and the main menu:
// the five choices of the Settings component, one row each, the frame rate's
// with the toggle of the frame-rate displays ("fpsDisplayToggle", stored
// under "ShowFPS", off when absent); the sky ("skyboxDropdown" with its
// SkyboxChanger) with the toggle that turns it ("skyboxRotationToggle" with
// its SkyboxRotator); and the erasing of every record behind a second,
// confirming tap, on the left; the ball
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
// calls `back` from the screen's "settingsBackButton". Also builds the
// frame-rate displays under `parent`, across the top of the screen. The
// scene's sky must be set first: the sky choice starts on it.
UiPanel& buildSettingsScreen(Scene& scene, SceneObject& parent, const std::string& name, Settings& settings,
                             GameController& game, std::function<void()> back);

}  // namespace ui
}  // namespace cueless
