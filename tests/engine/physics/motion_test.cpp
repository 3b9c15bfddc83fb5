/*
 * Checks how bodies move in the Bullet world: drag, spin limit, forces, mass and scale changes,
 * fast hits, recovery from non-finite values, teleports and kinematic bodies. Each test builds a
 * fresh BulletScene, changes a body or its object, steps the world by hand and compares the
 * outcome with a value worked out from the step length or the sizes. Sleep state and inertia are
 * read from the btRigidBody behind the object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/BulletScene.h"

namespace cueless::testing {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(Motion, DragDividesVelocityEveryStep) {
  BulletScene s;
  PhysicsDesc desc = ballBody(kBallRadius, false);
  desc.drag = 0.7f;
  desc.angularDrag = 0.3f;
  Body& body = *s.add("Ball", Vec3(0), desc).body();
  body.setVelocity(Vec3(4, 0, -2));
  body.setAngularVelocity(Vec3(0, 3, 0));
  const int steps = 25;
  s.run(steps);
  // Each step divides the velocity by 1 + drag * step, here 1.014, and the spin by 1.006. After 25
  // steps 4 has become about 2.83 and the spin of 3 about 2.58. Bullet's built-in damping follows
  // a different formula.
  const float linear = std::pow(1 + 0.7f * kStep, static_cast<float>(steps));
  const float angular = std::pow(1 + 0.3f * kStep, static_cast<float>(steps));
  EXPECT_NEAR(body.velocity().x, 4 / linear, 1e-4f);
  EXPECT_NEAR(body.velocity().z, -2 / linear, 1e-4f);
  EXPECT_NEAR(body.angularVelocity().y, 3 / angular, 1e-4f);
}

TEST(Motion, AngularVelocityIsClampedToTheMaximum) {
  BulletScene s;
  Body& body = *s.add("Ball", Vec3(0), ballBody(kBallRadius, false)).body();
  body.setMaxAngularVelocity(7);
  // The length is 50, so the clamped spin is (4.2, 0, 5.6). The vector is scaled as a whole, which
  // keeps x / z at 0.75; clamping each axis would not.
  body.setAngularVelocity(Vec3(30, 0, 40));
  s.step();
  EXPECT_NEAR(magnitude(body.angularVelocity()), 7.0f, 1e-4f);
  EXPECT_NEAR(body.angularVelocity().x / body.angularVelocity().z, 0.75f, 1e-4f);
}

struct ForceCase {
  const char* name;
  ForceMode mode;
  float expectedDeltaV;  // for 10 units on a body of mass 2 over one 0.02 s step
};
// GoogleTest finds this overload by argument type and prints the name instead of the struct's
// bytes when a case fails.
void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityByTheirRuleAndWakeTheBody) {
  BulletScene s;
  PhysicsDesc desc = ballBody(kBallRadius, false);
  desc.mass = 2;
  SceneObject& ball = s.add("Ball", Vec3(0), desc);
  s.run(150);  // at rest long enough to fall asleep
  // Without a sleeping body the test could not show that addForce() wakes it.
  ASSERT_FALSE(BulletScene::bodyOf(ball).rigidBody().isActive());

  ball.body()->addForce(Vec3(10, 0, 0), GetParam().mode);
  s.step();
  EXPECT_NEAR(ball.body()->velocity().x, GetParam().expectedDeltaV, 1e-5f);
  s.step();  // a force lasts one step only
  EXPECT_NEAR(ball.body()->velocity().x, GetParam().expectedDeltaV, 1e-5f);
  // An impulse can change the velocity of a body that is still asleep, but Bullet does not move
  // it; only the position proves that it woke.
  EXPECT_GT(ball.position().x, 0.0f);
}

// With 10 units and mass 2, Force gives 10 / 2 * 0.02 = 0.1, Impulse 5, VelocityChange 10 and
// Acceleration 0.2. Force and Impulse depend on the mass, Force and Acceleration on the step
// length.
INSTANTIATE_TEST_SUITE_P(All, ForceModes,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 10.0f / 2 * kStep},
                                           ForceCase{"Impulse", ForceMode::Impulse, 10.0f / 2},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.0f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 10.0f * kStep}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Motion, MassChangeRecomputesInertiaAndKeepsGravity) {
  BulletScene s;
  SceneObject& ball = s.add("Ball", Vec3(0, 5, 0), ballBody());
  ball.body()->setMass(4);
  const btRigidBody& rb = BulletScene::bodyOf(ball).rigidBody();
  EXPECT_FLOAT_EQ(rb.getInvMass(), 0.25f);
  // A solid sphere's inertia is 0.4 * m * r * r, here about 0.131, so its inverse is about 7.65.
  EXPECT_NEAR(rb.getInvInertiaDiagLocal().x(), 1 / (0.4f * 4 * kBallRadius * kBallRadius), 1e-3f);

  s.step();
  // A btRigidBody keeps gravity as a force, which has to follow the mass. Left at the old mass's
  // value, it would no longer add 9.81 * 0.02 = 0.1962 per step.
  EXPECT_NEAR(ball.body()->velocity().y, -9.81f * kStep, 1e-5f);
  ball.body()->addForce(Vec3(8, 0, 0), ForceMode::Impulse);
  // 8 / 4 = 2, read with no step in between: an impulse acts on the velocity at once.
  EXPECT_FLOAT_EQ(ball.body()->velocity().x, 2.0f);
}

struct ScaleCase {
  const char* name;
  // Whether the scale is set before setPhysics() or on a ball already lying on the floor.
  bool beforeCreation;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class Scaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(Scaling, ScaleRescalesTheCollider) {
  BulletScene s;
  s.addFloor();
  SceneObject& ball = s.scene->create("Ball");
  ball.setPosition(Vec3(0, 0.25f, 0));
  if (GetParam().beforeCreation) ball.setLocalScale(Vec3(2));
  ball.setPhysics(ballBody(0.25f));
  s.run(20);
  // The radius grows from 0.25 to 0.5 while the centre is at 0.25, so the ball is suddenly sunk
  // 0.25 into the floor and has to be pushed out during the next 100 steps.
  if (!GetParam().beforeCreation) ball.setLocalScale(Vec3(2));
  s.run(100);

  EXPECT_NEAR(ball.position().y, 0.5f, 0.01f);  // rests on its doubled radius
  const auto top = s.world.raycastDown(Vec3(0, 3, 0), 5);
  ASSERT_TRUE(top);
  EXPECT_NEAR(top->point.y, 1.0f, 0.02f);
  const btRigidBody& rb = BulletScene::bodyOf(ball).rigidBody();
  // At mass 1 the inertia is 0.4 * 0.25 = 0.1 and its inverse 10; the unscaled radius would give
  // 40.
  EXPECT_NEAR(rb.getInvInertiaDiagLocal().x(), 1 / (0.4f * 0.5f * 0.5f), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(All, Scaling,
                         ::testing::Values(ScaleCase{"AtCreation", true}, ScaleCase{"Later", false}),
                         [](const auto& info) { return std::string(info.param.name); });

class Tunnelling : public ::testing::TestWithParam<float> {};

TEST_P(Tunnelling, FastContinuousBallStopsAtAThinWall) {
  const float radius = GetParam();
  BulletScene s;
  s.add("Wall", Vec3(3, 0, 0), boxBody(Vec3(0.1f, 2, 2)));
  PhysicsDesc desc = ballBody(radius, false);
  desc.continuous = true;
  SceneObject& ball = s.add("Ball", Vec3(0), desc);
  // The ball covers 1 unit per step, five times the wall's thickness of 0.2. The near face is at x
  // = 2.9, so a centre beyond that has entered the wall.
  ball.body()->setVelocity(Vec3(50, 0, 0));
  bool hit = false;
  for (int i = 0; i < 50; ++i) {
    hit = hit || !s.step().empty();
    ASSERT_LT(ball.position().x, 2.9f) << "through the wall at step " << i;
  }
  EXPECT_TRUE(hit);
}

INSTANTIATE_TEST_SUITE_P(Radii, Tunnelling, ::testing::Values(kBallRadius, 0.05f),
                         [](const auto& info) { return info.index == 0 ? "Ball" : "Pellet"; });

class Rebound : public ::testing::TestWithParam<float> {};

TEST_P(Rebound, FastBallKeepsItsBounceOffAWall) {
  const float speed = GetParam();
  BulletScene s;
  PhysicsDesc wall = boxBody(Vec3(0.1f, 2, 2));
  wall.material.restitution = 0.9f;
  s.add("Wall", Vec3(3, 0, 0), wall);
  PhysicsDesc desc = ballBody(kBallRadius, false);
  desc.continuous = true;
  desc.material.restitution = 0.9f;  // 0.81 combined
  SceneObject& ball = s.add("Ball", Vec3(0), desc);
  ball.body()->setVelocity(Vec3(speed, 0, 0));
  s.run(50);
  // With 0.81 of the speed kept, a ball arriving at 50 leaves at about 40.5; the bounds accept 35
  // to 45.
  EXPECT_LT(ball.body()->velocity().x, -0.7f * speed);
  EXPECT_GT(ball.body()->velocity().x, -0.9f * speed);
}

INSTANTIATE_TEST_SUITE_P(Speeds, Rebound, ::testing::Values(20.0f, 50.0f, 80.0f));

struct PoisonCase {
  const char* name;
  void (*poison)(Body&);
};
void PrintTo(const PoisonCase& c, std::ostream* os) { *os << c.name; }

class NonFinite : public ::testing::TestWithParam<PoisonCase> {};

TEST_P(NonFinite, BodyIsResetAtRestAndTheWorldCarriesOn) {
  BulletScene s;
  s.addFloor();
  SceneObject& ball = s.add("Ball", Vec3(0, kBallRadius, 0), ballBody());
  s.run(5);
  // The last position before the bad value, where the reset has to leave the ball.
  const Vec3 before = ball.position();
  GetParam().poison(*ball.body());
  s.step();

  EXPECT_EQ(s.world.takeNonFiniteResets(), 1);
  // The first call handed over the count and cleared it.
  EXPECT_EQ(s.world.takeNonFiniteResets(), 0);
  EXPECT_NEAR(ball.position().x, before.x, 1e-4f);
  EXPECT_NEAR(ball.position().y, before.y, 1e-3f);
  EXPECT_LT(magnitude(ball.body()->velocity()), 1e-3f);  // at rest on the floor

  // A NaN left in the world could spread to other bodies and to queries, so a new ball has to land
  // normally and a ray has to find the reset one.
  SceneObject& other = s.add("Other", Vec3(2, 1, 0), ballBody());
  s.run(100);
  EXPECT_EQ(s.world.takeNonFiniteResets(), 0);
  EXPECT_NEAR(ball.position().y, kBallRadius, 0.01f);
  EXPECT_NEAR(other.position().y, kBallRadius, 0.01f);
  const auto hit = s.world.raycastDown(Vec3(0, 3, 0), 5);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &ball);
}

INSTANTIATE_TEST_SUITE_P(
    All, NonFinite,
    ::testing::Values(PoisonCase{"Velocity", [](Body& b) { b.setVelocity(Vec3(kNaN, 0, 0)); }},
                      PoisonCase{"Spin", [](Body& b) { b.setAngularVelocity(Vec3(0, kInf, 0)); }},
                      PoisonCase{"Pose", [](Body& b) { b.setPose(Vec3(0, kNaN, 0), identityQuat()); }},
                      PoisonCase{"Force", [](Body& b) { b.addForce(Vec3(kInf, 0, 0), ForceMode::Force); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Motion, TeleportKeepsTheVelocityAndTheNextStepStartsThere) {
  BulletScene s;
  SceneObject& ball = s.add("Ball", Vec3(0), ballBody(kBallRadius, false));
  ball.body()->setVelocity(Vec3(1, 0, 0));
  s.run(3);
  ball.setPose(Vec3(10, 2, 0), angleAxis(90, Vec3(0, 1, 0)));
  EXPECT_EQ(ball.body()->position(), Vec3(10, 2, 0));
  s.step();
  // One step at speed 1 from the new place gives 10.02. The quarter turn does not redirect the
  // velocity, which is in world space.
  EXPECT_NEAR(ball.position().x, 10 + kStep, 1e-5f);
  EXPECT_NEAR(ball.position().y, 2.0f, 1e-5f);
  EXPECT_NEAR(ball.body()->velocity().x, 1.0f, 1e-6f);
}

TEST(Motion, KinematicBodyHoldsUpBallsUntilItTurnsDynamic) {
  BulletScene s;
  PhysicsDesc platformBody = boxBody(Vec3(1, 0.1f, 1));
  platformBody.kinematic = true;
  SceneObject& platform = s.add("Platform", Vec3(0, 0, 0), platformBody);
  SceneObject& ball = s.add("Ball", Vec3(0, 0.1f + kBallRadius + 0.2f, 0), ballBody());
  s.run(50);
  EXPECT_NEAR(platform.position().y, 0.0f, 1e-6f);
  EXPECT_NEAR(ball.position().y, 0.1f + kBallRadius, 0.01f);

  platform.body()->setKinematic(false);
  s.run(25);
  // Free fall over 0.5 s covers about 1.2, well past the bound; a platform still held as kinematic
  // would stay at 0.
  EXPECT_LT(platform.position().y, -0.5f);
}

}  // namespace
}  // namespace cueless::testing
