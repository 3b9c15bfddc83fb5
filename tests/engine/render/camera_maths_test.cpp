/*
 * Checks the mapping between world points and screen points in both directions, the field of view
 * on screens of different shapes, and the choice of a scene's main camera. The mapping tests build
 * the maths straight from a lens, a pose and a screen size, so they need neither a scene nor a
 * window. The camera choice runs on a real scene whose objects are switched off one by one.
 */
#include "engine/render/CameraMaths.h"

#include <gtest/gtest.h>

#include "core/Scene.h"
#include "fixtures/BareRuntime.h"

namespace cueless {
namespace {

constexpr Vec2 kScreen{1280, 720};

// Takes away the part of the offset that lies along the ray and measures the rest, which needs a
// direction of length one. From the origin along +z, the point (3, 4, 10) leaves (3, 4, 0), a
// distance of 5. A point behind the origin can also measure zero, so the caller checks the
// direction separately.
float distanceToRay(const ScreenRay& ray, Vec3 p) {
  const Vec3 d = p - ray.origin;
  return glm::length(d - ray.direction * glm::dot(d, ray.direction));
}

TEST(CameraMaths, WorldToScreenAndBackLandOnTheSamePoint) {
  struct Case {
    Vec3 position;
    Quat rotation;
    Vec3 point;
  };
  // The last pose looks straight down, where forward is parallel to the world's up axis.
  const Case cases[] = {
      {{0, 0, 0}, identityQuat(), {0.7f, -0.4f, 6}},
      {{0, 5.5f, -9}, lookRotation(Vec3(0, -6, 9)), {1.5f, -0.9f, 2.7f}},
      {{3, 2, 1}, euler(20, 135, 0), {6, 0, -3}},
      {{0, 22.5f, -2.5f}, euler(90, 0, 0), {4, -1.2f, 5}},
  };
  for (const Case& c : cases) {
    const CameraMaths maths(Camera{}, c.position, c.rotation, kScreen);
    const Vec3 screen = maths.worldToScreen(c.point);
    const Vec3 forward = c.rotation * Vec3(0, 0, 1);
    // The screen point's z is the depth along the camera's forward axis and not the straight
    // distance: 6 in the first case.
    EXPECT_NEAR(screen.z, glm::dot(c.point - c.position, forward), 1e-3f);
    const ScreenRay ray = maths.screenToRay(Vec2(screen));
    // The tolerance grows with distance, as a small error in angle does.
    EXPECT_LT(distanceToRay(ray, c.point), 1e-3f * glm::length(c.point - c.position));
    EXPECT_GT(glm::dot(ray.direction, c.point - ray.origin), 0) << "the ray points away from the point";
  }
}

TEST(CameraMaths, PlusXIsRightAndPlusYIsUpWithTheOriginBottomLeft) {
  const CameraMaths maths(Camera{}, Vec3(0), identityQuat(), kScreen);
  const Vec3 centre = maths.worldToScreen({0, 0, 5});
  EXPECT_NEAR(centre.x, kScreen.x / 2, 1e-3f);
  EXPECT_NEAR(centre.y, kScreen.y / 2, 1e-3f);
  EXPECT_GT(maths.worldToScreen({1, 0, 5}).x, kScreen.x / 2);
  EXPECT_GT(maths.worldToScreen({0, 1, 5}).y, kScreen.y / 2);
  // A 60° vertical field: the top edge is tan(30°) of the distance up.
  EXPECT_NEAR(maths.worldToScreen({0, 5 * std::tan(glm::radians(30.0f)), 5}).y, kScreen.y, 0.05f);
  EXPECT_LT(maths.worldToScreen({0, 0, -5}).z, 0) << "a point behind the camera";
  const ScreenRay corner = maths.screenToRay({0, 0});
  EXPECT_LT(corner.direction.x, 0);
  EXPECT_LT(corner.direction.y, 0);
}

// A camera that asks for a horizontal field keeps it on a screen taller than
// wide, its vertical field widened to match; a wide or square screen keeps
// the camera's own.
TEST(CameraMaths, AnUprightScreenKeepsTheHorizontalFieldTheCameraAsksFor) {
  Camera lens;
  lens.minHorizontalField = 62;
  // Measures the angles from forward to the middle of the right edge and of the top edge.
  // Comparing with z works because the camera is not turned. The lens is captured by reference, so
  // the later change to it takes effect here.
  auto halfAngles = [&](Vec2 screen) {
    const CameraMaths maths(lens, Vec3(0), identityQuat(), screen);
    const ScreenRay right = maths.screenToRay({screen.x, screen.y / 2});
    const ScreenRay top = maths.screenToRay({screen.x / 2, screen.y});
    return Vec2{glm::degrees(std::atan2(right.direction.x, right.direction.z)),
                glm::degrees(std::atan2(top.direction.y, top.direction.z))};
  };
  struct Case {
    Vec2 screen;
    float across, up;  // half angles, degrees
  };
  // The wide screen gives 45.7° across, well over the 31° asked for. The upright one needs 46.9°
  // up to keep 31° across. The square one stays at 30° although that is less than 31°, since only
  // a screen taller than wide is widened.
  const float wide = glm::degrees(std::atan(std::tan(glm::radians(30.0f)) * 16 / 9));
  const float tall = glm::degrees(std::atan(std::tan(glm::radians(31.0f)) * 16 / 9));
  for (const Case& c :
       {Case{{1920, 1080}, wide, 30}, Case{{1080, 1920}, 31, tall}, Case{{1000, 1000}, 30, 30}}) {
    const Vec2 got = halfAngles(c.screen);
    EXPECT_NEAR(got.x, c.across, 0.05f) << c.screen.x << "x" << c.screen.y;
    EXPECT_NEAR(got.y, c.up, 0.05f) << c.screen.x << "x" << c.screen.y;
  }
  lens.minHorizontalField = 0;
  EXPECT_NEAR(halfAngles({1080, 1920}).y, 30, 0.05f) << "a camera that asks nothing keeps its own";
}

TEST(CameraMaths, TheMainCameraIsTheOneMarkedSoElseTheFirstLiveOne) {
  testing::BareRuntime runtime;
  // The first camera is marked but inactive, and the unmarked one comes before the live marked
  // one, so neither the mark alone nor the order alone gives the right answer.
  Scene& scene = runtime.start([](Scene& s) {
    Camera main;
    main.main = true;
    s.create("Hidden").setCamera(main);
    s.find("Hidden")->setActive(false);
    s.create("Other").setCamera({});
    s.create("View").setCamera(main);
  });
  EXPECT_EQ(CameraMaths::mainCamera(scene), scene.find("View")) << "marked, whatever its name";
  scene.find("View")->setActive(false);
  EXPECT_EQ(CameraMaths::mainCamera(scene), scene.find("Other"));
  scene.find("Other")->setActive(false);
  EXPECT_EQ(CameraMaths::mainCamera(scene), nullptr);
  // With no live camera the result is empty, so a caller must test it before use.
  EXPECT_FALSE(CameraMaths::forScene(scene, kScreen).has_value());
}

}  // namespace
}  // namespace cueless
