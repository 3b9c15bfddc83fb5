/*
 * Checks that a trigger zone reports a visitor once on the way in and once on the way out, and
 * does not push it. Each test moves or drops a ball through a BulletScene and looks at the events
 * in order, with the zone as a and the visitor as b.
 */
#include <gtest/gtest.h>

#include "engine/physics/BulletScene.h"

namespace cueless::testing {
namespace {

using Kind = PhysicsEvent::Kind;

TEST(Zones, VisitorPassingThroughRaisesEnterThenExitAndNoContact) {
  BulletScene s;
  SceneObject& zone = s.add("Zone", Vec3(2, 0, 0), boxBody(Vec3(0.5f, 1, 1), true));
  SceneObject& ball = s.add("Ball", Vec3(0, 0, 0), ballBody(kBallRadius, false));
  ball.body()->setVelocity(Vec3(3, 0, 0));

  const std::vector<PhysicsEvent> events = s.run(100);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, Kind::ZoneEnter);
  EXPECT_EQ(events[1].kind, Kind::ZoneExit);
  for (const PhysicsEvent& e : events) {
    EXPECT_EQ(e.a, &zone);
    EXPECT_EQ(e.b, &ball);
  }
  EXPECT_FLOAT_EQ(ball.body()->velocity().x, 3.0f);  // a zone never pushes back
  EXPECT_GT(ball.position().x, 3.0f);
}

TEST(Zones, VisitorCrossingAThinZoneWithinOneStepRaisesBoth) {
  BulletScene s;
  SceneObject& zone = s.add("Zone", Vec3(0, 0, 0), boxBody(Vec3(0.05f, 1, 1), true));
  SceneObject& ball = s.add("Ball", Vec3(-0.55f, 0, 0), ballBody(0.05f, false));
  ball.body()->setVelocity(Vec3(20, 0, 0));  // 0.1 per substep: inside for two substeps of the second step

  // This step ends at x = -0.15, short of -0.1 where the ball would touch the zone; the next ends
  // at 0.25, already past it. Comparing overlaps only between whole steps would miss the visit.
  EXPECT_TRUE(s.step().empty());
  const std::vector<PhysicsEvent> crossing = s.step();
  ASSERT_EQ(crossing.size(), 2u);
  EXPECT_EQ(crossing[0].kind, Kind::ZoneEnter);
  EXPECT_EQ(crossing[1].kind, Kind::ZoneExit);
  EXPECT_EQ(crossing[0].a, &zone);
  EXPECT_TRUE(s.run(20).empty());
}

TEST(Zones, VisitorThatStaysInsideRaisesNothingMore) {
  BulletScene s;
  s.addFloor();
  s.add("Zone", Vec3(0, 0.5f, 0), boxBody(Vec3(1, 0.5f, 1), true));
  s.add("Ball", Vec3(0, 0.6f, 0), ballBody());
  const std::vector<PhysicsEvent> events = s.run(200);  // lands and falls asleep inside
  // The ball starts inside the zone, which still counts as one entry, and falling asleep there
  // must not pass for leaving.
  EXPECT_EQ(countOf(events, Kind::ZoneEnter), 1);
  EXPECT_EQ(countOf(events, Kind::ZoneExit), 0);
  EXPECT_EQ(countOf(events, Kind::ContactBegin), 1);  // the floor
}

}  // namespace
}  // namespace cueless::testing
