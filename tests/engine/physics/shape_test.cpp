/*
 * Drops a ball on each kind of static collider and checks that it settles at the same height. The
 * grounds share one top height, so a single test and a single expected value, the ball's radius,
 * serve them all.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/BulletScene.h"

namespace cueless::testing {
namespace {

// Every kind of static collider, built so that its top face lies at y = 0.
struct GroundCase {
  const char* name;
  Vec3 position;
  std::function<ColliderShape()> shape;
};
void PrintTo(const GroundCase& c, std::ostream* os) { *os << c.name; }

std::vector<Vec3> boxCorners(Vec3 h) {
  std::vector<Vec3> corners;
  // The low three bits of i pick the signs of x, y and z: i = 5 gives (h.x, -h.y, h.z).
  for (int i = 0; i < 8; ++i)
    corners.emplace_back(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
  return corners;
}

const GroundCase kGrounds[] = {
    {"Box", Vec3(0, -0.5f, 0), [] { return ColliderShape::box(Vec3(2, 0.5f, 2)); }},
    {"ConvexHull", Vec3(0, -0.5f, 0), [] { return ColliderShape::convexHull(boxCorners(Vec3(2, 0.5f, 2))); }},
    {"TriangleMesh", Vec3(0, 0, 0),
     [] {
       // Corners 0, 2, 1 span edges (4, 0, 4) and (4, 0, 0), whose cross product (0, 16, 0) points
       // up at the ball.
       return ColliderShape::triangleMesh({{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}},
                                          {0, 2, 1, 0, 3, 2});
     }},
    // A compound inside a compound; the inner box stands on its side until
    // its rotation lays it flat.
    {"NestedCompound", Vec3(0, -1, 0),
     [] {
       // Turned, the half extents become (2, 0.25, 2). The centre lies at -1 + 0.5 + 0.25 = -0.25,
       // which puts the top at 0.
       ColliderShape inner = ColliderShape::compound({childShape(
           ColliderShape::box(Vec3(0.25f, 2, 2)), Vec3(0, 0.25f, 0), angleAxis(90, Vec3(0, 0, 1)))});
       return ColliderShape::compound({childShape(inner, Vec3(0, 0.5f, 0))});
     }},
};

class Grounds : public ::testing::TestWithParam<GroundCase> {};

TEST_P(Grounds, BallComesToRestOnTheTopFace) {
  BulletScene s;
  PhysicsDesc ground;
  ground.shape = GetParam().shape();
  s.add("Ground", GetParam().position, ground);
  SceneObject& ball = s.add("Ball", Vec3(0.3f, kBallRadius + 0.3f, 0.2f), ballBody());
  s.run(100);
  EXPECT_NEAR(ball.position().y, kBallRadius, 0.006f);
  // A tilted contact normal would make the ball roll away from where it was dropped.
  EXPECT_NEAR(ball.position().x, 0.3f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(All, Grounds, ::testing::ValuesIn(kGrounds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cueless::testing
