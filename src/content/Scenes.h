#pragma once
// Every scene of the game, by name and build index.
namespace cueless {

class SceneLoader;

void registerScenes(SceneLoader& loader);

}  // namespace cueless
