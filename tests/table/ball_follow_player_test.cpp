/*
 * Checks the pushes a chasing ball gives itself: their strength goes by the distance to the
 * player's ball or, with that out of range, to the black, and is scaled by a random pace and the
 * fixed step. Chase builds the level, and its pushes() runs frames and reads back the forces the
 * fake body recorded. The tests place the balls, open the break by flag or by contact, and
 * compare. The last one leaves Chase aside and runs longer frames to time the draws of the pace.
 */
#include "table/BallFollowPlayer.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "fixtures/ScoringScene.h"

namespace cueless {
namespace {

using testing::FakeBody;
using testing::ScoringFixture;

// A frame of exactly one fixed step gives one push, so a number of frames is also the number of
// pushes to expect.
constexpr float kStep = GameClock::kFixedStep;

// Rival Reds with one chaser at the origin, the player's ball and, where asked, the black.
struct Chase {
  ScoringFixture level;
  BallFollowPlayer* chaser = nullptr;

  // The balls have to be listed before start() builds the level from them. The chaser is added
  // afterwards, and the closing frame is its first, in which it draws its pace.
  explicit Chase(bool withBlack = true) {
    level.data.balls = {{"Red", "RedBall"}};
    if (withBlack) level.data.balls.emplace_back("Black", "BlackBall");
    level.start("RivalReds");
    chaser = &level.object("Red").add<BallFollowPlayer>();
    level.object("Red").setPosition(Vec3(0));
    level.engine.frame(kStep);
  }
  PlayerController& player() { return level.get<PlayerController>(); }
  // The cast is unchecked: it relies on the fake engine giving its objects FakeBody bodies.
  FakeBody& body() { return static_cast<FakeBody&>(*level.object("Red").body()); }
  void place(const char* name, Vec3 at) { level.object(name).setPosition(at); }
  // The pushes of the chaser's own, in the frames run (one step each).
  std::vector<Vec3> pushes(int frames) {
    // Drops what earlier frames recorded, so the result covers just the frames run here.
    body().forces.clear();
    level.engine.frames(frames, kStep);
    std::vector<Vec3> found;
    // The mode tells the chaser's pushes from other forces on the same body, such as the break's,
    // which use ForceMode::Force.
    for (const auto& f : body().forces)
      if (f.mode == ForceMode::Acceleration) found.push_back(f.force);
    return found;
  }
};

TEST(BallFollowPlayer, PushesByTheBandOfTheDistanceToThePlayerOrElseTowardsTheBlack) {
  struct Case {
    const char* name;
    float player;                // units along +z
    std::optional<float> black;  // units along -x; none: no black in the level
    // Strength before scaling: at 7 units the expected push is 50 * pace * kStep along the
    // heading.
    float strength;
    Vec3 heading;
  };
  const Vec3 toPlayer(0, 0, 1), toBlack(-1, 0, 0);
  // The distances sit on the edges of the bands. For the player, below 10 gives 50, from 5 down
  // 150 and from 2.5 down 200. For the black, 5 and 6 give 10, 4 and 2.5 give 25, and 2 gives 5.
  // Rows with the player in range and the black at 4 show that the player comes first.
  const Case cases[] = {
      {"just in range", 9.99f, 4.0f, 50, toPlayer},
      {"in range", 7.0f, 4.0f, 50, toPlayer},
      {"at 5", 5.0f, 4.0f, 150, toPlayer},
      {"between 2.5 and 5", 3.0f, std::nullopt, 150, toPlayer},
      {"at 2.5", 2.5f, 4.0f, 200, toPlayer},
      {"close", 1.0f, 4.0f, 200, toPlayer},
      {"on top of it: no direction", 0.0f, 4.0f, 0, Vec3(0)},
      {"out of range, no black", 10.0f, std::nullopt, 0, Vec3(0)},
      {"far out of range, no black", 30.0f, std::nullopt, 0, Vec3(0)},
      {"out of range, black at 6", 10.0f, 6.0f, 10, toBlack},
      {"out of range, black at 5", 12.0f, 5.0f, 10, toBlack},
      {"out of range, black at 4", 10.0f, 4.0f, 25, toBlack},
      {"out of range, black at 2.5", 10.0f, 2.5f, 25, toBlack},
      {"out of range, black at 2", 10.0f, 2.0f, 5, toBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chase chase(c.black.has_value());
    // Set by hand to stand in for the break, before which the chaser does not push at all.
    chase.player().breakDone = true;
    chase.place("PlayerBall", {0, 0, c.player});
    if (c.black) chase.place("Black", {-*c.black, 0, 0});
    chase.level.engine.frame(kStep);  // the directions follow the new places
    const std::vector<Vec3> pushes = chase.pushes(3);
    const float pace = chase.chaser->speedRandomiser;
    // The lower limit of the draw. A pace of zero would make the expected pushes zero and the
    // comparison below empty of meaning.
    ASSERT_GE(pace, 0.25f);
    // Both no push and a push of zero length are accepted here, so the loop may run over an empty
    // list.
    if (c.strength == 0) {
      for (const Vec3& p : pushes) EXPECT_EQ(p, Vec3(0));
      continue;
    }
    ASSERT_EQ(pushes.size(), 3u);
    for (const Vec3& p : pushes)
      EXPECT_TRUE(sameVec(p, c.heading * c.strength * pace * kStep)) << p.x << " " << p.z;
  }
}

TEST(BallFollowPlayer, StopsHeadingForTheBlackOnceItIsPotted) {
  Chase chase;
  chase.player().breakDone = true;
  chase.place("PlayerBall", {0, 0, 20});
  chase.place("Black", {3, 0, 0});
  chase.level.engine.frame(kStep);
  // With the player 20 away, this push can only be meant for the black, which proves the chase was
  // on before the ball is destroyed.
  EXPECT_EQ(chase.pushes(1).size(), 1u);
  chase.level.engine.scene().destroy(chase.level.object("Black"));
  EXPECT_TRUE(chase.pushes(3).empty());
}

TEST(BallFollowPlayer, LiesStillUntilThePlayersBallFirstTouchesAnObjectBall) {
  Chase chase;
  chase.place("PlayerBall", {0, 0, 3});
  // The player's ball is 3 away, well within range, so the missing break is what holds the chaser
  // still for these 150 steps.
  EXPECT_TRUE(chase.pushes(150).empty());
  EXPECT_FALSE(chase.player().breakDone);
  chase.level.contact("PlayerBall", "Red", {0, 0, 4});
  ASSERT_TRUE(chase.player().breakDone);
  const std::vector<Vec3> pushes = chase.pushes(1);
  ASSERT_EQ(pushes.size(), 1u);
  EXPECT_TRUE(sameVec(pushes[0], Vec3(0, 0, 150 * chase.chaser->speedRandomiser * kStep)));
}

TEST(BallFollowPlayer, DrawsItsPaceAtTheFirstFrameAndThenEveryFiveSeconds) {
  ScoringFixture level;
  level.data.balls = {{"Red", "RedBall"}};
  level.start("RivalReds");
  auto& chaser = level.object("Red").add<BallFollowPlayer>();
  EXPECT_EQ(chaser.speedRandomiser, 0);
  // Nothing else in the scene draws: the same seed gives the same draws.
  Random draws;
  std::vector<float> expected;
  // Four draws are enough: 160 frames of 0.1 s make 16 s, with changes at 0, 5, 10 and 15 s after
  // the first.
  for (int k = 0; k < 4; ++k) expected.push_back(draws.range(0.25f, 2.5f));
  std::vector<float> seen;
  std::vector<float> at;
  for (int frame = 0; frame < 160; ++frame) {
    level.engine.frame(0.1f);
    // A draw shows as a change of value, and its time is kept at the same index in `at`.
    if (seen.empty() || chaser.speedRandomiser != seen.back()) {
      seen.push_back(chaser.speedRandomiser);
      at.push_back(level.engine.services.clock.time());
    }
  }
  ASSERT_EQ(seen, expected);
  // Measured from the first draw, so the clock's reading at that frame does not matter.
  for (std::size_t k = 1; k < at.size(); ++k) EXPECT_NEAR(at[k] - at[0], 5.0f * k, 1e-3f);
}

}  // namespace
}  // namespace cueless
