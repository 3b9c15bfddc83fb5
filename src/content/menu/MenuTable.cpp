#include "content/menu/MenuTable.h"

#include <cstddef>
#include <vector>

#include "content/ContentAssets.h"
#include "content/balls/BallSets.h"
#include "content/levels/Pockets.h"
#include "content/table/TableLayout.h"
#include "core/Services.h"
#include "player/Accelerometer.h"
#include "table/Ball.h"

namespace cueless {

namespace {

// With no frame-time factor in the tilt push, a 0.3 g tilt pushes with
// 0.3 * 32 = 9.6 against the 1/|v| drag (about 1 unit/s lost every second);
// rolling turns 5/7 of it into speed, so the ball gains some 5.9 units/s every
// second and crosses the table's width in under two seconds and its length in
// under three.
constexpr float kMoveSpeedAccelerometer = 32.0f;
constexpr float kTerminalRotationSpeed = 25.0f;
// The rack's first eight spots (three rows and two of the fourth); the black
// stands in the middle of the third row.
constexpr std::size_t kBlackSpot = 4;
constexpr std::size_t kRackedBalls = 8;
constexpr std::size_t kBlackTemplate = 7;
// High enough that the whole table and a band above and below it show on a
// portrait screen: 28 units across the 60° view, the table itself 22.8.
constexpr float kCameraHeight = 23.0f;

void addCamera(Scene& scene) {
  SceneObject& camera = scene.create("MainCamera");
  Camera lens;
  lens.main = true;
  camera.setCamera(lens);
  // Straight down, the foot of the table at the top of the screen.
  camera.setPose({0, kCameraHeight, table::kCentreZ}, euler(90, 0, 0));
}

void addBalls(Scene& scene, ContentAssets& assets) {
  const std::vector<SceneObject*> set = makeUKBallSet(scene, [&assets](SceneObject& ball) {
    ball.setSoundSource({});
    Ball& b = ball.add<Ball>();
    b.ballHit = assets.clip("ballHit");
    b.tableHit = assets.clip("tableHit");
  });
  const auto& spots = rackSpots();
  std::size_t yellow = 0;
  for (std::size_t spot = 0; spot < kRackedBalls; ++spot) {
    const SceneObject& original = spot == kBlackSpot ? *set[kBlackTemplate] : *set[yellow++];
    scene.instantiate(original, spots[spot], identityQuat());
  }
}

// The menu ball keeps a plain white look of its own, whatever a level did to
// the player's ball.
Surface& menuBallSurface(Scene& scene) {
  SurfaceRegistry& surfaces = scene.services().surfaces;
  const Surface& player = surfaces.get("playerBall");
  Surface& own = surfaces.get("menuBall");
  own.texture = player.texture;
  own.setGlossiness(player.glossiness());
  own.setColour(Rgba::bytes(255, 255, 255, 255));
  own.setMetallic(0);
  return own;
}

SceneObject& addMenuBall(Scene& scene, ContentAssets& assets) {
  const Vec3 headSpot{0, table::kBedTop + table::kBallRadius, -7.45f};
  SceneObject& ball = createPlayerBall(scene, headSpot, "MenuBall", "Player");
  ball.renderer()->surface = &menuBallSurface(scene);
  ball.setRotation(euler(90, 0, 0));
  ball.setSoundSource({});
  Accelerometer& tilt = ball.add<Accelerometer>();
  tilt.moveSpeedAccelerometer = kMoveSpeedAccelerometer;
  tilt.terminalRotationSpeed = kTerminalRotationSpeed;
  tilt.ballHit = assets.clip("ballHit");
  tilt.tableHit = assets.clip("tableHit");
  tilt.woodHit = assets.clip("woodHit");
  tilt.metalHit = assets.clip("metalHit");
  tilt.pocketSink = assets.clip("pocketSink");
  tilt.pocketMechanism = assets.clip("tableMechanism");
  tilt.floorHit = assets.clip("floorHit");
  tilt.fire = assets.clip("fire");
  return ball;
}

}  // namespace

MenuTableObjects buildMenuTable(Scene& scene, ContentAssets& assets) {
  MenuTableObjects out;
  out.table = buildTable(scene, TableStyle::standard());
  addPockets(out.table, assets);
  addBalls(scene, assets);
  out.menuBall = &addMenuBall(scene, assets);
  addCamera(scene);
  return out;
}

}  // namespace cueless
