/*
 * Checks when a touch raises ContactBegin and what the event carries. Most tests step a
 * BulletScene by hand and read the events that come back; one runs whole frames through
 * BareRuntime, so that the events reach components through onContact(). Either body may come first
 * in an event, so the tests accept both orders, and seenFrom() turns the velocity to one body's
 * point of view before comparing it.
 */
#include <gtest/gtest.h>

#include "core/Component.h"
#include "engine/physics/BulletScene.h"
#include "fixtures/BareRuntime.h"

namespace cueless::testing {
namespace {

using Kind = PhysicsEvent::Kind;

// The relative velocity an event reports, as seen from `self`.
Vec3 seenFrom(const PhysicsEvent& e, const SceneObject& self) {
  // The event holds the velocity of e.a relative to e.b: with e.a at 5 along x and e.b at rest,
  // e.a sees 5 and e.b sees -5.
  return e.a == &self ? e.relativeVelocity : -e.relativeVelocity;
}

TEST(Contacts, BeginIsRaisedOnceWithTheVelocitiesFromBeforeTheStep) {
  BulletScene s;
  SceneObject& a = s.add("A", Vec3(0, 1, 0), ballBody(kBallRadius, false));
  SceneObject& b = s.add("B", Vec3(1.5f, 1, 0), ballBody(kBallRadius, false));
  // The sideways speed gives the expected velocity a z part, about (5, 0, -0.5), so leaving out
  // b's own motion would show.
  b.body()->setVelocity(Vec3(0, 0, 0.5f));
  a.body()->setVelocity(Vec3(5, 0, 0));
  std::vector<PhysicsEvent> contacts;
  Vec3 aBefore{0}, bBefore{0};
  // The gap is 1.5 less two radii, about 0.93, and closes by 0.1 a step, so the touch comes near
  // the tenth step and the remaining steps must stay silent.
  for (int i = 0; i < 100; ++i) {
    // Read ahead of the step, because by the time step() returns the collision has already changed
    // both velocities.
    const Vec3 va = a.body()->velocity(), vb = b.body()->velocity();
    for (const PhysicsEvent& e : s.step()) {
      contacts.push_back(e);
      aBefore = va;
      bBefore = vb;
    }
  }
  ASSERT_EQ(contacts.size(), 1u);
  const PhysicsEvent& e = contacts[0];
  EXPECT_EQ(e.kind, Kind::ContactBegin);
  EXPECT_TRUE((e.a == &a && e.b == &b) || (e.a == &b && e.b == &a));
  const Vec3 expected = aBefore - bBefore;
  EXPECT_NEAR(seenFrom(e, a).x, expected.x, 1e-5f);
  EXPECT_NEAR(seenFrom(e, a).z, expected.z, 1e-5f);
  EXPECT_NEAR(expected.x, 5.0f, 1e-5f);
  EXPECT_GT(b.body()->velocity().x, 1.0f);  // the hit was real
}

TEST(Contacts, ResolvedContactIsQuietUntilTheBodiesPartAndTouchAgain) {
  BulletScene s;
  SceneObject& floor = s.addFloor();
  SceneObject& ball = s.add("Ball", Vec3(0, kBallRadius + 0.5f, 0), ballBody());
  // Falling 0.5 takes about 0.32 s, or 16 steps. The ball spends the rest of the 150 on the floor,
  // which must not raise another begin.
  const std::vector<PhysicsEvent> landing = s.run(150);
  ASSERT_EQ(countOf(landing, Kind::ContactBegin), 1);
  EXPECT_NEAR(ball.position().y, kBallRadius, 0.01f);

  // Lifting the ball parts the two bodies, so the next landing counts as a new touch.
  ball.setPosition(Vec3(2, kBallRadius + 1, 0));
  std::vector<PhysicsEvent> again;
  Vec3 before{0};
  for (int i = 0; i < 150; ++i) {
    const Vec3 v = ball.body()->velocity();
    for (const PhysicsEvent& e : s.step()) {
      again.push_back(e);
      before = v;
    }
  }
  ASSERT_EQ(again.size(), 1u);
  EXPECT_TRUE(again[0].a == &floor || again[0].b == &floor);
  EXPECT_FLOAT_EQ(seenFrom(again[0], ball).y, before.y);
  // A fall of 1 ends at sqrt(2 * 9.81), about 4.4; the bound leaves room for the speed being read
  // one step before the hit.
  EXPECT_LT(before.y, -3.5f);  // fell about a unit
}

TEST(Contacts, BodiesThatLeaveTheWorldDropTheirContacts) {
  BulletScene s;
  s.addFloor();
  // Both balls start with their lowest point on the floor's top, and 2 apart, so the only contacts
  // are one each with the floor.
  SceneObject& doomed = s.add("Doomed", Vec3(0, kBallRadius, 0), ballBody());
  SceneObject& hidden = s.add("Hidden", Vec3(2, kBallRadius, 0), ballBody());
  ASSERT_EQ(countOf(s.run(10), Kind::ContactBegin), 2);

  s.scene->destroy(doomed);
  // Called by hand to carry the destruction through, since nothing else runs this scene's frames.
  s.scene->endFrame();
  hidden.setActive(false);
  // No event of any kind may come, so leaving the world must not raise one either.
  EXPECT_TRUE(s.run(10).empty());
  EXPECT_NEAR(hidden.position().y, kBallRadius, 0.01f);  // out of the world: it does not fall

  hidden.setActive(true);  // back on the floor: touching anew
  const std::vector<PhysicsEvent> back = s.run(10);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_TRUE(back[0].a == &hidden || back[0].b == &hidden);
}

// Keeps a copy of each contact delivered to its object, in order of arrival, so that a test can
// count them afterwards.
class ContactRecorder : public ComponentOf<ContactRecorder> {
 public:
  std::string_view typeName() const override { return "ContactRecorder"; }
  void onContact(const Contact& c) override { contacts.push_back(c); }
  std::vector<Contact> contacts;
};

TEST(Contacts, SceneDeliversTheContactToBothObjects) {
  // Declared before the runtime so that it is destroyed after the scene whose bodies it holds.
  BulletPhysicsWorld world;
  BareRuntime rt;
  rt.services.physics = &world;
  Scene& scene = rt.start([](Scene& sc) {
    SceneObject& a = sc.create("A");
    a.setPosition(Vec3(0, 1, 0));
    a.setPhysics(ballBody(kBallRadius, false));
    a.add<ContactRecorder>();
    SceneObject& b = sc.create("B");
    b.setPosition(Vec3(1, 1, 0));
    b.setPhysics(ballBody(kBallRadius, false));
    b.add<ContactRecorder>();
  });
  SceneObject& a = *scene.find("A");
  SceneObject& b = *scene.find("B");
  rt.frame();
  a.body()->setVelocity(Vec3(4, 0, 0));
  rt.frames(30);

  const auto& seenByA = a.get<ContactRecorder>()->contacts;
  const auto& seenByB = b.get<ContactRecorder>()->contacts;
  ASSERT_EQ(seenByA.size(), 1u);
  ASSERT_EQ(seenByB.size(), 1u);
  EXPECT_EQ(seenByA[0].other, &b);
  EXPECT_EQ(seenByB[0].other, &a);
  // Each object is told the velocity from its own side, so the sign has to be flipped for one of
  // the two: A moves at 4 towards a resting B.
  EXPECT_NEAR(seenByA[0].relativeVelocity.x, 4.0f, 1e-5f);
  EXPECT_NEAR(seenByB[0].relativeVelocity.x, -4.0f, 1e-5f);
}

// A ball running along +x past another body: `side` is the gap between their
// surfaces at the closest point, negative where they overlap.
struct Pass {
  const char* name;
  bool box;  // a static box, else a resting ball
  float side;
  float speed;
  int contacts;
};

class Passes : public ::testing::TestWithParam<Pass> {};

TEST_P(Passes, OnlyATouchRaisesAContact) {
  const Pass& p = GetParam();
  BulletScene s;
  constexpr float kHalf = 0.5f;
  // Distance between the centres along z at the closest point: 0.5 + 0.28575 - 0.01 = 0.77575 for
  // a grazed box, 0.5715 - 0.01 = 0.5615 for a grazed ball.
  const float offset = p.box ? kHalf + kBallRadius + p.side : 2 * kBallRadius + p.side;
  if (p.box)
    s.add("Box", Vec3(3, 1, 0), boxBody(Vec3(kHalf)));
  else
    s.add("Other", Vec3(3, 1, 0), ballBody(kBallRadius, false));
  SceneObject& ball = s.add("Ball", Vec3(0, 1, offset), ballBody(kBallRadius, false));
  ball.body()->setVelocity(Vec3(p.speed, 0, 0));
  // Long enough to cover 8 units, plus ten steps: about 90 steps at speed 5 and 16 at speed 60.
  // The other body stands at x = 3.
  const std::vector<PhysicsEvent> events = s.run(static_cast<int>(8 / p.speed / kStep) + 10);
  EXPECT_EQ(countOf(events, Kind::ContactBegin), p.contacts);
  EXPECT_GT(ball.position().x, 4);  // it went by
}

// Bullet can make contact points for shapes that are near but not touching, so a gap of 0.003 must
// stay silent. The overlap of 0.01 must be found even at speed 60, where one step covers 1.2,
// twice the ball's diameter.
INSTANTIATE_TEST_SUITE_P(All, Passes,
                         ::testing::Values(Pass{"BallMissesABox", true, 0.003f, 5, 0},
                                           Pass{"FastBallMissesABox", true, 0.003f, 60, 0},
                                           Pass{"BallMissesABall", false, 0.003f, 5, 0},
                                           Pass{"FastBallMissesABall", false, 0.003f, 60, 0},
                                           Pass{"BallGrazesABox", true, -0.01f, 5, 1},
                                           Pass{"FastBallGrazesABox", true, -0.01f, 60, 1},
                                           Pass{"BallGrazesABall", false, -0.01f, 5, 1},
                                           Pass{"FastBallGrazesABall", false, -0.01f, 60, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Bullet stops a body short of a loose box it would reach within the substep:
// the two never come within the touching distance, yet the box was struck.
TEST(Contacts, AHitStoppedShortByTheSolverStillRaisesOne) {
  BulletScene s;
  PhysicsDesc crate = boxBody(Vec3(0.5f));
  crate.dynamic = true;
  crate.useGravity = false;
  crate.material.restitution = 0.9f;
  PhysicsDesc striker = ballBody(kBallRadius, false);
  striker.material.restitution = 0.9f;  // it bounces off the predicted contact, never nearer
  SceneObject& box = s.add("Box", Vec3(0, 1, 0), crate);
  // The ball starts 0.003 short of the box's face at x = -0.5. At speed 2 it would travel 0.04 in
  // a step, so it would reach the box during the first one.
  SceneObject& ball = s.add("Ball", Vec3(-0.5f - kBallRadius - 0.003f, 1, 0), striker);
  ball.body()->setVelocity(Vec3(2, 0, 0));
  EXPECT_EQ(countOf(s.run(20), Kind::ContactBegin), 1);
  // The box began at rest and without gravity, so its speed can only have come from the ball.
  EXPECT_GT(box.body()->velocity().x, 1.0f);
}

}  // namespace
}  // namespace cueless::testing
