/*
 * Makes the balls of the game modes: object balls as templates to be instantiated on the rack
 * spots, and the player's ball as a live object. Each set function lists name, tag and surface per
 * ball, and makeSet turns that list into templates in the same order. Both kinds of ball go
 * through dress(), so they share shape, material and mass and differ in drag.
 */
#include "content/balls/BallSets.h"

#include <fmt/format.h>

#include "content/materials/PhysicsMaterials.h"
#include "content/materials/Surfaces.h"
#include "content/table/TableLayout.h"
#include "core/Services.h"
#include "engine/meshes/Primitives.h"

namespace cueless {

namespace {
struct BallLook {
  std::string name, tag, surface;
};

PhysicsDesc ballPhysics(float drag) {
  PhysicsDesc desc;
  desc.shape = ColliderShape::sphere(table::kBallRadius);
  desc.material = materials::kBall;
  desc.dynamic = true;
  desc.mass = materials::kBallMass;
  desc.drag = drag;
  desc.maxAngularVelocity = materials::kBallMaxAngularVelocity;
  desc.continuous = true;
  return desc;
}

// Round to the eye up close, and a few hundred triangles where a ball is a few pixels across.
std::shared_ptr<const MeshData> ballMesh() {
  return detailedSphereMesh(table::kBallRadius, {48, 32, 24, 16, 12});
}

void dress(SceneObject& ball, const std::shared_ptr<const MeshData>& mesh, Surface& surface, float drag) {
  MeshRenderer renderer{mesh, &surface};
  renderer.castsShadow = true;
  ball.setRenderer(renderer);
  ball.setPhysics(ballPhysics(drag));
}

// The result keeps the order of looks, which callers index by: the sandbox takes template 7 as the
// black. The surfaces are defined before the loop looks them up by name.
std::vector<SceneObject*> makeSet(Scene& scene, const std::vector<BallLook>& looks,
                                  const BallTemplateHook& hook) {
  SurfaceRegistry& surfaces = scene.services().surfaces;
  materials::defineSurfaces(surfaces);
  // One mesh serves the whole set; the balls differ by surface.
  const auto mesh = ballMesh();
  std::vector<SceneObject*> set;
  for (const BallLook& look : looks) {
    SceneObject& ball = scene.createTemplate(look.name);
    ball.setTag(look.tag);
    dress(ball, mesh, surfaces.get(look.surface), materials::kObjectBallDrag);
    // Runs last, so a hook finds the tag, renderer and physics in place. The default hook is
    // empty, and calling an empty std::function throws.
    if (hook) hook(ball);
    set.push_back(&ball);
  }
  return set;
}
}  // namespace

std::vector<SceneObject*> makeUKBallSet(Scene& scene, const BallTemplateHook& hook) {
  std::vector<BallLook> looks;
  for (int i = 1; i <= 7; ++i) looks.push_back({fmt::format("YellowBall{}", i), "YellowBall", "ballYellow"});
  looks.push_back({"BlackBall", "BlackBall", "ballBlack"});
  for (int i = 1; i <= 7; ++i) looks.push_back({fmt::format("RedBall{}", i), "RedBall", "ballRed"});
  return makeSet(scene, looks, hook);
}

std::vector<SceneObject*> makeUSBallSet(Scene& scene, const BallTemplateHook& hook) {
  std::vector<BallLook> looks;
  // Name and surface follow the ball's number, but the tag stops at 9: ball 12 is "Ball12" with
  // surface "ballUS12" and tag "US9Ball".
  for (int n = 1; n <= 15; ++n)
    looks.push_back(
        {fmt::format("Ball{}", n), fmt::format("US{}Ball", n < 9 ? n : 9), fmt::format("ballUS{}", n)});
  return makeSet(scene, looks, hook);
}

std::vector<SceneObject*> makeNineBallSet(Scene& scene, const BallTemplateHook& hook) {
  std::vector<BallLook> looks;
  // Here "US9Ball" marks the 9 ball alone, while in the set of fifteen it marks every stripe.
  for (int n = 1; n <= 9; ++n)
    looks.push_back({fmt::format("Ball{}", n), fmt::format("US{}Ball", n), fmt::format("ball9_{}", n)});
  return makeSet(scene, looks, hook);
}

SceneObject& createPlayerBall(Scene& scene, Vec3 position, const std::string& name, const std::string& tag) {
  SurfaceRegistry& surfaces = scene.services().surfaces;
  materials::defineSurfaces(surfaces);
  SceneObject& ball = scene.create(name);
  ball.setTag(tag);
  ball.setPosition(position);
  // Its controller sets the drag from the speed; until then it has none.
  dress(ball, ballMesh(), materials::freshPlayerBall(surfaces), 0.0f);
  ball.renderer()->role = RenderRole::Focus;  // the view keeps the player's ball in sight
  ball.setGlow(Glow{false, Rgba::bytes(255, 120, 20), 4 * table::kBallRadius});
  return ball;
}

const std::array<Vec3, 15>& rackSpots() {
  // The height of a ball's centre when it rests on the bed.
  constexpr float y = table::kBallRadius + table::kBedTop;
  constexpr float r = table::kBallRadius, d = 2 * table::kBallRadius;
  // The order is not row by row. Spots 0 to 8 form a diamond with rows of 1, 2, 3, 2 and 1, so a
  // set of nine can use the first nine; spots 9 to 14 fill the ends of the last two rows to
  // complete the triangle of fifteen. Rows are 0.5 apart in z.
  static const std::array<Vec3, 15> kSpots = {
      Vec3(0, y, 2.7f),     Vec3(-r, y, 3.2f), Vec3(r, y, 3.2f), Vec3(-d, y, 3.7f),     Vec3(0, y, 3.7f),
      Vec3(d, y, 3.7f),     Vec3(-r, y, 4.2f), Vec3(r, y, 4.2f), Vec3(0, y, 4.7f),      Vec3(-3 * r, y, 4.2f),
      Vec3(3 * r, y, 4.2f), Vec3(-d, y, 4.7f), Vec3(d, y, 4.7f), Vec3(-2 * d, y, 4.7f), Vec3(2 * d, y, 4.7f),
  };
  return kSpots;
}

}  // namespace cueless
