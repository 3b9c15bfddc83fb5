#include "content/Scenes.h"

#include "content/SandboxScene.h"
#include "content/demo/DemoScene.h"
#include "core/SceneLoader.h"

namespace cueless {

void registerScenes(SceneLoader& loader) {
  // Build index 0 is where the game starts; the demo holds it until the menu exists.
  loader.add({"Demo", 0, buildDemoScene});
  loader.add({"Sandbox", -1, buildSandboxScene});
}

}  // namespace cueless
