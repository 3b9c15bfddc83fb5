/*
 * Checks which collider a downward ray stops at, which ones it passes and how far it reaches. The
 * tests share RayScene, which stacks a floor, a trigger zone and a ball on one vertical line.
 */
#include <gtest/gtest.h>

#include "engine/physics/BulletScene.h"

namespace cueless::testing {
namespace {

// On the line x = z = 0 a falling ray meets the zone's top at 1.9, the caster's at 1.28575 and the
// floor's at 0.
struct RayScene : BulletScene {
  SceneObject& floor = addFloor();
  SceneObject& zone = add("Zone", Vec3(0, 1, 0), boxBody(Vec3(2, 0.9f, 2), true));
  SceneObject& caster = add("Caster", Vec3(0, 1, 0), ballBody(kBallRadius, false));
};

TEST(RaycastDown, PassesTheCastersColliderAndZones) {
  RayScene s;
  const auto hit = s.world.raycastDown(s.caster.position(), 1.5f, &s.caster);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &s.floor);
  EXPECT_NEAR(hit->distance, 1.0f, 1e-4f);
  EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
}

TEST(RaycastDown, StopsAtTheClosestColliderWithinReach) {
  RayScene s;
  const auto onCaster = s.world.raycastDown(Vec3(0, 3, 0), 5);
  ASSERT_TRUE(onCaster);
  EXPECT_EQ(onCaster->object, &s.caster);
  EXPECT_NEAR(onCaster->point.y, 1 + kBallRadius, 1e-3f);
  EXPECT_NEAR(onCaster->distance, 2 - kBallRadius, 1e-3f);

  EXPECT_FALSE(s.world.raycastDown(s.caster.position(), 0.5f, &s.caster));  // the floor is out of reach
  s.caster.setActive(false);
  const auto past = s.world.raycastDown(Vec3(0, 3, 0), 5);
  ASSERT_TRUE(past);
  EXPECT_EQ(past->object, &s.floor);  // an inactive object is out of the world
}

TEST(RaycastDown, SeesAStaticColliderWhereItWasMovedTo) {
  RayScene s;
  // The floor's top is now at -1.5 + 0.5 = -1. No step runs before the ray, so the move itself has
  // to update what queries see.
  s.floor.setPosition(Vec3(0, -1.5f, 0));
  const auto hit = s.world.raycastDown(Vec3(0, 3, 0), 5, &s.caster);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, -1.0f, 1e-4f);
}

}  // namespace
}  // namespace cueless::testing
