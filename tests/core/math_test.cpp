/*
 * Pins down the conventions of the maths helpers by applying rotations to known vectors and
 * comparing the results. Angles are in degrees, with y up and z forward: a positive turn about y
 * swings forward towards +x, and a positive turn about x tips it down.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Math.h"

namespace cueless {
namespace {

// The tolerance of 1e-3 leaves room for expected values written to three digits, such as 0.866 for
// cos 30°.
void expectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

struct EulerCase {
  Vec3 angles;
  Vec3 input;
  Vec3 expected;
};

TEST(Euler, TurnsVectorsInTheGameFrame) {
  const EulerCase cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},  {{30, 0, 0}, {0, 0, 1}, {0, -0.5f, 0.866f}},
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}}, {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& c : cases) expectNear(euler(c.angles) * c.input, c.expected);
}

TEST(Euler, AppliesZThenXThenY) {
  const Vec3 angles{20, 40, 60};
  // The rightmost factor acts on the vector first, so this product turns about z, then x, then y.
  const Quat expected = euler(0, angles.y, 0) * euler(angles.x, 0, 0) * euler(0, 0, angles.z);
  expectNear(euler(angles) * Vec3(0.3f, 0.5f, 0.7f), expected * Vec3(0.3f, 0.5f, 0.7f));
}

TEST(Euler, OrbitFormulaEqualsRotatedOffset) {
  const float z = 6.5f;
  for (float p : {10.0f, 35.0f, 80.0f}) {
    for (float w : {0.0f, 45.0f, 170.0f, -120.0f}) {
      const float pr = glm::radians(p), wr = glm::radians(w);
      const Vec3 formula{-z * std::cos(pr) * std::sin(wr), z * std::sin(pr),
                         -z * std::cos(pr) * std::cos(wr)};
      // The offset starts z units behind the target; pitching by p lifts it by z * sin(p), and w
      // then swings it around the y axis.
      expectNear(euler(p, w, 0) * Vec3(0, 0, -z), formula);
    }
  }
}

TEST(Euler, AnglesRoundTrip) {
  for (Vec3 a : {Vec3(10, 20, 30), Vec3(80, 270, 5), Vec3(300, 45, 350)}) {
    const Quat q = euler(a);
    // Rotated vectors are compared rather than angles, because different angles can describe one
    // rotation: 270 and -90 about y are the same turn.
    const Quat back = euler(eulerAngles(q));
    expectNear(back * Vec3(1, 2, 3), q * Vec3(1, 2, 3));
  }
}

TEST(LookRotation, PointsForwardKeepingUp) {
  const Quat q = lookRotation({1, 0, 0});
  expectNear(q * Vec3(0, 0, 1), {1, 0, 0});
  expectNear(q * Vec3(0, 1, 0), {0, 1, 0});
  // Looking straight down leaves no level direction to keep up by, so just the forward axis is
  // checked.
  const Quat down = lookRotation({0, -1, 0});
  expectNear(down * Vec3(0, 0, 1), {0, -1, 0});
}

TEST(Slerp, HalfwayAndClamped) {
  const Quat a = euler(0, 0, 0), b = euler(0, 90, 0);
  expectNear(slerp(a, b, 0.5f) * Vec3(0, 0, 1), {std::sqrt(0.5f), 0, std::sqrt(0.5f)});
  // A fraction of 2 stops at the end rotation of 90° instead of carrying on to 180°.
  expectNear(slerp(a, b, 2.0f) * Vec3(0, 0, 1), {1, 0, 0});
}

TEST(Vectors, NormaliseThresholdAndComparison) {
  // A length of 1e-6 counts as no direction and gives exactly zero, while 2e-5 is already scaled
  // to unit length.
  EXPECT_EQ(normalised(Vec3(1e-6f, 0, 0)), Vec3(0));
  expectNear(normalised(Vec3(2e-5f, 0, 0)), {1, 0, 0});
  EXPECT_TRUE(sameVec(Vec3(1, 2, 3), Vec3(1, 2, 3.000001f)));
  EXPECT_FALSE(sameVec(Vec3(1, 2, 3), Vec3(1, 2, 3.0001f)));
}

TEST(Rgba, FromBytes) {
  const Rgba c = Rgba::bytes(255, 128, 0, 100);
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_FLOAT_EQ(c.g, 128 / 255.0f);
  EXPECT_FLOAT_EQ(c.b, 0.0f);
  EXPECT_FLOAT_EQ(c.a, 100 / 255.0f);
}

}  // namespace
}  // namespace cueless
