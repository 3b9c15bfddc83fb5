#pragma once
// The menu the game starts in ("MainMenu", build index 0): the title, one
// button per level and the settings screen, over the table.
#include "core/Scene.h"

namespace cueless {

void buildMainMenuScene(Scene& scene);

}  // namespace cueless
