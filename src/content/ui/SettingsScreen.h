#pragma once
// The settings screen: the five choices of the Settings component, one row
// each, and the erasing of every record behind a second, confirming tap.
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
