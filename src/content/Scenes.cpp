#include "content/Scenes.h"

#include <memory>

#include "content/ContentAssets.h"
#include "content/SandboxScene.h"
#include "content/demo/DemoScene.h"
#include "content/levels/LevelModes.h"
#include "content/levels/LevelScene.h"
#include "content/levels/MainMenuScene.h"
#include "core/SceneLoader.h"
#include "flow/GameMode.h"

namespace cueless {

void registerScenes(SceneLoader& loader) {
  // One set of assets for the run, held by the builders that use it, so it
  // lives as long as the loader and outlasts every scene.
  auto assets = std::make_shared<ContentAssets>();
  const GameMode& menu = gameMode(0);
  loader.add({std::string(menu.sceneName), menu.buildIndex,
              [assets](Scene& scene) { buildMainMenuScene(scene, *assets); }});
  for (const LevelMode& level : levelModes())
    loader.add(
        {std::string(level.mode->sceneName), level.mode->buildIndex,
         [assets, index = level.mode->buildIndex](Scene& scene) { buildLevelScene(scene, index, *assets); }});
  loader.add({"Demo", -1, buildDemoScene});
  loader.add({"Sandbox", -1, buildSandboxScene});
  loader.add({"SandboxTop", -1, buildSandboxTopScene});
}

}  // namespace cueless
