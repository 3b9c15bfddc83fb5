/*
 * Assembles the sandbox from the shared table, ball set and rack spots, without adding any game
 * components itself. The top view builds the same scene and then moves its camera.
 */
#include "content/SandboxScene.h"

#include "content/balls/BallSets.h"
#include "content/table/Table.h"
#include "core/Services.h"

namespace cueless {

void buildSandboxScene(Scene& scene) {
  buildTable(scene, TableStyle::standard());
  const std::vector<SceneObject*> set = makeUKBallSet(scene);
  const auto& spots = rackSpots();
  // The black (template 7) goes in the middle of the third row (spot 4).
  for (std::size_t spot = 0; spot < spots.size(); ++spot) {
    // Spots 4 and 7 swap templates, so each of the fifteen balls is still placed exactly once.
    const std::size_t pick = spot == 4 ? 7 : spot == 7 ? 4 : spot;
    scene.instantiate(*set[pick], spots[spot], identityQuat());
  }
  createPlayerBall(scene, {0, 0, -7.45f});

  SceneObject& camera = scene.create("MainCamera");
  Camera lens;
  lens.main = true;
  camera.setCamera(lens);
  const Vec3 eye(0, 2.4f, -16.0f), target(0, -0.9f, 2.0f);
  camera.setPose(eye, lookRotation(target - eye));
  scene.setSky(&scene.services().surfaces.get("sky:day"));
}

void buildSandboxTopScene(Scene& scene) {
  buildSandboxScene(scene);
  // Relies on buildSandboxScene having just created the camera under this name.
  scene.find("MainCamera")->setPose({0, 22.5f, -2.5f}, euler(90, 0, 0));
}

}  // namespace cueless
