#pragma once
// The menu the game starts in ("MainMenu", build index 0): its screens over
// the small tilt table, the menu music, and the records and settings.
#include "core/Scene.h"

namespace cueless {

class ContentAssets;

void buildMainMenuScene(Scene& scene, ContentAssets& assets);

}  // namespace cueless
