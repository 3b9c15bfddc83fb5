#include "content/Scenes.h"

#include <memory>

#include "content/ContentAssets.h"
#include "content/SandboxScene.h"
#include "content/demo/DemoScene.h"
#include "content/levels/LevelModes.h"
#include "content/levels/LevelScene.h"
#include "content/levels/MainMenuScene.h"
#include "core/SceneLoader.h"

namespace cueless {

void registerScenes(SceneLoader& loader) {
  // One set of assets for the run, held by the builders that use it, so it
  // lives as long as the loader and outlasts every scene.
  auto assets = std::make_shared<ContentAssets>();
  loader.add({"MainMenu", 0, buildMainMenuScene});
  for (const LevelMode& mode : levelModes())
    loader.add({mode.sceneName, mode.buildIndex,
                [assets, index = mode.buildIndex](Scene& scene) { buildLevelScene(scene, index, *assets); }});
  loader.add({"Demo", -1, buildDemoScene});
  loader.add({"Sandbox", -1, buildSandboxScene});
  loader.add({"SandboxTop", -1, buildSandboxTopScene});
}

}  // namespace cueless
